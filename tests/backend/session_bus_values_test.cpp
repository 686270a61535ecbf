/*
 * Checks the values that copies exchange over the session bus, without connecting to one. The
 * first test derives names and paths from one application id and reads pids back out of names; the
 * others turn user info into a GVariant dictionary and back.
 */
#include <gtest/gtest.h>

#include "platform/gtk/copies/copy_names.hpp"
#include "platform/gtk/copies/session_bus_user_info.hpp"

namespace velmo::gtk {
namespace {

TEST(CopyNames, CarryThePidInAnElementThatDoesNotStartWithADigit) {
    const CopyNames names("app.velmo.wallpaper");
    // D-Bus forbids an element of a well-known name to start with a digit, hence the "p" before
    // the pid.
    EXPECT_EQ(names.busName(4242), "app.velmo.wallpaper.Copy.p4242");
    EXPECT_TRUE(g_dbus_is_name(names.busName(4242).c_str()));
    EXPECT_EQ(names.applicationObjectPath(), "/app/velmo/wallpaper");
    EXPECT_EQ(names.copyObjectPath(), "/app/velmo/wallpaper/Copy");
    EXPECT_EQ(names.announcementPath(), "/app/velmo/wallpaper/Copies");
    EXPECT_TRUE(g_dbus_is_interface_name(names.announcementInterface().c_str()));

    // A name yields a pid only when the whole of it fits: the exact prefix, the "p", then digits
    // to the end that make a number other than 0. "p12x" is refused rather than read as 12.
    const std::pair<const char*, std::optional<std::int64_t>> readings[] = {
        {"app.velmo.wallpaper.Copy.p4242", 4242},
        {"app.velmo.wallpaper.Copy.p", std::nullopt},
        {"app.velmo.wallpaper.Copy.p12x", std::nullopt},
        {"app.velmo.wallpaper.Copy.p0", std::nullopt},
        {"app.velmo.wallpaperX.Copy.p12", std::nullopt},
        {"org.other.Copy.p12", std::nullopt},
        {":1.42", std::nullopt},
    };
    for (const auto& [name, pid] : readings) EXPECT_EQ(names.processIdentifierIn(name), pid) << name;
}

TEST(UserInfoVariant, KeepsEveryValueTypeAndTheIntegerThatCarriesThePid) {
    const platform::UserInfo info{{"pid", platform::PropertyValue{std::int64_t{-7}}},
                                  {"flag", platform::PropertyValue{true}},
                                  {"ratio", platform::PropertyValue{0.5}},
                                  {"text", platform::PropertyValue{std::string("it's")}}};
    // Sinking the floating reference makes the test its owner, so the unref at the end releases
    // it.
    GVariant* variant = g_variant_ref_sink(userInfoToVariant(info));
    GVariant* pid = g_variant_lookup_value(variant, "pid", nullptr);
    // "x" is GVariant's signed 64-bit type; a reader on the other side that looks up the pid by
    // type depends on it.
    EXPECT_STREQ(g_variant_get_type_string(pid), "x");
    g_variant_unref(pid);
    EXPECT_EQ(userInfoFromVariant(variant), info);
    g_variant_unref(variant);
}

TEST(UserInfoVariant, ReadsOtherIntegersAsIntegersAndSkipsUnknownTypes) {
    GVariant* variant = g_variant_ref_sink(g_variant_new_parsed("{'a': <int32 3>, 'b': <uint32 4>, 'c': <[1, 2]>}"));
    // Both the signed and the unsigned 32-bit number widen to 64 bits; the array is left out
    // without spoiling the entries beside it.
    const platform::UserInfo expected{{"a", platform::PropertyValue{std::int64_t{3}}},
                                      {"b", platform::PropertyValue{std::int64_t{4}}}};
    EXPECT_EQ(userInfoFromVariant(variant), expected);
    g_variant_unref(variant);
}

} // namespace
} // namespace velmo::gtk
