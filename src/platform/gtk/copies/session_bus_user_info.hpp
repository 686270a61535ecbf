#pragma once

#include <gio/gio.h>

#include "platform/value.hpp"

namespace velmo::gtk {

// User information as a D-Bus dictionary (a{sv}): Booleans as 'b', integers as 'x', reals as 'd',
// texts as 's'. Reading also takes 'i' and 'u' as integers and skips values of any other type.
GVariant* userInfoToVariant(const platform::UserInfo& userInfo);
platform::UserInfo userInfoFromVariant(GVariant* dictionary);

} // namespace velmo::gtk
