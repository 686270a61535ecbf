#pragma once

#include <gio/gio.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gtk/wayland/sway_tree.hpp"
#include "platform/gtk/window/coverage.hpp"

namespace velmo::gtk {

// Coverage from sway's own answers, which know tiled windows (its foreign-toplevel list reports them as
// neither maximised nor fullscreen): the tree from get_tree, asked again at every window, workspace
// and output event it subscribes to on the same IPC socket.
class SwayTreeWatch final : public Coverage {
public:
    // The watch over the IPC socket at `socketPath`, or none when it does not answer as sway's.
    static std::unique_ptr<SwayTreeWatch> connect(const std::string& socketPath);
    ~SwayTreeWatch() override;
    SwayTreeWatch(const SwayTreeWatch&) = delete;
    SwayTreeWatch& operator=(const SwayTreeWatch&) = delete;

    bool covers(const ScreenPlace& screen) const override { return swayCovers(outputs_, screen.area); }

private:
    static constexpr std::size_t headerSize = 14; // "i3-ipc", payload length, message type
    struct ObjectUnref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };

    explicit SwayTreeWatch(GSocketConnection* connection);

    bool send(std::uint32_t type, const std::string& payload);
    void askForTree();
    // Reads exactly `size` bytes, then goes on with `next`; a short read or an error loses sway.
    void readInto(char* buffer, std::size_t size, void (*next)(SwayTreeWatch&));
    void readHeader();
    void handle(std::uint32_t type, const std::string& payload);
    void lose();

    std::unique_ptr<GSocketConnection, ObjectUnref> connection_;
    std::unique_ptr<GCancellable, ObjectUnref> cancellable_;
    std::array<char, headerSize> header_{}; // kept until its payload is handled
    std::vector<char> payload_;
    bool treeAsked_ = false; // an answer to get_tree is still to come
    bool treeStale_ = false; // and something changed since it was asked
    std::vector<SwayOutput> outputs_;
};

} // namespace velmo::gtk
