/*
 * Turns a URL error code into an Error that carries both the code and a fixed English text.
 */
#include "platform/error.hpp"

namespace velmo::platform {

Error makeUrlError(UrlError code) {
    switch (code) {
    case UrlError::cancelled:
        return Error{code, "cancelled"};
    case UrlError::badURL:
        return Error{code, "bad URL"};
    case UrlError::cannotParseResponse:
        return Error{code, "cannot parse response"};
    }
    // Reached only by a value that is none of the enumerators; the code is still kept.
    return Error{code, "An unknown error occurred."};
}

} // namespace velmo::platform
