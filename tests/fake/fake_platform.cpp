/*
 * Installs the fakes as the process's platform for the lifetime of one object and reads the
 * product's log back for tests.
 */
#include "fake/fake_platform.hpp"

#include <fstream>

namespace velmo::fake {

// The platform_ member is declared last, so the fakes listed here are already constructed. The
// list is positional: its order carries the meaning.
FakePlatform::FakePlatform()
    : platform_{application,         runLoop,    windowServer, webViews,     statusBar,    alerts,
                userDefaults,        bundle,     processInfo,  powerSources, systemEvents, distributedNotifications,
                runningApplications, loginItems, &updaters,    clock,        folders} {
    platform::installPlatform(&platform_);
}

FakePlatform::~FakePlatform() { platform::installPlatform(nullptr); }

std::filesystem::path FakePlatform::logFile() const {
    return folders.logFolder() / (platform::displayName(bundle) + ".log");
}

std::vector<std::string> FakePlatform::logMessages() const {
    std::vector<std::string> messages;
    std::ifstream in(logFile());
    for (std::string line; std::getline(in, line);) {
        // Cuts at the first space only: "12:00 started now" becomes "started now", and a line
        // without a space is kept whole.
        const auto space = line.find(' ');
        messages.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return messages;
}

} // namespace velmo::fake
