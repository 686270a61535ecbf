#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.hpp"
#include "updates/version.hpp"

namespace velmo::updates {

// What the release's signature covers: the version, the package's type, size and SHA-256 digest.
// Its text is exactly these lines, each ended by a line feed, in this order:
//
//   velmo update 1
//   version=0.2.0
//   type=deb
//   size=1234567
//   sha256=<64 lower-case hexadecimal digits>
//
// Binding the version into the signed text is what stops a feed from offering an old, genuinely
// signed package under a newer number, or from announcing an old release as the newest.
struct Manifest {
    Version version;
    std::string type; // one the system's installer opens: deb, rpm, flatpak or snap
    std::uint64_t size = 0;
    platform::Bytes sha256;
};

// Packages larger than this are not downloaded. Verification needs the whole package in memory.
inline constexpr std::size_t maxPackageSize = 512 * 1024 * 1024;

inline constexpr std::string_view manifestHeader = "velmo update 1";

// None unless the text is exactly the form above, with a size of at most maxPackageSize.
std::optional<Manifest> readManifest(std::string_view text);

} // namespace velmo::updates
