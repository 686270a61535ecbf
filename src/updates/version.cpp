/*
 * Turns dotted text into a list of numbers and orders two such lists. parse works through the text
 * group by group and gives up at the first bad one, and the comparison, on which equality in the
 * header also rests, reads numbers past the end of the shorter list as zero.
 */
#include "updates/version.hpp"

#include <algorithm>
#include <charconv>

namespace velmo::updates {
namespace {

// Nine digits always fit in 32 bits; longer groups are refused rather than wrapped.
constexpr std::size_t maxDigitsPerNumber = 9;

bool isDigits(std::string_view group) {
    return !group.empty() && group.size() <= maxDigitsPerNumber &&
           std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<Version> Version::parse(std::string_view text) {
    Version version;
    version.text_ = std::string(text);
    std::string_view rest = text;
    while (true) {
        const auto dot = rest.find('.');
        // Without a further dot this takes all that is left. An empty group, as in "1..2" or "1.",
        // is refused next.
        const auto group = rest.substr(0, dot);
        if (!isDigits(group)) return std::nullopt;
        std::uint32_t number = 0;
        std::from_chars(group.data(), group.data() + group.size(), number);
        version.numbers_.push_back(number);
        if (dot == std::string_view::npos) return version;
        rest.remove_prefix(dot + 1);
    }
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    const auto length = std::max(a.numbers_.size(), b.numbers_.size());
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t left = i < a.numbers_.size() ? a.numbers_[i] : 0;
        const std::uint32_t right = i < b.numbers_.size() ? b.numbers_[i] : 0;
        // For 1.2 against 1.2.1 the third pair is 0 and 1, so the first is less.
        if (left != right) return left <=> right;
    }
    return std::strong_ordering::equal;
}

} // namespace velmo::updates
