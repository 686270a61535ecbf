#include "platform/error.hpp"

namespace velmo::platform {

Error makeUrlError(std::int64_t code) {
    const char* description = "An unknown error occurred.";
    switch (code) {
    case url_error::cancelled:
        description = "cancelled";
        break;
    case url_error::badURL:
        description = "bad URL";
        break;
    case url_error::timedOut:
        description = "The request timed out.";
        break;
    case url_error::unsupportedURL:
        description = "unsupported URL";
        break;
    case url_error::cannotFindHost:
        description = "A server with the specified hostname could not be found.";
        break;
    case url_error::cannotConnectToHost:
        description = "Could not connect to the server.";
        break;
    case url_error::cannotParseResponse:
        description = "cannot parse response";
        break;
    case url_error::fileDoesNotExist:
        description = "The requested resource does not exist.";
        break;
    default:
        break;
    }
    return Error{url_error::domain, code, description};
}

} // namespace velmo::platform
