/*
 * Reads small sysfs attribute files as text or as a strict integer, reporting failure as an empty
 * optional instead of an exception.
 */
#include "platform/gtk/power/sysfs_values.hpp"

#include <charconv>
#include <fstream>

namespace velmo::gtk {

std::filesystem::path sysfsRoot(const std::string& configured) {
    return configured.empty() ? std::filesystem::path("/sys") : std::filesystem::path(configured);
}

std::optional<std::string> readAttributeLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    return line;
}

std::optional<long long> readAttributeInteger(const std::filesystem::path& file) {
    const auto line = readAttributeLine(file);
    if (!line || line->empty()) return std::nullopt;
    long long value = 0;
    const char* end = line->data() + line->size();
    const auto [stop, error] = std::from_chars(line->data(), end, value);
    // The number has to reach the end of the line: "45000" gives 45000, while "45000 mC" stops at
    // the space and gives none, as does a value too large for long long.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace velmo::gtk
