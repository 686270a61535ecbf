#pragma once

#include <string_view>

namespace velmo::updates {

// Update feeds and packages travel over https only. Plain http to loopback hosts is for tests that
// serve a feed in their own process without certificates; nothing the application builds allows it.
struct AddressRule {
    bool allowsPlainHttpToLoopback = false;
};

// Also refuses every address that URL parsers read differently: user information ("a@b@host"),
// percent-encoded hosts and ports outside 1-65535. Backslashes and other characters outside a URL
// never pass.
bool isAllowedUpdateAddress(std::string_view url, AddressRule rule);

// The same rule on parts already taken apart by another URL parser, so that a fetcher can check
// what its own parser sees. The host may be bracketed ("[::1]") or not ("::1").
bool isAllowedEndpoint(std::string_view scheme, std::string_view host, AddressRule rule);

// An IPv6 literal as URLs write it ("[::1]") or as parsers hand it out ("::1"), without brackets.
std::string_view withoutBrackets(std::string_view host);

} // namespace velmo::updates
