#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// The name of the pack file that stores the scene file at `assetPath` ("/"-separated, relative to
// the asset folder): the SHA-256 digest of the path's bytes, unchanged, as 64 lower-case hex
// digits, then ".pack". None when the digest cannot be computed (the library cannot allocate).
std::optional<std::string> packFileName(std::string_view assetPath);

} // namespace velmo
