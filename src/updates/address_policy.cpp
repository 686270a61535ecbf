#include "updates/address_policy.hpp"

#include <algorithm>
#include <charconv>

#include "platform/url.hpp"

namespace velmo::updates {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Exactly four decimal octets without leading zeros (which some resolvers read as octal).
bool isLoopbackIpv4(std::string_view host) {
    int octets = 0;
    int first = -1;
    while (true) {
        const auto dot = host.find('.');
        const auto part = host.substr(0, dot);
        const bool digitsOnly = !part.empty() && part.size() <= 3 && (part.size() == 1 || part.front() != '0') &&
                                std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digitsOnly) return false;
        int value = 0;
        std::from_chars(part.data(), part.data() + part.size(), value);
        if (value > 255) return false;
        if (first < 0) first = value;
        ++octets;
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return octets == 4 && first == 127;
}

// "localhost", "::1" or a dotted IPv4 address in 127.0.0.0/8.
bool isLoopbackHost(std::string_view host) {
    host = withoutBrackets(host);
    return equalsIgnoringCase(host, "localhost") || host == "::1" || isLoopbackIpv4(host);
}

// The authority holds no user information: parsers disagree on where a host behind "@" begins.
bool hasPlainAuthority(std::string_view url) {
    const auto start = url.find("//");
    if (start == std::string_view::npos) return false;
    const auto authority = url.substr(start + 2, url.find_first_of("/?#", start + 2) - (start + 2));
    return authority.find('@') == std::string_view::npos;
}

} // namespace

std::string_view withoutBrackets(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

bool isAllowedEndpoint(std::string_view scheme, std::string_view host, AddressRule rule) {
    if (host.empty()) return false;
    if (equalsIgnoringCase(scheme, "https")) return true;
    return rule.allowsPlainHttpToLoopback && equalsIgnoringCase(scheme, "http") && isLoopbackHost(host);
}

bool isAllowedUpdateAddress(std::string_view url, AddressRule rule) {
    const auto parsed = platform::Url::parse(url);
    if (!parsed || !hasPlainAuthority(url)) return false;
    const auto host = parsed->host();
    if (!host || host->find('%') != std::string::npos) return false;
    if (const auto port = parsed->port(); port && (*port < 1 || *port > 65535)) return false;
    return isAllowedEndpoint(parsed->scheme(), *host, rule);
}

} // namespace velmo::updates
