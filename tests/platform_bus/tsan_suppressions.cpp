// What ThreadSanitizer is told to leave alone in these tests: only what GLib does inside
// itself. GLib is not built for ThreadSanitizer and locks with its own futex-based mutexes and
// atomics, which ThreadSanitizer cannot see; so memory that one GLib thread allocates
// (g_malloc, g_slice) and another frees after a hand-over through those locks (a D-Bus message
// passing from GDBus's worker thread to the bus thread, a main context released by its last
// user) looks like a race. The entries silence the allocator and string calls that GLib
// itself makes; everything the program's own code touches stays checked. libdbus, which the
// capture program sends its blocks with, is not built for ThreadSanitizer either: it takes its
// connection's locks in an order of its own (sending and closing from one thread looks like a
// lock-order inversion).
extern "C" const char* __tsan_default_suppressions() {
  return
      // GLib core: main contexts, hash tables, byte buffers, variants and the slice allocator.
      "called_from_lib:libglib-2.0.so\n"
      // GIO: GDBus's worker thread, its messages and sockets.
      "called_from_lib:libgio-2.0.so\n"
      // GObject: reference counts and signal handlers of GIO's objects.
      "called_from_lib:libgobject-2.0.so\n"
      // libdbus: the capture program's block connection.
      "deadlock:libdbus-1.so\n";
}
