#pragma once

#include <glib.h>

#include <optional>
#include <string_view>

#include "updates/services.hpp"

namespace velmo::gtk {

// Update addresses parsed once, by GUri with libsoup's own flags, so that the very GUri judged by
// the address rule is the one a request is sent to. Loopback is what GInetAddress says of an IP
// address; names are left to the rule.
GUri* parseUpdateUri(std::string_view url);
updates::ParsedAddress parsedAddressOf(GUri* uri);

class GUriAddressParser final : public updates::AddressParser {
public:
    std::optional<updates::ParsedAddress> parse(std::string_view url) const override;
};

} // namespace velmo::gtk
