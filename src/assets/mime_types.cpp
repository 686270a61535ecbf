/*
 * Finds a content type by a linear search of a fixed table, after lowering the extension's
 * letters.
 */
#include "assets/mime_types.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/ascii.hpp"

namespace velmo {
namespace {

constexpr std::string_view octetStream = "application/octet-stream";

// Keys are lowercase and carry no dot, because the lookup compares them whole with the lowered
// extension. The array size must equal the number of rows: a larger one would add empty pairs, and
// a file without an extension would match one and get an empty type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> types{{
    {"woff2", "font/woff2"},  {"html", "text/html"},        {"js", "text/javascript"},    {"mjs", "text/javascript"},
    {"css", "text/css"},      {"json", "application/json"}, {"png", "image/png"},         {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},   {"webp", "image/webp"},       {"glb", "model/gltf-binary"}, {"gltf", "model/gltf+json"},
    {"bin", octetStream},     {"ktx2", "image/ktx2"},       {"hdr", octetStream},         {"wasm", "application/wasm"},
    {"mp3", "audio/mpeg"},    {"m4a", "audio/mp4"},         {"ogg", "audio/ogg"},         {"wav", "audio/wav"},
    {"svg", "image/svg+xml"},
}};

} // namespace

std::string_view mimeTypeForExtension(std::string_view extension) {
    const std::string lower = platform::asciiLowercase(extension);
    const auto found = std::find_if(types.begin(), types.end(), [&](const auto& row) { return row.first == lower; });
    // Both results view string literals, so they stay valid after the local string is gone.
    return found == types.end() ? octetStream : found->second;
}

} // namespace velmo
