/*
 * Builds the parts an updater needs and bundles them into one context. The service owns the
 * fetcher, verifier, store and parsers, while the bundle, defaults, alerts, run loop and clock
 * come from the caller. Controllers made later all start from that same context.
 */
#include "platform/gtk/updates/update_service.hpp"

#include "platform/gtk/updates/update_package_opener.hpp"
#include "updates/standard_updater_controller.hpp"

namespace velmo::gtk {
namespace {

// With the name "App" and version "1.2" this gives "App/1.2"; without a version, just "App".
std::string userAgentOf(const platform::Bundle& bundle) {
    const auto name = platform::displayName(bundle);
    const auto version = bundle.version();
    return version ? name + "/" + *version : name;
}

} // namespace

UpdateServiceOptions applicationUpdateOptions(const std::filesystem::path& cacheHome) {
    UpdateServiceOptions options;
    options.cacheFolder = UpdateCacheFolder::standardLocation(cacheHome);
    return options;
}

// Members are initialised in the order the class declares them, so context_ must stay declared
// after the parts it is built from. The shared opener_ keeps a caller's opener alive as long as
// the service.
UpdateService::UpdateService(platform::Bundle& bundle, platform::UserDefaults& defaults,
                             platform::AlertPresenter& alerts, platform::RunLoop& runLoop, platform::Clock& clock,
                             updates::UpdateLog log, UpdateServiceOptions options)
    : fetcher_(userAgentOf(bundle), options.addresses), store_(options.cacheFolder),
      opener_(options.opener ? options.opener : std::make_shared<UpdatePackageOpener>()),
      context_{bundle,        defaults, alerts,          runLoop,
               clock,         fetcher_, verifier_,       store_,
               *opener_,      json_,    options.timings, updates::AddressPolicy{addressParser_, options.addresses},
               std::move(log)} {}

std::unique_ptr<platform::UpdaterController> UpdateService::makeStandardUpdaterController(bool startingUpdater) {
    return std::make_unique<updates::StandardUpdaterController>(context_, startingUpdater);
}

} // namespace velmo::gtk
