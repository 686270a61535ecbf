/*
 * Runs a small X client in a forked child and steers it over two pipes. The child opens its own
 * display connection, maps its windows and then waits for command bytes. For each byte it asks the
 * window manager to activate the next window on the current desktop, syncs with the server and
 * sends the byte back, which is what activateNext() blocks on. Closing the command pipe ends the
 * child's loop, and the destructor then reaps it.
 */
#include "client_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo::bench {
namespace {

enum class Kind { normal, maximised, fullscreen, otherDesktop };

// Eight of the ten are on the current desktop; those at positions 5 and 8 are not and are never
// activated.
constexpr std::array kinds{Kind::normal,       Kind::maximised, Kind::normal,    Kind::fullscreen,   Kind::normal,
                           Kind::otherDesktop, Kind::normal,    Kind::maximised, Kind::otherDesktop, Kind::normal};

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

::Window makeWindow(Display* display, int index, Kind kind) {
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 40 * index, 30 * index, 640, 400,
                                                0, 0, WhitePixel(display, DefaultScreen(display)));
    const std::string name = "client " + std::to_string(index);
    XClassHint hint{const_cast<char*>("bench-client"), const_cast<char*>("BenchClient")};
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, name.c_str());
    std::vector<Atom> state;
    if (kind == Kind::maximised)
        state = {atom(display, "_NET_WM_STATE_MAXIMIZED_VERT"), atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    if (kind == Kind::fullscreen) state = {atom(display, "_NET_WM_STATE_FULLSCREEN")};
    // The state is written before the window is mapped, because a window manager reads the
    // property when it takes the window on. Once mapped, a change would have to be requested by a
    // message to the root window.
    if (!state.empty())
        XChangeProperty(display, window, atom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(state.data()), int(state.size()));
    if (kind == Kind::otherDesktop) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits. Desktops
        // count from 0, so this is the second.
        const long desktop = 1;
        XChangeProperty(display, window, atom(display, "_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&desktop), 1);
    }
    XMapWindow(display, window);
    return window;
}

void activate(Display* display, ::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager, which managers obey at once
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Returns once the server has processed the request, which does not mean that the window
    // manager has acted on it.
    XSync(display, False);
}

// Leaves through _Exit, so the exit handlers and static objects inherited from the parent are not
// run a second time in the child.
[[noreturn]] void serve(int commands, int answers) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) std::_Exit(1);
    std::vector<::Window> onCurrentDesktop;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const ::Window window = makeWindow(display, int(index), kinds[index]);
        if (kinds[index] != Kind::otherDesktop) onCurrentDesktop.push_back(window);
    }
    XSync(display, False);
    char command = 0;
    // Ends when read() gives 0, once the parent has closed its end. The choice wraps round: the
    // eighth command activates window 9, the ninth window 0 again.
    for (std::size_t next = 0; read(commands, &command, 1) == 1; ++next) {
        activate(display, onCurrentDesktop[next % onCurrentDesktop.size()]);
        if (write(answers, &command, 1) != 1) break;
    }
    XCloseDisplay(display);
    std::_Exit(0);
}

} // namespace

ClientWindows::ClientWindows() {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("no pipe for the client windows");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("cannot fork the client windows");
    if (child_ == 0) {
        // The child must give up its copy of the writing end, or its own read() would never see
        // the end of the commands and the destructor would wait forever.
        close(toChild[1]);
        close(fromChild[0]);
        serve(toChild[0], fromChild[1]);
    }
    close(toChild[0]);
    close(fromChild[1]);
    commands_ = toChild[1];
    answers_ = fromChild[0];
}

ClientWindows::~ClientWindows() {
    close(commands_); // the child leaves when its commands end
    close(answers_);
    int status = 0;
    if (waitpid(child_, &status, 0) != child_) kill(child_, SIGKILL);
}

void ClientWindows::activateNext() {
    char command = 'a';
    if (write(commands_, &command, 1) != 1 || read(answers_, &command, 1) != 1)
        throw std::runtime_error("the client windows are gone");
}

} // namespace velmo::bench
