#pragma once

#include <memory>

namespace velmo::platform {

// The two settings the update framework keeps for the user.
class Updater {
public:
    virtual ~Updater() = default;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool checks) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool downloads) = 0;
};

class UpdaterController {
public:
    virtual ~UpdaterController() = default;
    virtual Updater& updater() = 0;
    // The user asked to check now: the controller reports the outcome itself.
    virtual void checkForUpdates() = 0;
};

class UpdaterFactory {
public:
    virtual ~UpdaterFactory() = default;
    virtual std::unique_ptr<UpdaterController> makeStandardUpdaterController(bool startingUpdater) = 0;
};

} // namespace velmo::platform
