// velmora-keyboard-picture: writes the keyboard page's key picture layout from the keyboard's
// layout grid, to standard output or to the file given with --output.
#include <cstdio>
#include <cstring>
#include <string>

#include "keyboard_picture.h"
#include "platform/atomic_file.h"

int main(int argc, char** argv) {
  const std::string xml = velmora::tools::KeyboardPictureXml();
  if (argc == 1) {
    std::fputs(xml.c_str(), stdout);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--output") == 0) {
    if (velmora::platform::WriteFileAtomically(argv[2], xml)) return 0;
    std::fprintf(stderr, "velmora-keyboard-picture: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(stderr, "usage: velmora-keyboard-picture [--output FILE]\n");
  return 2;
}
