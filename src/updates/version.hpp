#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo::updates {

// A release version of dotted decimal numbers, compared number by number ("0.10.0" > "0.9.1").
// Missing trailing numbers count as zero, so "1.2" equals "1.2.0".
class Version {
public:
    // None unless the text is one or more groups of at most nine digits separated by single dots.
    static std::optional<Version> parse(std::string_view text);

    const std::string& text() const { return text_; }

    friend std::strong_ordering operator<=>(const Version& a, const Version& b);
    friend bool operator==(const Version& a, const Version& b) { return (a <=> b) == 0; }

private:
    std::string text_;
    std::vector<std::uint32_t> numbers_;
};

} // namespace velmo::updates
