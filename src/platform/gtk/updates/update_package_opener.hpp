#pragma once

#include "updates/services.hpp"

namespace velmo::gtk {

// Opens a package with the application the desktop associates with its type, normally the
// system's software installer. The package itself is never executed.
class UpdatePackageOpener final : public updates::PackageOpener {
public:
    bool open(const std::filesystem::path& package) override;
};

} // namespace velmo::gtk
