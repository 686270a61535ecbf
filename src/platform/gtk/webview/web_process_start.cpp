#include "platform/gtk/webview/web_process_start.hpp"

#include <atomic>

namespace velmo::gtk {
namespace {

std::atomic<int> viewsExpectingStart{0};
std::atomic<bool> standInAnswered{false};

} // namespace

void WebProcessStart::expect() {
    // Repeated loads of one view count once, so a single settle() balances them.
    if (!expecting_) ++viewsExpectingStart;
    expecting_ = true;
}

void WebProcessStart::settle() {
    if (expecting_) --viewsExpectingStart;
    expecting_ = false;
}

bool webProcessStarting() { return viewsExpectingStart.load() > 0; }

void noteStandInAnswered() { standInAnswered.store(true); }

bool takeStandInAnswered() { return standInAnswered.exchange(false); }

} // namespace velmo::gtk
