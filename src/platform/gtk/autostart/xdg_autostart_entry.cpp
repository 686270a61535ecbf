/*
 * Writes and reads the Exec line of an autostart entry. autostartExecLine puts an env setting
 * before the quoted program, and execLineProgram undoes this in the reverse order: percent signs
 * first, then shell quoting, then the env prefix.
 */
#include "platform/gtk/autostart/xdg_autostart_entry.hpp"

#include <glib.h>

#include "platform/gtk/runtime/process_environment.hpp"

namespace velmo::gtk {
namespace {

constexpr std::string_view escapedInQuotes = "\"`$\\";

// Field codes come first when a launcher reads the line: "%%" is a literal percent sign.
std::string unescapePercent(std::string_view line) {
    // "50%%" becomes "50%"; a single "%" with another character after it, as in "%f", is kept as
    // it stands.
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
    }
    return out;
}

} // namespace

std::string quoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        // The backslash goes before the character and the second "%" after it: a$5% becomes
        // "a\$5%%", quotes included.
        if (escapedInQuotes.find(c) != std::string_view::npos) quoted.push_back('\\');
        quoted.push_back(c);
        if (c == '%') quoted.push_back('%');
    }
    quoted.push_back('"');
    return quoted;
}

std::string autostartExecLine(const std::filesystem::path& executable) {
    return "env " + std::string(launchedAtLoginVariable) + "=1 " + quoteExecArgument(executable.string());
}

std::optional<std::filesystem::path> execLineProgram(std::string_view execLine) {
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(unescapePercent(execLine).c_str(), nullptr, &argv, nullptr)) return std::nullopt;
    gchar** word = argv;
    // Words holding "=" are taken as settings until the first without one: env A=1 /opt/x gives
    // /opt/x, while env A=1 alone ends at the null terminator and gives none.
    if (g_strcmp0(*word, "env") == 0)
        for (++word; *word && std::string_view(*word).find('=') != std::string_view::npos; ++word) {
        }
    std::optional<std::filesystem::path> program;
    if (*word) program = *word;
    g_strfreev(argv);
    return program;
}

} // namespace velmo::gtk
