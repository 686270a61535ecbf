#include "platform/gtk/gtk_platform.hpp"

namespace velmo::gtk {
namespace {

// The bundle always names itself; this keeps a damaged one usable.
constexpr const char* fallbackIdentifier = "app.velmo.wallpaper";

} // namespace

GtkPlatform::GtkPlatform()
    : bundleIdentifier_(bundle_.bundleIdentifier().value_or(fallbackIdentifier)),
      loginItems_(runningExecutablePath(), platform::displayName(bundle_)), ports_{application_,
                                                                                   runLoop_,
                                                                                   windowServer_,
                                                                                   webViews_,
                                                                                   statusBar_,
                                                                                   alerts_,
                                                                                   userDefaults_,
                                                                                   bundle_,
                                                                                   processInfo_,
                                                                                   powerSources_,
                                                                                   workspaceCenter_,
                                                                                   defaultCenter_,
                                                                                   distributedCenter_,
                                                                                   runningApplications_,
                                                                                   loginItems_,
                                                                                   updaters_,
                                                                                   clock_,
                                                                                   folders_} {
    folders_.createLogFolder();
}

} // namespace velmo::gtk
