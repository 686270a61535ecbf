#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.hpp"

namespace velmo::updates {

// Strict decoders for the digests and keys that arrive as text: anything that is not exactly the
// canonical form (stray characters, whitespace, missing padding, non-zero spare bits) is refused.
std::optional<platform::Bytes> decodeHex(std::string_view text);
std::optional<platform::Bytes> decodeBase64(std::string_view text);

} // namespace velmo::updates
