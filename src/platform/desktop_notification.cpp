/*
 * Sends a freedesktop Notify call over the session bus. The hints carry urgency and a
 * desktop-entry name, the call is sent without waiting for a reply, and the result of a flush
 * decides success.
 */
#include "platform/desktop_notification.h"

#include <gio/gio.h>

namespace velmora::platform {

bool SendDesktopNotice(const DesktopNotice& notice, const std::string& appName) {
  // Returns a connection reference that is released below; null means there is no session bus.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // Urgency: 1 normal, 2 critical.
  g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(notice.urgent ? 2 : 1));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("velmora-q7-pro"));
  // A null-terminated empty array fills the "^as" actions slot, so the notice has no buttons.
  const char* noActions[] = {nullptr};
  // A replaces-id of 0 asks for a new notification, and an expire timeout of -1 leaves the
  // duration to the server.
  constexpr uint32_t kNewNotification = 0;
  constexpr int32_t kServerTimeout = -1;
  // Without a reply handler GDBus sends the call as one that expects no reply.
  g_dbus_connection_call(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
      "org.freedesktop.Notifications", "Notify",
      g_variant_new("(susss^as@a{sv}i)", appName.c_str(), kNewNotification, notice.iconName.c_str(),
                    notice.summary.c_str(), notice.body.c_str(), noActions,
                    g_variant_builder_end(&hints), kServerTimeout),
      nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  // Success means only that the message left the connection; whether the server showed the notice
  // is never learned.
  const bool sent = g_dbus_connection_flush_sync(bus, nullptr, nullptr) != FALSE;
  g_object_unref(bus);
  return sent;
}

}  // namespace velmora::platform
