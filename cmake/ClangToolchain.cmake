# The compilers of the sanitizers preset: the release's clang, which scripts/deps installs under its
# versioned name only (clang-14 on Debian 12, clang-19 on Debian 13), as scripts/check-format looks for it.
find_program(VELMO_CLANGXX NAMES clang++-19 clang++-14 REQUIRED)
string(REGEX REPLACE "clang\\+\\+(-[0-9]+)$" "clang\\1" VELMO_CLANG "${VELMO_CLANGXX}")
set(CMAKE_C_COMPILER "${VELMO_CLANG}")
set(CMAKE_CXX_COMPILER "${VELMO_CLANGXX}")
