#include "updates/address_policy.hpp"

#include <algorithm>

#include "platform/ascii.hpp"

namespace velmo::updates {
namespace {

// Printable ASCII without the characters a URL never holds unencoded.
bool isUrlText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c > ' ' && c < 0x7f && std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
    });
}

// A DNS name or an IP address, in ASCII letters, digits, dots, hyphens and, for IPv6, colons.
bool isPlainHost(std::string_view host) {
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    });
}

// The parser hands the host out decoded; the text must hold it as it is, right after "//", so
// that no escape, user information or conversion stands between what was written and what is
// fetched.
bool isWrittenAsParsed(std::string_view url, const ParsedAddress& address) {
    const auto start = url.find("//");
    if (start == std::string_view::npos) return false;
    const auto authority = url.substr(start + 2);
    const bool bracketed = address.host.find(':') != std::string::npos;
    if (!bracketed) return authority.starts_with(address.host);
    return authority.starts_with("[") && authority.substr(1).starts_with(address.host) &&
           authority.substr(1 + address.host.size()).starts_with("]");
}

bool isLoopbackHost(const ParsedAddress& address) {
    return address.hostIsLoopbackIp || platform::equalsIgnoringAsciiCase(address.host, "localhost");
}

} // namespace

bool isAllowedUpdateAddress(std::string_view url, const ParsedAddress& address, AddressRule rule) {
    if (!isUrlText(url) || address.hasUserInfo || !isPlainHost(address.host) || !isWrittenAsParsed(url, address))
        return false;
    if (address.port < 1 || address.port > 65535) return false;
    if (address.scheme == "https") return true;
    return rule.allowsPlainHttpToLoopback && address.scheme == "http" && isLoopbackHost(address);
}

bool isAllowedUpdateAddress(std::string_view url, const AddressPolicy& policy) {
    const auto address = policy.parser.parse(url);
    return address && isAllowedUpdateAddress(url, *address, policy.rule);
}

} // namespace velmo::updates
