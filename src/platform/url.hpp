#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::platform {

// An absolute URL, parsed once: scheme ":" ["//" authority] path ["?" query] ["#" fragment].
// Only printable ASCII is accepted; everything else must arrive percent-encoded.
class Url {
public:
    static std::optional<Url> parse(std::string_view text);

    const std::string& string() const { return text_; }
    const std::string& scheme() const { return scheme_; }

    // The host as written (letter case kept), or none when the URL has no authority or an empty one.
    std::optional<std::string> host() const;
    std::optional<int> port() const { return port_; }

    // The path percent-decoded, without query or fragment. A "/" that ends a longer path is dropped;
    // the path "/" alone stays "/".
    std::string path() const;
    const std::string& percentEncodedPath() const { return path_; }

    const std::optional<std::string>& percentEncodedQuery() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    friend bool operator==(const Url& a, const Url& b) { return a.text_ == b.text_; }

private:
    Url() = default;

    std::string text_;
    std::string scheme_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

// Builds a URL from its parts, percent-encoding each as its place in the URL requires.
struct UrlComponents {
    std::string scheme;
    std::optional<std::string> host;
    std::string path;
    std::optional<std::vector<QueryItem>> queryItems;

    // None when the parts cannot form a URL (an empty or malformed scheme, a host with reserved
    // characters, a relative path after a host).
    std::optional<Url> url() const;
};

// Replaces each "%XY" with its byte; a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);

// Percent-encodes every byte outside the unreserved set and the given extra characters.
std::string percentEncode(std::string_view text, std::string_view keep);

} // namespace velmo::platform
