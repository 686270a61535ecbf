#pragma once

#include <cstdint>
#include <string>

namespace velmo::platform {

// An error as the platform reports it: a domain, a code and a text for people.
struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
    friend bool operator==(const Error&, const Error&) = default;
};

namespace url_error {
inline constexpr const char* domain = "NSURLErrorDomain";
inline constexpr std::int64_t unknown = -1;
inline constexpr std::int64_t cancelled = -999;
inline constexpr std::int64_t badURL = -1000;
inline constexpr std::int64_t timedOut = -1001;
inline constexpr std::int64_t unsupportedURL = -1002;
inline constexpr std::int64_t cannotFindHost = -1003;
inline constexpr std::int64_t cannotConnectToHost = -1004;
inline constexpr std::int64_t cannotParseResponse = -1017;
inline constexpr std::int64_t fileDoesNotExist = -1100;
} // namespace url_error

// A URL error with an empty user-information table and the platform's description for its code.
Error makeUrlError(std::int64_t code);

} // namespace velmo::platform
