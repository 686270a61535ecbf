#pragma once

#include <string_view>

namespace velmo::updates {

// Update feeds and packages travel over https only. Plain http is allowed to loopback hosts alone,
// so that tests can serve a feed locally without certificates.
bool isAllowedUpdateAddress(std::string_view url);

// The same rule on parts already taken apart by another URL parser, so that a fetcher can check
// what its own parser sees. The host may be bracketed ("[::1]") or not ("::1").
bool isAllowedEndpoint(std::string_view scheme, std::string_view host);

// "localhost", "::1" or a dotted IPv4 address in 127.0.0.0/8.
bool isLoopbackHost(std::string_view host);

} // namespace velmo::updates
