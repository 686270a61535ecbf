/*
 * Splits URL text into its parts and builds such text from parts, with one parser as the gate in
 * both directions. Parsing checks the characters and escapes of the whole text first, then cuts
 * off scheme, fragment, query and authority in turn; what is left is the path. The parts are
 * stored still percent-encoded, and the path is decoded when it is read. Building encodes the path
 * and the query items, joins them and parses the result, so a built URL meets the same rules as a
 * parsed one.
 */
#include "platform/url.hpp"

#include <algorithm>
#include <charconv>

namespace velmo::platform {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Expects a character that isHex has accepted; any other falls through to the last line and gives
// a meaningless number.
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// Printable ASCII with well-formed percent escapes; the characters that delimit URL parts are
// checked by the caller.
bool isWellFormed(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return false;
        // The length test comes first so that no read passes the end: for "%4", i + 2 is 2, which
        // is not below the size, and the text is refused.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    return true;
}

// Hosts may be registered names, IPv4 addresses or bracketed IPv6 literals.
bool isValidHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        // Only the characters between the brackets are checked, not whether they form an address.
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) { return isHex(c) || c == ':' || c == '.'; });
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return isUnreserved(c) || c == '%' || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' ||
               c == '*' || c == '+' || c == ',' || c == ';' || c == '=';
    });
}

// A port is decimal digits only (no sign, no space), at most 65535.
std::optional<int> parsePort(std::string_view digits) {
    // The digit test must come before from_chars, which accepts a minus sign: "-1" would otherwise
    // parse and pass the upper limit. A number too large for an int comes back as an error, and
    // 65536 fails the limit.
    if (!std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc{} || end != digits.data() + digits.size() || port > 65535) return std::nullopt;
    return port;
}

} // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            // Steps over the two digits, so decoded output is never decoded again: "%2541" becomes
            // "%41".
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            // Unsigned, so that the shift gives an index from 0 to 15: byte 0xE9 gives 14 and 9,
            // written "%E9".
            const auto byte = static_cast<unsigned char>(c);
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
        }
    }
    return out;
}

std::optional<Url> Url::parse(std::string_view text) {
    if (!isWellFormed(text)) return std::nullopt;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !isValidScheme(text.substr(0, colon))) return std::nullopt;

    Url url;
    url.text_ = std::string(text);
    url.scheme_ = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut off before the query, because a "?" after the "#" belongs to the
    // fragment: "a:b#c?d" has the fragment "c?d" and no query.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
        // User information is left out of the host but stays in text_, so string() and equality
        // still see it.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        const auto portColon = authority.rfind(':');
        // A colon with a "]" after it lies inside an IPv6 literal: "[::1]" has no port, while
        // "[::1]:80" is split at its last colon.
        if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
            const auto digits = authority.substr(portColon + 1);
            authority = authority.substr(0, portColon);
            // A colon with nothing after it, as in "host:", is accepted and leaves the port unset.
            if (!digits.empty()) {
                const auto port = parsePort(digits);
                if (!port) return std::nullopt;
                url.port_ = *port;
            }
        }
        if (!isValidHost(authority)) return std::nullopt;
        url.host_ = std::string(authority);
    }
    url.path_ = std::string(rest);
    return url;
}

std::optional<std::string> Url::host() const {
    if (!host_ || host_->empty()) return std::nullopt;
    return host_;
}

std::string Url::path() const {
    std::string decoded = percentDecode(path_);
    // The cut follows the decoding, so an encoded slash at the end goes too: "/a%2F" and "/a/"
    // both give "/a". Only one slash is removed, so "/a//" gives "/a/".
    if (decoded.size() > 1 && decoded.back() == '/') decoded.pop_back();
    return decoded;
}

std::optional<Url> UrlComponents::url() const {
    if (!isValidScheme(scheme)) return std::nullopt;
    std::string text = scheme + ":";
    if (host) {
        if (!isValidHost(*host)) return std::nullopt;
        // Without the slash, host "a.b" and path "c" would run together into the host "a.bc".
        if (!path.empty() && path.front() != '/') return std::nullopt;
        text += "//";
        text += *host;
    }
    // The path is taken as plain text: "?" and "#" are encoded and stay in the path, and a "%"
    // becomes "%25", so a path that is already encoded would be encoded twice.
    text += percentEncode(path, "!$&'()*+,;=:@/");
    if (queryItems) {
        // Beyond what a query may hold, "&", "=", "+" and "#" are encoded too, so that a reader that
        // splits the query into form fields gets back exactly the names and values given here.
        static constexpr std::string_view queryKeep = "!$'()*,;:@/?";
        text += '?';
        bool first = true;
        for (const auto& item : *queryItems) {
            if (!first) text += '&';
            first = false;
            text += percentEncode(item.name, queryKeep);
            // An item without a value writes its name alone, while an empty value writes "name=".
            // A value "a&b=c" is written "a%26b%3Dc".
            if (item.value) {
                text += '=';
                text += percentEncode(*item.value, queryKeep);
            }
        }
    }
    // The host was added unencoded, so it is this parse that refuses a malformed escape in it,
    // such as "a%zz".
    return Url::parse(text);
}

} // namespace velmo::platform
