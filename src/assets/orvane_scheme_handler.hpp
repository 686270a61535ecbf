#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/bundle.hpp"
#include "platform/bytes.hpp"
#include "platform/scheme.hpp"

namespace velmo {

// Serves the private scheme from the pack files of the bundle's asset folder. Every request is
// answered completely within the call that starts it.
class OrvaneSchemeHandler final : public platform::SchemeHandler {
public:
    static constexpr std::string_view scheme = "orvane";
    static constexpr std::string_view host = "app";
    // The most one pack file may unpack to. No scene file comes near it; a pack that claims more is
    // built to exhaust memory and is not served.
    static constexpr std::size_t maxUnpackedSize = std::size_t{256} << 20;

    // Rooted at the bundle's resource folder plus "orvanes"; without a resource folder there is no
    // root and every request fails as a bad URL.
    explicit OrvaneSchemeHandler(const platform::Bundle& bundle);

    void startURLSchemeTask(platform::SchemeTask& task) override;
    void stopURLSchemeTask(platform::SchemeTask& task) override;

    const std::optional<std::filesystem::path>& root() const { return root_; }

    // The pack file of an asset path inside a folder; touches no file. None when no name can be made.
    static std::optional<std::filesystem::path> packed(const std::filesystem::path& folder, std::string_view assetPath);

    // The unpacked bytes of a pack file; none when it is not a readable regular file, not one LZFSE
    // stream, or unpacks to more than maxUnpackedSize.
    static std::optional<platform::Bytes> readPacked(const std::filesystem::path& packFile);

private:
    std::optional<std::filesystem::path> root_;
};

} // namespace velmo
