// What ThreadSanitizer is told to leave alone in the tests of windows over the real skin: only
// what fontconfig and GLib do inside themselves. Pango loads its font configuration on a GLib
// thread of its own while the window paints text; fontconfig and GLib lock with their own
// primitives, which ThreadSanitizer cannot see, so fontconfig's strings handed between those
// two threads look like a race. Everything the program's own code touches stays checked.
extern "C" const char* __tsan_default_suppressions() {
  return
      // fontconfig: its configuration and pattern strings, shared by pango's loader thread.
      "called_from_lib:libfontconfig.so\n"
      // GLib: the loader thread pango starts and the allocations it hands over.
      "called_from_lib:libglib-2.0.so\n";
}
