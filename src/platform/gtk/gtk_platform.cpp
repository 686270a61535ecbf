#include "platform/gtk/gtk_platform.hpp"

namespace velmo::gtk {

GtkPlatform::GtkPlatform()
    : ports_{application_,     runLoop_,          windowServer_,       webViews_,          statusBar_,
             alerts_,          userDefaults_,     bundle_,             processInfo_,       powerSources_,
             workspaceCenter_, defaultCenter_,    distributedCenter_,  runningApplications_, loginItems_,
             updaters_,        clock_,            folders_} {
    folders_.createLogFolder();
}

} // namespace velmo::gtk
