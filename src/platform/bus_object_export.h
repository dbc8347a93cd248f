// Exports a BusObjectTree on a bus connection. GLib types show here, so only the platform
// layer's own sources include this header.
#pragma once

#include <gio/gio.h>

#include "platform/bus_objects.h"

namespace velmora::platform {

// Bus thread only. Registers the manager object and the children's subtree on connection;
// released(owner) runs once for each registration when it is undone. Returns the number of
// registrations made (0 when the tree could not be exported; it logs why).
int ExportObjectTree(BusObjectTree& tree, GDBusConnection* connection, GDestroyNotify released,
                     gpointer owner);
// Bus thread only: undoes ExportObjectTree; the tree announces nothing afterwards.
void UnexportObjectTree(BusObjectTree& tree, GDBusConnection* connection);

}  // namespace velmora::platform
