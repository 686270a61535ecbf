/*
 * Tests the D-Bus side against a private session bus: BusProxy, the peer credential questions and
 * TrayHostWatch. PrivateBusTest starts the bus, and Service plays the remote program on a
 * connection of its own, answering property reads and sending signals. What a proxy reports goes
 * through recordInto into a Heard, which the tests inspect. Answers arrive through the main loop,
 * so a test must spin it: spinUntil waits for something expected, and spinFor gives something
 * unwanted the time to show up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "glib_test_support.hpp"
#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"
#include "platform/gtk/tray/tray_host.hpp"

namespace velmo::gtk {
namespace {

using namespace std::chrono_literals;
using testing::spinFor;
using testing::spinUntil;
using testing::TemporaryFolder;

// A service's one object and interface, with one property, on the bus under its well-known name.
struct ServiceShape {
    const char* name;
    const char* path;
    const char* interfaceName;
    const char* xml;
    // The property's name as the XML spells it; Service::set announces changes under this name.
    const char* property;
};

constexpr ServiceShape testService{"app.velmo.test.Service", "/app/velmo/test/Service", "app.velmo.test.Service",
                                   "<node><interface name='app.velmo.test.Service'>"
                                   "<property name='Level' type='i' access='read'/>"
                                   "<signal name='Ping'><arg type='s'/></signal>"
                                   "</interface></node>",
                                   "Level"};
constexpr ServiceShape trayWatcher{"org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                   "org.kde.StatusNotifierWatcher",
                                   "<node><interface name='org.kde.StatusNotifierWatcher'>"
                                   "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
                                   "<signal name='StatusNotifierHostRegistered'/>"
                                   "<signal name='StatusNotifierHostUnregistered'/>"
                                   "</interface></node>",
                                   "IsStatusNotifierHostRegistered"};
constexpr const char* serviceName = testService.name;
constexpr const char* objectPath = testService.path;
constexpr const char* interfaceName = testService.interfaceName;

// A session bus of the test's own, which the process's session bus connection then reaches; a
// service activated on it runs `activationMarker`'s touch, so that a start can be seen.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service file is written before the bus starts, so the daemon finds it when it first
        // reads its folders.
        const auto services = folder_.path() / "services";
        std::filesystem::create_directories(services);
        std::ofstream(services / "activatable.service")
            << "[D-BUS Service]\nName=" << activatableName << "\nExec=/usr/bin/touch " << activationMarker().string()
            << "\n";
        bus_.reset(g_test_dbus_new(G_TEST_DBUS_NONE));
        g_test_dbus_add_service_dir(bus_.get(), services.c_str());
        g_test_dbus_up(bus_.get());
    }
    void TearDown() override {
        // Answers in flight let go of the connection before the bus goes.
        spinFor(50ms);
        g_test_dbus_down(bus_.get());
    }

    // A connection of its own, as another process would have.
    ObjectRef<GDBusConnection> connect() const {
        // The shared connection from g_bus_get would make the service and the proxy one bus
        // client. This one is opened by address, and the message bus flag makes it say hello and
        // receive a unique name.
        return ObjectRef<GDBusConnection>(
            g_dbus_connection_new_for_address_sync(g_test_dbus_get_bus_address(bus_.get()),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr));
    }
    std::filesystem::path activationMarker() const { return folder_.path() / "activated"; }

    static constexpr const char* activatableName = "app.velmo.test.Activatable";

private:
    // Declared before bus_, so the folder with the service file outlives the bus object.
    TemporaryFolder folder_;
    ObjectRef<GTestDBus> bus_;
};

// The service, on a connection of its own: its object, its property, its name while it owns it.
class Service {
public:
    // Takes over a floating value by sinking it, so callers can pass a fresh g_variant_new result.
    // The object is registered here but the name is not yet owned, which lets a test have a
    // service that is present and still unknown by name.
    Service(ObjectRef<GDBusConnection> connection, const ServiceShape& shape, GVariant* value)
        : connection_(std::move(connection)), shape_(shape), value_(g_variant_ref_sink(value)) {
        // The node may go at the end of the constructor, because registering takes its own
        // reference to the interface description.
        const GlibOwner<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(shape.xml, nullptr));
        static const GDBusInterfaceVTable vtable{nullptr, &Service::getProperty, nullptr, {}};
        // GDBus hands `this` back to getProperty, so the service must stay at one address while it
        // is registered.
        registration_ = {connection_.get(),
                         g_dbus_connection_register_object(connection_.get(), shape.path, node->interfaces[0], &vtable,
                                                           this, nullptr, nullptr)};
    }
    explicit Service(ObjectRef<GDBusConnection> connection)
        : Service(std::move(connection), testService, g_variant_new_int32(1)) {}
    ~Service() { release(); }

    // Requesting the name returns at once with an id; acquired sets owned_ later from the main
    // loop. The result is false if that has not happened within five seconds.
    bool own() {
        owner_ = g_bus_own_name_on_connection(connection_.get(), shape_.name, G_BUS_NAME_OWNER_FLAGS_NONE, acquired,
                                              nullptr, this, nullptr);
        return spinUntil([this] { return owned_; }, 5s);
    }
    // Can be called twice, as happens when a test releases the name and the destructor follows:
    // the zeroed id makes the second call do nothing on the bus.
    void release() {
        if (owner_) g_bus_unown_name(owner_);
        owner_ = 0;
        owned_ = false;
    }
    // Changed without a word, as a service that tells of it by a signal of its own does.
    void setQuietly(GVariant* value) { value_.reset(g_variant_ref_sink(value)); }
    // Changes the value and announces it in the standard way. The value is stored first, so a
    // client that reads it back on hearing the signal gets the new one.
    void set(GVariant* value) {
        setQuietly(value);
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&changed, "{sv}", shape_.property, value_.get());
        // The arguments are the interface, the changed properties with their values, and the names
        // of properties changed without a value; the null stands for an empty list of those.
        emit("org.freedesktop.DBus.Properties", "PropertiesChanged",
             g_variant_new("(sa{sv}as)", shape_.interfaceName, &changed, nullptr));
    }
    void emit(const char* interface, const char* signal, GVariant* arguments) const {
        emitOn(connection_.get(), shape_.path, interface, signal, arguments);
    }
    static void emitOn(GDBusConnection* from, const char* path, const char* interface, const char* signal,
                       GVariant* arguments) {
        // No destination is given, so the signal is a broadcast that subscribers with a matching
        // rule receive.
        g_dbus_connection_emit_signal(from, nullptr, path, interface, signal, arguments, nullptr);
        // Waits until the signal has been written out, so that it does not linger in the
        // connection's queue while the test goes on.
        g_dbus_connection_flush_sync(from, nullptr, nullptr);
    }
    GDBusConnection* connection() const { return connection_.get(); }

private:
    static void acquired(GDBusConnection*, const gchar*, gpointer self) { static_cast<Service*>(self)->owned_ = true; }
    static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                                 gpointer self) {
        // GDBus releases the value it is given, so it gets a reference of its own and value_ keeps
        // the other.
        return g_variant_ref(static_cast<Service*>(self)->value_.get());
    }

    ObjectRef<GDBusConnection> connection_;
    const ServiceShape& shape_;
    GlibOwner<GVariant, g_variant_unref> value_;
    // Declared after connection_ and therefore destroyed before it, while there is still a
    // connection to unregister from.
    ObjectRegistration registration_;
    guint owner_ = 0;
    bool owned_ = false;
};

// What a proxy's handlers heard, in order.
struct Heard {
    // One entry for each report, repeats included, so a test can check both the order and the
    // number of changes.
    std::vector<bool> owners;
    std::vector<std::string> signals;
    int propertyChanges = 0;
};

// The handlers refer to `heard` without owning it, so it has to be declared before the proxy and
// outlive it.
BusProxy::Handlers recordInto(Heard& heard) {
    return {.propertiesChanged = [&heard] { ++heard.propertyChanges; },
            .ownerChanged = [&heard](bool owned) { heard.owners.push_back(owned); },
            .signalled = [&heard](std::string_view signal, GVariant*) { heard.signals.emplace_back(signal); }};
}

// None means that the proxy holds no value, which keeps an absent property apart from one that is
// zero.
std::optional<int> level(const BusProxy& proxy) {
    g_autoptr(GVariant) value = proxy.property("Level");
    if (!value) return std::nullopt;
    return g_variant_get_int32(value);
}

TEST_F(PrivateBusTest, ProxyFollowsTheNameAsItAppearsAndVanishes) {
    Service service(connect());
    Heard heard;
    BusProxy proxy(G_BUS_TYPE_SESSION, {serviceName, objectPath, interfaceName}, recordInto(heard));
    ASSERT_TRUE(spinUntil([&] { return !heard.owners.empty(); }, 5s));
    // An absent name is reported too: the first thing a proxy tells is whether there is an owner.
    EXPECT_EQ(heard.owners, std::vector<bool>{false});
    EXPECT_FALSE(proxy.hasOwner());
    EXPECT_EQ(level(proxy), std::nullopt);

    ASSERT_TRUE(service.own());
    // Waits for the property and not just for the owner. The value 1 is the one the short Service
    // constructor sets.
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 1; }, 5s));
    EXPECT_TRUE(proxy.hasOwner());

    service.release();
    // The last report was false at the very start as well, so the count of three is what shows
    // that the name came and went.
    ASSERT_TRUE(spinUntil([&] { return heard.owners.back() == false && heard.owners.size() == 3; }, 5s));
    EXPECT_EQ(heard.owners, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(level(proxy), std::nullopt);
    EXPECT_FALSE(proxy.hasOwner());
}

TEST_F(PrivateBusTest, ProxyTellsOfChangedAndRefreshedPropertiesAndHearsOnlyTheOwnersSignals) {
    Service service(connect());
    ASSERT_TRUE(service.own());
    Heard heard;
    BusProxy proxy(G_BUS_TYPE_SESSION, {serviceName, objectPath, interfaceName}, recordInto(heard));
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 1; }, 5s));

    const int changesBefore = heard.propertyChanges;
    service.set(g_variant_new_int32(7));
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 7; }, 5s));
    EXPECT_GT(heard.propertyChanges, changesBefore);

    service.setQuietly(g_variant_new_int32(9));
    // The proxy works from the value it holds: a change nobody announced leaves it at 7 until
    // refresh asks the service again.
    spinFor(100ms);
    EXPECT_EQ(level(proxy), 7);
    const int changesBeforeRefresh = heard.propertyChanges;
    proxy.refresh("Level", 2000);
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 9; }, 5s));
    // A refresh that brings a new value counts as exactly one change.
    EXPECT_EQ(heard.propertyChanges, changesBeforeRefresh + 1);

    // Another connection speaking for the same object and interface is not the service.
    const auto stranger = connect();
    // Both signals have the same path, interface and name and differ only in the sender. The
    // recorder keeps just the name, so a stranger's signal let through would show as a second
    // Ping.
    Service::emitOn(stranger.get(), objectPath, interfaceName, "Ping", g_variant_new("(s)", "stranger"));
    service.emit(interfaceName, "Ping", g_variant_new("(s)", "owner"));
    ASSERT_TRUE(spinUntil([&] { return !heard.signals.empty(); }, 5s));
    // The owner's signal may arrive first; the extra time would let a wrongly accepted one follow.
    spinFor(100ms);
    EXPECT_EQ(heard.signals, std::vector<std::string>{"Ping"});
}

TEST_F(PrivateBusTest, ProxyAndItsCallsNeverStartTheService) {
    Heard heard;
    BusProxy proxy(G_BUS_TYPE_SESSION, {activatableName, "/app/velmo/test/Activatable", activatableName},
                   recordInto(heard));
    const auto started = [&] { return std::filesystem::exists(activationMarker()); };
    // Ends on either event, so a service that was started by mistake fails the next line without
    // waiting out the time.
    ASSERT_TRUE(spinUntil([&] { return !heard.owners.empty() || started(); }, 5s));
    EXPECT_FALSE(started());
    std::optional<bool> answered;
    // The optional separates no answer yet from an answer without a reply, which is what a call to
    // an ownerless name must give.
    proxy.call("Anything", nullptr, 2000, [&](GVariant* reply) { answered = reply != nullptr; });
    ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }, 5s));
    EXPECT_FALSE(*answered);
    // Activation runs in another process, so the marker file could appear some time after the call
    // has failed.
    spinFor(200ms);
    EXPECT_FALSE(started());
}

TEST_F(PrivateBusTest, ProxyGoneBeforeItsServiceAnswersHearsNothing) {
    Service service(connect());
    ASSERT_TRUE(service.own());
    Heard heard;
    auto proxy = std::make_unique<BusProxy>(G_BUS_TYPE_SESSION, BusObject{serviceName, objectPath, interfaceName},
                                            recordInto(heard));
    // The main loop has not run since the proxy was made, so its first answers are still to come.
    // They must find it gone and leave the handlers alone.
    proxy.reset();
    spinFor(200ms);
    EXPECT_TRUE(heard.owners.empty());
    EXPECT_EQ(heard.propertyChanges, 0);
}

TEST_F(PrivateBusTest, PeerCredentialsComeFromTheBusForAnyNameAndNoneForAnUnknownOne) {
    Service service(connect());
    ASSERT_TRUE(service.own());
    const auto asking = connect();
    const std::string unique = g_dbus_connection_get_unique_name(service.connection());
    // The same peer is asked for by its unique name, such as :1.5, and by the well-known name it
    // owns; both must lead to the same process.
    for (const std::string& name : {unique, std::string(serviceName)}) {
        std::optional<BusPeer> told;
        askBusPeer(asking.get(), name, nullptr, [&](const BusPeer& peer) { told = peer; });
        ASSERT_TRUE(spinUntil([&] { return told.has_value(); }, 5s)) << name;
        // Service and asker are separate bus clients inside this one test process, so the bus must
        // name the test's own user and process.
        EXPECT_EQ(told->user, geteuid()) << name;
        EXPECT_EQ(told->process, std::uint32_t(getpid())) << name;
        EXPECT_TRUE(told->isThisUser()) << name;
        // The blocking question must agree with the one answered through the main loop.
        const BusPeer now = askBusPeerNow(asking.get(), name);
        EXPECT_EQ(now.user, told->user) << name;
        EXPECT_EQ(now.process, told->process) << name;
    }

    std::optional<BusPeer> unknown;
    askBusPeer(asking.get(), "app.velmo.test.Nobody", nullptr, [&](const BusPeer& peer) { unknown = peer; });
    // A name without an owner is still answered, with empty credentials, so a caller waiting for
    // the answer is not left hanging. Such a peer must not pass for this user.
    ASSERT_TRUE(spinUntil([&] { return unknown.has_value(); }, 5s));
    EXPECT_EQ(unknown->user, std::nullopt);
    EXPECT_EQ(unknown->process, std::nullopt);
    EXPECT_FALSE(unknown->isThisUser());
    EXPECT_FALSE(askBusPeerNow(asking.get(), "app.velmo.test.Nobody").isThisUser());
}

TEST_F(PrivateBusTest, PeerQuestionCancelledIsNeverAnswered) {
    const auto asking = connect();
    bool told = false;
    {
        // The scope ends before the main loop runs again, so the question is still open when the
        // cancellable goes. The callback refers to a local, which is why an answer after that must
        // not reach it.
        const Cancellable cancellable;
        askBusPeer(asking.get(), g_dbus_connection_get_unique_name(asking.get()), cancellable.get(),
                   [&](const BusPeer&) { told = true; });
    }
    spinFor(200ms);
    EXPECT_FALSE(told);
}

TEST_F(PrivateBusTest, TrayHostIsRegisteredAsTheWatcherSaysAndFollowsItsSignals) {
    Service watcher(connect(), trayWatcher, g_variant_new_boolean(TRUE));
    ASSERT_TRUE(watcher.own());
    const TrayHostWatch host;
    ASSERT_TRUE(spinUntil([&] { return host.isRegistered(); }, 5s));

    // Watchers tell of a host by signals of their own, not by PropertiesChanged.
    const std::pair<bool, const char*> changes[] = {{false, "StatusNotifierHostUnregistered"},
                                                    {true, "StatusNotifierHostRegistered"}};
    for (const auto& change : changes) {
        const bool registered = change.first;
        watcher.setQuietly(g_variant_new_boolean(registered));
        spinFor(100ms);
        // The property has changed but no signal has been sent, so the watch must still hold the
        // old value. This shows that the signal, and not the passing time, brings the update
        // below.
        EXPECT_NE(host.isRegistered(), registered) << change.second;
        watcher.emit(trayWatcher.interfaceName, change.second, nullptr);
        EXPECT_TRUE(spinUntil([&] { return host.isRegistered() == registered; }, 5s)) << change.second;
    }

    // The last change left a host registered. Once the watcher's name is gone nobody vouches for
    // it, so the watch must report none.
    watcher.release();
    EXPECT_TRUE(spinUntil([&] { return !host.isRegistered(); }, 5s));
}

} // namespace
} // namespace velmo::gtk
