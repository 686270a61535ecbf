#include "platform/gtk/gtk_platform.hpp"

#include "platform/app_identity.hpp"

namespace velmo::gtk {

GtkPlatform::GtkPlatform()
    : bundleIdentifier_( // The bundle always names itself; the built-in identifier keeps a damaged one usable.
          bundle_.bundleIdentifier().value_or(identity::bundleIdentifier)),
      loginItems_(runningExecutablePath(), platform::displayName(bundle_)),
      ports_{application_,         runLoop_,    windowServer_, webViews_,     statusBar_,    alerts_,
             userDefaults_,        bundle_,     processInfo_,  powerSources_, systemEvents_, distributedCenter_,
             runningApplications_, loginItems_, updaters_,     clock_,        folders_} {
    folders_.createLogFolder();
}

} // namespace velmo::gtk
