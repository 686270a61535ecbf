/*
 * Parses update addresses and copies out the parts that an address rule needs. The parse method
 * drops its GUri afterwards; code that also sends a request can call the two free functions itself
 * and keep it.
 */
#include "platform/gtk/updates/guri_address_parser.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <string>

namespace velmo::gtk {
namespace {

bool isLoopbackIp(const char* host) {
    g_autoptr(GInetAddress) address = g_inet_address_new_from_string(host);
    return address != nullptr && g_inet_address_get_is_loopback(address);
}

} // namespace

GUri* parseUpdateUri(std::string_view url) {
    const std::string terminated(url);
    if (terminated.size() != std::char_traits<char>::length(terminated.c_str())) return nullptr;
    return g_uri_parse(terminated.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
}

updates::ParsedAddress parsedAddressOf(GUri* uri) {
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    updates::ParsedAddress address;
    address.scheme = scheme != nullptr ? scheme : "";
    address.host = host != nullptr ? host : "";
    address.port = g_uri_get_port(uri);
    address.hasUserInfo = g_uri_get_userinfo(uri) != nullptr;
    address.hostIsLoopbackIp = host != nullptr && isLoopbackIp(host);
    return address;
}

std::optional<updates::ParsedAddress> GUriAddressParser::parse(std::string_view url) const {
    g_autoptr(GUri) uri = parseUpdateUri(url);
    if (uri == nullptr) return std::nullopt;
    return parsedAddressOf(uri);
}

} // namespace velmo::gtk
