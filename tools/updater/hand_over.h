// The hand-over the main window asks for ("On the upgrade"): what was downloaded into
// UpdateData goes where it can be installed.
#pragma once

#include <ostream>
#include <string>

namespace velmora::updater {

enum class UpdateFileKind {
  kPackage,  // an application package the desktop's software installer takes
  kKept,     // firmware, or anything else: stays in UpdateData
  kPartial,  // a download that has not finished (or was cut short): left alone
};

// By the file name's extension, compared without case: ".deb", ".rpm", ".flatpak" and
// ".flatpakref" are packages; names ending in ".part" are partial downloads; everything else
// (firmware images, an ".AppImage", which no installer takes and which this program never
// runs, a Windows ".exe") is kept.
UpdateFileKind KindOfUpdateFile(const std::string& name);

// Hands every package among the regular files of UpdateData to `xdg-open` (found on the
// PATH), one after the other, and lists the files kept. One line per file on out, one per
// failure on err. 0 when every package was taken (also when there was nothing), 1 when the
// folder cannot be used or xdg-open failed for some package.
int HandOverUpdateFiles(std::ostream& out, std::ostream& err);

}  // namespace velmora::updater
