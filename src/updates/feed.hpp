#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.hpp"
#include "updates/version.hpp"

namespace velmo::updates {

inline constexpr std::size_t sha256Size = 32;
inline constexpr std::size_t ed25519SignatureSize = 64;
inline constexpr std::size_t ed25519PublicKeySize = 32;

// The newest release as the update feed describes it, checked field by field.
struct Feed {
    Version version;
    std::string releaseNotes;
    std::string packageUrl;
    // The name the package is stored under: chosen here, never taken from the feed, so that no
    // feed can steer where the file lands. Only the package type (its extension) comes from the URL.
    std::string packageFileName;
    platform::Bytes sha256;
    platform::Bytes signature;
};

struct FeedReading {
    std::optional<Feed> feed;
    std::string problem; // what is wrong, for the log and tests; empty when feed is set
};

// Feeds larger than this are refused before parsing.
inline constexpr std::size_t maxFeedSize = 64 * 1024;
// Longer release notes are cut, so that a feed cannot flood the alert.
inline constexpr std::size_t maxReleaseNotesSize = 2000;

FeedReading readFeed(std::string_view json);

} // namespace velmo::updates
