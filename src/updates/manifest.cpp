/*
 * Reads the signed manifest text line by line, strictly, so that one release has one accepted
 * spelling. readManifest checks the header, then takeField eats one line after another from the
 * front of the same view, and the values are checked once all the lines are there. Any deviation
 * gives none.
 */
#include "updates/manifest.hpp"

#include <algorithm>
#include <charconv>

#include "updates/encoding.hpp"
#include "updates/package_name.hpp"

namespace velmo::updates {
namespace {

constexpr std::size_t sha256Size = 32;

// Takes the next line, which must read "<name>=<value>", and hands out the value.
std::optional<std::string_view> takeField(std::string_view& text, std::string_view name) {
    // The line feed is required even on the last line, so text cut short before it is refused.
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const auto line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // The length is compared before the character after the name is read. "version=" passes with
    // an empty value, which is left to the value's own check.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '=') return std::nullopt;
    return line.substr(name.size() + 1);
}

// Decimal digits without a leading zero (a size of 0 is no package).
std::optional<std::uint64_t> readSize(std::string_view digits) {
    // from_chars would accept "007" and stop quietly at the "x" in "12x", so both are refused
    // first.
    if (digits.empty() || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // A number too big for 64 bits comes back as an error. 536870912 is the largest size accepted;
    // 536870913 is refused.
    if (error != std::errc{} || size > maxPackageSize) return std::nullopt;
    return size;
}

} // namespace

std::optional<Manifest> readManifest(std::string_view text) {
    // When the text ends right after the header, substr yields an empty view, which differs from
    // the line feed and is refused.
    if (!text.starts_with(manifestHeader) || text.substr(manifestHeader.size(), 1) != "\n") return std::nullopt;
    text.remove_prefix(manifestHeader.size() + 1);
    // These calls must stay in the order of the lines, because each one moves text past the line
    // it read.
    const auto version = takeField(text, "version");
    const auto type = takeField(text, "type");
    const auto size = takeField(text, "size");
    const auto sha256 = takeField(text, "sha256");
    // Text left after the fourth field means extra lines, which are refused too.
    if (!version || !type || !size || !sha256 || !text.empty()) return std::nullopt;

    Manifest manifest;
    const auto parsedVersion = Version::parse(*version);
    const auto parsedSize = readSize(*size);
    // Lower-case only, so that one digest has one spelling in signed text.
    const bool lowerHex = std::none_of(sha256->begin(), sha256->end(), [](char c) { return c >= 'A' && c <= 'F'; });
    const auto digest = lowerHex ? decodeHex(*sha256) : std::nullopt;
    // decodeHex takes digits of other lengths as well, so the size check is what demands exactly
    // 64 of them.
    if (!parsedVersion || !isInstallableType(*type) || !parsedSize || !digest || digest->size() != sha256Size) {
        return std::nullopt;
    }
    return Manifest{*parsedVersion, std::string(*type), *parsedSize, *digest};
}

} // namespace velmo::updates
