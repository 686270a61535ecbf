#pragma once

#include <optional>
#include <string>

namespace velmo::platform {

// The URL errors the product fails a request with.
enum class UrlError : int { cancelled, badURL, cannotParseResponse };

// An error as the platform reports it: which URL error it is, when it is one, and a text for people.
struct Error {
    std::optional<UrlError> urlError;
    std::string localizedDescription;
    friend bool operator==(const Error&, const Error&) = default;
};

// A URL error with the platform's description for it.
Error makeUrlError(UrlError code);

} // namespace velmo::platform
