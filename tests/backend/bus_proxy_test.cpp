#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "glib_test_support.hpp"
#include "platform/gtk/bus/bus_peer.hpp"
#include "platform/gtk/bus/bus_proxy.hpp"
#include "platform/gtk/bus/bus_registrations.hpp"
#include "platform/gtk/runtime/glib_owner.hpp"

namespace velmo::gtk {
namespace {

using namespace std::chrono_literals;
using testing::spinFor;
using testing::spinUntil;
using testing::TemporaryFolder;

constexpr const char* serviceName = "app.velmo.test.Service";
constexpr const char* objectPath = "/app/velmo/test/Service";
constexpr const char* interfaceName = "app.velmo.test.Service";
constexpr const char* serviceXml = "<node><interface name='app.velmo.test.Service'>"
                                   "<property name='Level' type='i' access='read'/>"
                                   "<signal name='Ping'><arg type='s'/></signal>"
                                   "</interface></node>";

// A session bus of the test's own, which the process's session bus connection then reaches; a
// service activated on it runs `activationMarker`'s touch, so that a start can be seen.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        return ObjectRef<GDBusConnection>(
            g_dbus_connection_new_for_address_sync(g_test_dbus_get_bus_address(bus_.get()),
                                                   GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                   nullptr, nullptr, nullptr));
    }
    std::filesystem::path activationMarker() const { return folder_.path() / "activated"; }

    static constexpr const char* activatableName = "app.velmo.test.Activatable";

private:
    TemporaryFolder folder_;
    ObjectRef<GTestDBus> bus_;
};

// The service, on a connection of its own: its object, its Level, its name while it owns it.
class Service {
public:
    explicit Service(ObjectRef<GDBusConnection> connection) : connection_(std::move(connection)) {
        const GlibOwner<GDBusNodeInfo, g_dbus_node_info_unref> node(g_dbus_node_info_new_for_xml(serviceXml, nullptr));
        static const GDBusInterfaceVTable vtable{nullptr, &Service::getProperty, nullptr, {}};
        registration_ = {connection_.get(),
                         g_dbus_connection_register_object(connection_.get(), objectPath, node->interfaces[0], &vtable,
                                                           this, nullptr, nullptr)};
    }
    ~Service() { release(); }

    bool own() {
        owner_ = g_bus_own_name_on_connection(connection_.get(), serviceName, G_BUS_NAME_OWNER_FLAGS_NONE, acquired,
                                              nullptr, this, nullptr);
        return spinUntil([this] { return owned_; }, 5s);
    }
    void release() {
        if (owner_) g_bus_unown_name(owner_);
        owner_ = 0;
        owned_ = false;
    }
    // Changed without a word, as a service that tells of it by a signal of its own does.
    void setLevelQuietly(int level) { level_ = level; }
    void setLevel(int level) {
        level_ = level;
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&changed, "{sv}", "Level", g_variant_new_int32(level));
        emit(connection_.get(), "org.freedesktop.DBus.Properties", "PropertiesChanged",
             g_variant_new("(sa{sv}as)", interfaceName, &changed, nullptr));
    }
    static void emit(GDBusConnection* from, const char* interface, const char* signal, GVariant* arguments) {
        g_dbus_connection_emit_signal(from, nullptr, objectPath, interface, signal, arguments, nullptr);
        g_dbus_connection_flush_sync(from, nullptr, nullptr);
    }
    GDBusConnection* connection() const { return connection_.get(); }

private:
    static void acquired(GDBusConnection*, const gchar*, gpointer self) { static_cast<Service*>(self)->owned_ = true; }
    static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GError**,
                                 gpointer self) {
        return g_variant_new_int32(static_cast<Service*>(self)->level_);
    }

    ObjectRef<GDBusConnection> connection_;
    ObjectRegistration registration_;
    guint owner_ = 0;
    bool owned_ = false;
    int level_ = 1;
};

// What a proxy's handlers heard, in order.
struct Heard {
    std::vector<bool> owners;
    std::vector<std::string> signals;
    int propertyChanges = 0;
};

