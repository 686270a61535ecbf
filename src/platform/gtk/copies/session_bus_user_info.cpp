/*
 * Converts user information to and from the a{sv} dictionary that notifications carry over the
 * bus. Both directions skip entries they cannot represent and keep the rest, so one bad entry does
 * not lose the notification.
 */
#include "platform/gtk/copies/session_bus_user_info.hpp"

#include <optional>

namespace velmo::gtk {
namespace {

// Returns a floating reference for the builder to take. The last branch handles whatever
// alternative is left and needs c_str(), so a new alternative without it fails to compile here.
GVariant* valueToVariant(const platform::PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> GVariant* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return g_variant_new_boolean(v);
            else if constexpr (std::is_same_v<T, std::int64_t>) return g_variant_new_int64(v);
            else if constexpr (std::is_same_v<T, double>) return g_variant_new_double(v);
            else return g_variant_new_string(v.c_str());
        },
        value);
}

// Senders may use narrower integers: int32 and uint32 are widened to int64, which holds even
// 4294967295 unchanged. Types not listed, such as uint64 or arrays, give none.
std::optional<platform::PropertyValue> valueFromVariant(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        return platform::PropertyValue{bool(g_variant_get_boolean(value))};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT64))
        return platform::PropertyValue{std::int64_t{g_variant_get_int64(value)}};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
        return platform::PropertyValue{std::int64_t{g_variant_get_int32(value)}};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
        return platform::PropertyValue{std::int64_t{g_variant_get_uint32(value)}};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_DOUBLE)) return platform::PropertyValue{g_variant_get_double(value)};
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
        return platform::PropertyValue{std::string(g_variant_get_string(value, nullptr))};
    return std::nullopt;
}

} // namespace

GVariant* userInfoToVariant(const platform::UserInfo& userInfo) {
    GVariantBuilder builder;
    // The explicit type lets an empty map, or one whose entries were all skipped, still end as a
    // valid empty dictionary.
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    for (const auto& [key, value] : userInfo) {
        // Texts that are not UTF-8 cannot travel over the bus; they are left out.
        if (!g_utf8_validate(key.c_str(), -1, nullptr)) continue;
        if (const auto* text = std::get_if<std::string>(&value); text && !g_utf8_validate(text->c_str(), -1, nullptr))
            continue;
        g_variant_builder_add(&builder, "{sv}", key.c_str(), valueToVariant(value));
    }
    // The result is floating: whoever receives it must consume or sink it, as postNotification()
    // does through "@a{sv}".
    return g_variant_builder_end(&builder);
}

platform::UserInfo userInfoFromVariant(GVariant* dictionary) {
    platform::UserInfo userInfo;
    GVariantIter iter;
    g_variant_iter_init(&iter, dictionary);
    const gchar* key = nullptr;
    GVariant* next = nullptr;
    while (g_variant_iter_next(&iter, "{&sv}", &key, &next)) {
        // Each step of the iterator returns a new reference to the value, released here at the end
        // of every round. The key is only borrowed from the dictionary.
        g_autoptr(GVariant) value = next;
        if (auto converted = valueFromVariant(value)) userInfo.emplace(key, std::move(*converted));
    }
    return userInfo;
}

} // namespace velmo::gtk
