#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include <glib.h>

namespace velmo::gtk {

// The signals that ask a program to end (SIGTERM from a session or `kill`, SIGINT from a terminal's
// Ctrl-C, SIGHUP from a terminal that closed), handed to the main loop by name instead of ending the
// process where it stands. Every other signal keeps its default action. While this lives, a signal
// that comes again is handed on again; once it is gone, each has its default action back.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void(std::string_view name)> onSignal);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct Watch {
        QuitSignals* owner;
        std::string_view name;
    };

    static gboolean handle(gpointer data);

    std::function<void(std::string_view name)> onSignal_;
    std::vector<Watch> watches_;
    std::vector<guint> sources_;
};

} // namespace velmo::gtk
