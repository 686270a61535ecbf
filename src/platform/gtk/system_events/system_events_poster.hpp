#pragma once

#include <functional>
#include <string_view>

namespace velmo::gtk {

// How a monitor reports a change: the name of the notification to post (one of
// platform::notification_names). Always called on the main thread.
using NotificationPoster = std::function<void(std::string_view name)>;

} // namespace velmo::gtk
