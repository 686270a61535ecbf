#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.hpp"
#include "updates/address_policy.hpp"
#include "updates/manifest.hpp"

namespace velmo::updates {

inline constexpr std::size_t ed25519SignatureSize = 64;
inline constexpr std::size_t ed25519PublicKeySize = 32;

// The newest release as the update feed describes it, checked field by field. Only the manifest is
// signed: nothing in it may be trusted before its signature has been checked.
struct Feed {
    std::string manifestText;
    Manifest manifest;
    platform::Bytes signature; // Ed25519, over manifestText's bytes
    std::string packageUrl;
    std::string releaseNotes;
    // The name the package is stored under, made from the manifest's version and type.
    std::string packageFileName;
};

struct FeedReading {
    std::optional<Feed> feed;
    std::string problem; // what is wrong, for the log and tests; empty when feed is set
};

// Feeds larger than this are refused before parsing.
inline constexpr std::size_t maxFeedSize = 64 * 1024;
// Longer release notes are cut, so that a feed cannot flood the alert.
inline constexpr std::size_t maxReleaseNotesSize = 2000;

FeedReading readFeed(std::string_view json, const JsonReader& reader, const AddressPolicy& addresses);

} // namespace velmo::updates