BusProxy::Handlers recordInto(Heard& heard) {
    return {.propertiesChanged = [&heard] { ++heard.propertyChanges; },
            .ownerChanged = [&heard](bool owned) { heard.owners.push_back(owned); },
            .signalled = [&heard](std::string_view signal, GVariant*) { heard.signals.emplace_back(signal); }};
}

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
    EXPECT_EQ(heard.owners, std::vector<bool>{false});
    EXPECT_FALSE(proxy.hasOwner());
    EXPECT_EQ(level(proxy), std::nullopt);

    ASSERT_TRUE(service.own());
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 1; }, 5s));
    EXPECT_TRUE(proxy.hasOwner());

    service.release();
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
    service.setLevel(7);
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 7; }, 5s));
    EXPECT_GT(heard.propertyChanges, changesBefore);

    service.setLevelQuietly(9);
    spinFor(100ms);
    EXPECT_EQ(level(proxy), 7);
    const int changesBeforeRefresh = heard.propertyChanges;
    proxy.refresh("Level", 2000);
    ASSERT_TRUE(spinUntil([&] { return level(proxy) == 9; }, 5s));
    EXPECT_EQ(heard.propertyChanges, changesBeforeRefresh + 1);

    // Another connection speaking for the same object and interface is not the service.
    const auto stranger = connect();
    Service::emit(stranger.get(), interfaceName, "Ping", g_variant_new("(s)", "stranger"));
    Service::emit(service.connection(), interfaceName, "Ping", g_variant_new("(s)", "owner"));
    ASSERT_TRUE(spinUntil([&] { return !heard.signals.empty(); }, 5s));
    spinFor(100ms);
    EXPECT_EQ(heard.signals, std::vector<std::string>{"Ping"});
}

TEST_F(PrivateBusTest, ProxyAndItsCallsNeverStartTheService) {
    Heard heard;
    BusProxy proxy(G_BUS_TYPE_SESSION, {activatableName, "/app/velmo/test/Activatable", activatableName},
                   recordInto(heard));
    const auto started = [&] { return std::filesystem::exists(activationMarker()); };
    ASSERT_TRUE(spinUntil([&] { return !heard.owners.empty() || started(); }, 5s));
    EXPECT_FALSE(started());
    std::optional<bool> answered;
    proxy.call("Anything", nullptr, 2000, [&](GVariant* reply) { answered = reply != nullptr; });
    ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }, 5s));
    EXPECT_FALSE(*answered);
    spinFor(200ms);
    EXPECT_FALSE(started());
}

TEST_F(PrivateBusTest, ProxyGoneBeforeItsServiceAnswersHearsNothing) {
    Service service(connect());
    ASSERT_TRUE(service.own());
    Heard heard;
    { BusProxy proxy(G_BUS_TYPE_SESSION, {serviceName, objectPath, interfaceName}, recordInto(heard)); }
    spinFor(200ms);
    EXPECT_TRUE(heard.owners.empty());
    EXPECT_EQ(heard.propertyChanges, 0);
}

TEST_F(PrivateBusTest, PeerCredentialsComeFromTheBusForAnyNameAndNoneForAnUnknownOne) {
    Service service(connect());
    ASSERT_TRUE(service.own());
    const auto asking = connect();
    const std::string unique = g_dbus_connection_get_unique_name(service.connection());
    for (const std::string& name : {unique, std::string(serviceName)}) {
        std::optional<BusPeer> told;
        askBusPeer(asking.get(), name, nullptr, [&](const BusPeer& peer) { told = peer; });
        ASSERT_TRUE(spinUntil([&] { return told.has_value(); }, 5s)) << name;
        EXPECT_EQ(told->user, geteuid()) << name;
        EXPECT_EQ(told->process, std::uint32_t(getpid())) << name;
        EXPECT_TRUE(told->isThisUser()) << name;
        const BusPeer now = askBusPeerNow(asking.get(), name);
        EXPECT_EQ(now.user, told->user) << name;
        EXPECT_EQ(now.process, told->process) << name;
    }

    std::optional<BusPeer> unknown;
    askBusPeer(asking.get(), "app.velmo.test.Nobody", nullptr, [&](const BusPeer& peer) { unknown = peer; });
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
        const Cancellable cancellable;
        askBusPeer(asking.get(), g_dbus_connection_get_unique_name(asking.get()), cancellable.get(),
                   [&](const BusPeer&) { told = true; });
    }
    spinFor(200ms);
    EXPECT_FALSE(told);
}

} // namespace
} // namespace velmo::gtk
