/*
 * Creates the GTK host's tray icon as a status-notifier item, but only when the build has the
 * indicator library and a session message bus can be found. The item owns a two-entry menu whose
 * handlers forward to the owner's callbacks. A watch on the watcher's bus name keeps a flag that
 * IsShown reports, so the owner can tell whether a tray host will display the icon. Without the
 * library the factory always returns null.
 */
#include "toolkit/hosts/gtk/gtk_tray_icon.h"

#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdlib>

#ifdef VELMORA_HAVE_APPINDICATOR
#include <libayatana-appindicator/app-indicator.h>
#endif

namespace velmora::toolkit {

// An address in the environment is enough on its own; otherwise the runtime directory must hold a
// socket named bus. A variable that is set but empty counts as unset.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat info {};
  std::string socket = std::string(runtime) + "/bus";
  // The stat call must succeed and the entry must be a socket, so a plain file or directory at
  // that path gives false.
  return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

#ifdef VELMORA_HAVE_APPINDICATOR

namespace {

constexpr const char* kShowItemText = "Show / hide window";
constexpr const char* kMenuItemText = "Menu";
// The bus name of the desktop's status-icon host; while nobody owns it no icon is shown.
constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";

class IndicatorTrayIcon : public HostTrayIcon {
 public:
  IndicatorTrayIcon(const std::string& iconPath, const std::string& tooltip,
                    HostTrayCallbacks callbacks)
      : callbacks_(std::move(callbacks)) {
    // The icon is named by its full path. Giving the indicator a theme folder of its own
    // (app_indicator_new_with_path) makes its icon-theme callback read past the end of the
    // theme's search path list in the library version Debian ships.
    indicator_ = app_indicator_new("velmora-q7-pro", iconPath.c_str(),
                                   APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    menu_ = GTK_MENU(gtk_menu_new());
    // Sinking the floating menu gives this object its own reference, which keeps the menu alive
    // until the destructor's final unref.
    g_object_ref_sink(menu_);
    // Both items carry this object as signal data, and the destructor disconnects them by that
    // same pointer.
    GtkWidget* show = AddItem(kShowItemText, G_CALLBACK(OnShow));
    AddItem(kMenuItemText, G_CALLBACK(OnMenu));
    gtk_widget_show_all(GTK_WIDGET(menu_));
    app_indicator_set_menu(indicator_, menu_);
    // Secondary activation of the icon fires the show item, so it reaches callbacks_.activate the
    // same way as picking the item from the menu.
    app_indicator_set_secondary_activate_target(indicator_, show);
    SetTooltip(tooltip);
    SetVisible(true);
    // This object is the watch's user data, so the watch has to be removed before the object goes;
    // the destructor does that first.
    watch_ = g_bus_watch_name(G_BUS_TYPE_SESSION, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                              &OnWatcherAppeared, &OnWatcherVanished, this, nullptr);
  }

  // Callback sources are cut first (the bus watch, then the signal handlers) so nothing reaches a
  // half-destroyed object. The indicator is released next, then the menu is destroyed and the sunk
  // reference dropped.
  ~IndicatorTrayIcon() override {
    g_bus_unwatch_name(watch_);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_signal_handlers_disconnect_by_data(menu_, this);
    // Each item was connected with this as data in AddItem, so disconnecting by data removes
    // exactly those handlers.
    gtk_container_foreach(
        GTK_CONTAINER(menu_),
        [](GtkWidget* item, gpointer self) { g_signal_handlers_disconnect_by_data(item, self); },
        this);
    g_object_unref(indicator_);
    gtk_widget_destroy(GTK_WIDGET(menu_));
    g_object_unref(menu_);
  }

  void SetTooltip(const std::string& text) override {
    app_indicator_set_title(indicator_, text.c_str());
  }

  // Stays false until the watch reports the watcher name as owned, including right after
  // construction.
  bool IsShown() const override { return watcherPresent_; }

  void SetVisible(bool visible) override {
    app_indicator_set_status(indicator_,
                             visible ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

 private:
  GtkWidget* AddItem(const char* text, GCallback handler) {
    GtkWidget* item = gtk_menu_item_new_with_label(text);
    g_signal_connect(item, "activate", handler, this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
    return item;
  }

  static void OnShow(GtkMenuItem*, gpointer data) {
    auto* self = static_cast<IndicatorTrayIcon*>(data);
    if (self->callbacks_.activate) self->callbacks_.activate();
  }

  static void OnMenu(GtkMenuItem*, gpointer data) {
    auto* self = static_cast<IndicatorTrayIcon*>(data);
    // Without a contextMenu callback nothing happens. The position passed is the default pointer's
    // screen position, or (0, 0) when no seat or pointer is found.
    if (!self->callbacks_.contextMenu) return;
    int x = 0, y = 0;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
      gdk_device_get_position(pointer, nullptr, &x, &y);
    self->callbacks_.contextMenu(x, y);
  }

  static void OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer data) {
    static_cast<IndicatorTrayIcon*>(data)->watcherPresent_ = true;
  }
  static void OnWatcherVanished(GDBusConnection*, const gchar*, gpointer data) {
    static_cast<IndicatorTrayIcon*>(data)->watcherPresent_ = false;
  }

  HostTrayCallbacks callbacks_;
  AppIndicator* indicator_ = nullptr;
  guint watch_ = 0;
  bool watcherPresent_ = false;  // a tray host shows status icons
  GtkMenu* menu_ = nullptr;
};

}  // namespace

std::unique_ptr<HostTrayIcon> CreateGtkTrayIcon(const std::string& iconPath,
                                                const std::string& tooltip,
                                                HostTrayCallbacks callbacks) {
  // With no reachable session bus no indicator is created at all, and the caller gets null.
  if (!HasSessionBus()) return nullptr;
  return std::make_unique<IndicatorTrayIcon>(iconPath, tooltip, std::move(callbacks));
}

#else

std::unique_ptr<HostTrayIcon> CreateGtkTrayIcon(const std::string&, const std::string&,
                                                HostTrayCallbacks) {
  // Built without the indicator library: there is never a tray icon.
  return nullptr;
}

#endif

}  // namespace velmora::toolkit
