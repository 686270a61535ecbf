#pragma once

#include <filesystem>
#include <memory>

#include "platform/alert.hpp"
#include "platform/bundle.hpp"
#include "platform/clock.hpp"
#include "platform/gtk/updates/guri_address_parser.hpp"
#include "platform/gtk/updates/json_glib_reader.hpp"
#include "platform/gtk/updates/openssl_update_verifier.hpp"
#include "platform/gtk/updates/update_cache_folder.hpp"
#include "platform/gtk/updates/update_soup_fetcher.hpp"
#include "platform/run_loop.hpp"
#include "platform/updater.hpp"
#include "platform/user_defaults.hpp"
#include "updates/update_context.hpp"

namespace velmo::gtk {

struct UpdateServiceOptions {
    // Where verified packages are kept: velmo/updates in the user's cache folder.
    std::filesystem::path cacheFolder;
    updates::UpdateTimings timings;
    // Hands packages to the installer; none for the desktop's default application.
    std::shared_ptr<updates::PackageOpener> opener;
    // Tests serve feeds over plain http on loopback; the application never turns this on.
    updates::AddressRule addresses;
};

// The application's own options: packages kept in velmo/updates in the user's cache folder.
UpdateServiceOptions applicationUpdateOptions(const std::filesystem::path& cacheHome);

// The Linux update framework: feeds and packages over libsoup, Ed25519 verification with OpenSSL,
// packages kept in the user's cache folder and opened with the system's installer. The controllers
// it makes borrow the ports and this service, which must outlive them.
class UpdateService final : public platform::UpdaterFactory {
public:
    UpdateService(platform::Bundle& bundle, platform::UserDefaults& defaults, platform::AlertPresenter& alerts,
                  platform::RunLoop& runLoop, platform::Clock& clock, updates::UpdateLog log,
                  UpdateServiceOptions options = {});

    std::unique_ptr<platform::UpdaterController> makeStandardUpdaterController(bool startingUpdater) override;

private:
    UpdateSoupFetcher fetcher_;
    OpenSslUpdateVerifier verifier_;
    UpdateCacheFolder store_;
    std::shared_ptr<updates::PackageOpener> opener_;
    JsonGlibReader json_;
    GUriAddressParser addressParser_;
    updates::UpdateContext context_;
};

} // namespace velmo::gtk
