/*
 * Speaks sway's IPC protocol over a unix socket and keeps `outputs_`, the parsed tree from which
 * coverage is answered. `connect` writes the subscription, then the first tree request, and starts
 * an endless chain of asynchronous reads: header, payload, `handle`, next header. Writes block,
 * while answers come through the GLib main loop, so nothing arrives unless it runs. `treeAsked_`
 * and `treeStale_` together keep at most one tree request in flight. A failed read or malformed
 * header ends the chain for good and leaves no outputs.
 */
#include "platform/gtk/wayland/sway_ipc.hpp"

#include <gio/gunixsocketaddress.h>

#include <cstring>

namespace velmo::gtk {
namespace {

constexpr char magic[] = "i3-ipc";
// Without the string's terminating zero: 6 bytes, so the length word starts at offset 6 of the
// header and the type at 10.
constexpr std::size_t magicSize = sizeof(magic) - 1;
constexpr std::uint32_t subscribeMessage = 2;
constexpr std::uint32_t getTreeMessage = 4;
constexpr std::uint32_t eventBit = 0x80000000U;

// The events after which the tree may show other windows on a workspace, or another workspace.
constexpr char subscribedEvents[] = R"(["window","workspace","output"])";

// Bounds what one answer may make this process hold; a tree is some kilobytes a window.
constexpr std::uint32_t largestPayload = 64U * 1024U * 1024U;

// Copies instead of casting the pointer, because the words at offsets 6 and 10 are not aligned for
// a 32-bit read. The byte order is the machine's own, as in `send`.
std::uint32_t readWord(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

std::unique_ptr<SwayTreeWatch> SwayTreeWatch::connect(const std::string& socketPath) {
    g_autoptr(GSocketAddress) address = g_unix_socket_address_new(socketPath.c_str());
    g_autoptr(GSocketClient) client = g_socket_client_new();
    GSocketConnection* connection = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, nullptr);
    if (!connection) return nullptr;
    std::unique_ptr<SwayTreeWatch> watch(new SwayTreeWatch(connection));
    // Subscribing comes before the first tree request, so a change made after that tree was put
    // together still arrives as an event.
    if (!watch->send(subscribeMessage, subscribedEvents)) return nullptr;
    watch->askForTree();
    watch->readHeader();
    return watch;
}

SwayTreeWatch::SwayTreeWatch(GSocketConnection* connection)
    : connection_(connection), cancellable_(g_cancellable_new()) {}

SwayTreeWatch::~SwayTreeWatch() { g_cancellable_cancel(cancellable_.get()); }

bool SwayTreeWatch::send(std::uint32_t type, const std::string& payload) {
    std::string message(magic, magicSize);
    const auto length = std::uint32_t(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&type), sizeof type);
    message += payload;
    // Requests are a few bytes on a local socket that sway reads at once, so a blocking write is brief.
    GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection_.get()));
    return g_output_stream_write_all(out, message.data(), message.size(), nullptr, nullptr, nullptr);
}

// Folds bursts of events: three events during one pending answer only set `treeStale_`, and cost
// one further request instead of three. If the write fails `treeAsked_` stays false, so the next
// event tries again.
void SwayTreeWatch::askForTree() {
    if (treeAsked_) {
        treeStale_ = true;
        return;
    }
    treeAsked_ = send(getTreeMessage, "");
}

// `buffer` must stay in place until `next` runs, and the header and payload buffers are shared, so
// only one read may be under way. The small `Read` record is owned by the callback, which frees it
// on every path.
void SwayTreeWatch::readInto(char* buffer, std::size_t size, void (*next)(SwayTreeWatch&)) {
    struct Read {
        SwayTreeWatch* watch;
        std::size_t size;
        void (*next)(SwayTreeWatch&);
    };
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection_.get()));
    g_input_stream_read_all_async(
        in, buffer, size, G_PRIORITY_DEFAULT, cancellable_.get(),
        [](GObject* stream, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<Read> read(static_cast<Read*>(data));
            gsize count = 0;
            g_autoptr(GError) error = nullptr;
            const bool ok = g_input_stream_read_all_finish(G_INPUT_STREAM(stream), result, &count, &error);
            // A cancelled read belongs to a watch that is gone.
            if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            if (!ok || count != read->size) return read->watch->lose();
            read->next(*read->watch);
        },
        new Read{this, size, next});
}

void SwayTreeWatch::readHeader() {
    readInto(header_.data(), header_.size(), [](SwayTreeWatch& self) {
        // Checked first, since after a wrong magic the length word means nothing and the stream
        // can't be brought back into step.
        if (std::memcmp(self.header_.data(), magic, magicSize) != 0) return self.lose();
        const std::uint32_t length = readWord(self.header_.data() + magicSize);
        if (length > largestPayload) return self.lose();
        self.payload_.assign(length, '\0');
        self.readInto(self.payload_.data(), self.payload_.size(), [](SwayTreeWatch& watch) {
            // The type is still taken from `header_`, which the `readHeader` below overwrites.
            watch.handle(readWord(watch.header_.data() + magicSize + 4),
                         std::string(watch.payload_.begin(), watch.payload_.end()));
            watch.readHeader();
        });
    });
}

void SwayTreeWatch::handle(std::uint32_t type, const std::string& payload) {
    if (type & eventBit) return askForTree();
    // Drops the answer to the subscription, which comes back with type 2.
    if (type != getTreeMessage) return;
    // Cleared before `askForTree` below, which would otherwise only mark the tree stale again and
    // send nothing.
    treeAsked_ = false;
    outputs_ = readSwayTree(payload);
    if (treeStale_) {
        treeStale_ = false;
        askForTree();
    }
    tellObservers();
}

// No read is started after this, so `outputs_` stays empty and `covers` answers false from then
// on.
void SwayTreeWatch::lose() {
    // sway went away or spoke out of turn: what it said last no longer holds.
    outputs_.clear();
    tellObservers();
}

} // namespace velmo::gtk
