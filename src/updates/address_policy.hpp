#pragma once

#include <string_view>

#include "updates/services.hpp"

namespace velmo::updates {

// Update feeds and packages travel over https only. Plain http to loopback hosts is for tests that
// serve a feed in their own process without certificates; nothing the application builds allows it.
struct AddressRule {
    bool allowsPlainHttpToLoopback = false;
};

// The rule with the parser that reads addresses for it.
struct AddressPolicy {
    const AddressParser& parser;
    AddressRule rule;
};

// Also refuses every address that could be read more than one way: user information
// ("a@b@host"), a host not written out plainly (percent-encoded, international, an IPv6 zone),
// ports outside 1-65535. Backslashes, spaces and other characters outside a URL never pass.
bool isAllowedUpdateAddress(std::string_view url, const AddressPolicy& policy);

// The same rule on an address the fetcher has already parsed; `url` is the text it read.
bool isAllowedUpdateAddress(std::string_view url, const ParsedAddress& address, AddressRule rule);

} // namespace velmo::updates
