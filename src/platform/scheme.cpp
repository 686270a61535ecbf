/*
 * Validates the parts of an HTTP response before one is built: the status range, a non-empty
 * version, then each header name and value, character by character. The first part that fails ends
 * the check with none, and nothing is moved out of the arguments before all have passed.
 */
#include "platform/scheme.hpp"

#include <algorithm>

namespace velmo::platform {
namespace {

bool isTokenCharacter(char c) {
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           extra.find(c) != std::string_view::npos;
}

bool isFieldValueCharacter(char c) {
    // Unsigned, so that bytes from 0x80 up pass the range test where char is signed; carriage
    // return and line feed fail it.
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
}

} // namespace

std::optional<HttpResponse> HttpResponse::make(Url url, int statusCode, std::string httpVersion, HeaderFields headers) {
    if (statusCode < 100 || statusCode > 599 || httpVersion.empty()) return std::nullopt;
    for (const auto& [name, value] : headers) {
        // The empty name needs its own test because all_of holds for an empty range; an empty
        // value is accepted.
        if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenCharacter)) return std::nullopt;
        if (!std::all_of(value.begin(), value.end(), isFieldValueCharacter)) return std::nullopt;
    }
    return HttpResponse(std::move(url), statusCode, std::move(httpVersion), std::move(headers));
}

} // namespace velmo::platform
