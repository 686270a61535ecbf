/*
 * Answers the Event and EventGroup calls of the exported menu in place of its server. CallerCheck
 * hands a call to answer(), which unpacks it and passes each event to deliver(); that finds the
 * entry by id in the server's menu tree and lets it handle the event. Whether the entry was found
 * decides the reply.
 */
#include "platform/gtk/tray/menu_event_check.hpp"

#include <string>

#include <libdbusmenu-glib/menuitem.h>

namespace velmo::gtk {
namespace {

constexpr const char* dbusmenuInterface = "com.canonical.dbusmenu";

std::string objectPathOf(DbusmenuServer* server) {
    g_autofree gchar* path = nullptr;
    g_object_get(server, DBUSMENU_SERVER_PROP_DBUS_OBJECT, &path, nullptr);
    return path ? path : "";
}

} // namespace

// The server exports on the process's shared session bus connection, which this one is.
MenuEventCheck::MenuEventCheck(DbusmenuServer* server, BackendLog log)
    : server_(DBUSMENU_SERVER(g_object_ref(server))) {
    const ObjectRef<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus) return;
    check_ = std::make_unique<CallerCheck>(
        bus.get(),
        CheckedMethods{objectPathOf(server), dbusmenuInterface, {{"Event", "isvu"}, {"EventGroup", "a(isvu)"}}},
        std::move(log), CallerCheck::Answer([this](GDBusMessage* call) { return answer(call); }));
}

// As the server answers them: Event fails for an entry that is not there, EventGroup lists those.
GDBusMessage* MenuEventCheck::answer(GDBusMessage* call) const {
    // The body still belongs to the message, so it is not released here; the children taken from
    // it below are new references, which g_autoptr drops.
    GVariant* body = g_dbus_message_get_body(call);
    if (g_strcmp0(g_dbus_message_get_member(call), "Event") == 0) {
        if (deliver(body)) return g_dbus_message_new_method_reply(call);
        return g_dbus_message_new_method_error_literal(call, "org.freedesktop.DBus.Error.InvalidArgs",
                                                       "No such menu entry");
    }
    // The constructor names just two methods, so a call that is not Event is taken as EventGroup,
    // whose body holds one array.
    g_autoptr(GVariant) events = g_variant_get_child_value(body, 0);
    GVariantBuilder missing;
    g_variant_builder_init(&missing, G_VARIANT_TYPE("ai"));
    // A missing entry does not stop the rest. For ids 3, 99 and 5 with no entry 99, entries 3 and
    // 5 get their events and the reply lists 99.
    for (gsize index = 0; index < g_variant_n_children(events); ++index) {
        g_autoptr(GVariant) event = g_variant_get_child_value(events, index);
        if (deliver(event)) continue;
        gint32 id = 0;
        g_variant_get_child(event, 0, "i", &id);
        g_variant_builder_add(&missing, "i", id);
    }
    GDBusMessage* reply = g_dbus_message_new_method_reply(call);
    // g_variant_new() uses up the builder, and the message takes over the floating result, so
    // neither is released here.
    g_dbus_message_set_body(reply, g_variant_new("(ai)", &missing));
    return reply;
}

bool MenuEventCheck::deliver(GVariant* event) const {
    gint32 id = 0;
    const gchar* name = nullptr;
    g_autoptr(GVariant) data = nullptr;
    guint32 timestamp = 0;
    // name points into the event, while data is a reference of its own that g_autoptr drops.
    g_variant_get(event, "(i&svu)", &id, &name, &data, &timestamp);
    DbusmenuMenuitem* root = nullptr;
    // The root is fetched for each event, so the lookup uses the tree the server has now. The
    // reference this returns is released by `owned` on either way out.
    g_object_get(server_.get(), DBUSMENU_SERVER_PROP_ROOT_NODE, &root, nullptr);
    const ObjectRef<DbusmenuMenuitem> owned(root);
    DbusmenuMenuitem* entry = root ? dbusmenu_menuitem_find_id(root, id) : nullptr;
    if (!entry) return false;
    dbusmenu_menuitem_handle_event(entry, name, data, timestamp);
    return true;
}

} // namespace velmo::gtk
