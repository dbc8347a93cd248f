// Fuzzes the shooting pattern reader: any text either is refused with a reason or is a
// pattern of 30 bullets whose values the mouse can take, and the panel's reading of it and
// the upload image built from it stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "devices/macro_upload_image.h"
#include "profiles/shoot_pattern_file.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json::Value document;
  const profiles::ShootFileProblem problem = profiles::ParseShootPattern(text, document);
  if (problem != profiles::ShootFileProblem::None) {
    if (!document.isNull() || profiles::ShootProblemTextKey(problem).empty()) std::abort();
  } else if (document["Events"].size() != profiles::kShootEventCount) {
    std::abort();
  }
  // The panel and the upload read whatever the user's file holds, checked or not.
  for (int b = -1; b <= profiles::kShootBulletCount; ++b) {
    const profiles::ShootBullet bullet = profiles::BulletOf(document, b);
    if (problem == profiles::ShootFileProblem::None &&
        (bullet.x < 0 || bullet.x > profiles::kShootMaxDistance || bullet.y < 0 ||
         bullet.y > profiles::kShootMaxDistance || bullet.delay < 0 ||
         bullet.delay > profiles::kShootMaxDelay))
      std::abort();
  }
  const Json::Value lists[] = {document.isObject() ? document["Events"] : Json::Value()};
  const std::vector<uint8_t> image = devices::BuildMacroUploadImage(lists);
  const size_t events = lists[0].isArray() ? lists[0].size() : 0;
  if (image.size() != devices::MacroUploadImageSize(1, events)) std::abort();
  // SetBullet on any document keeps it a document the readers take.
  profiles::SetBullet(document, static_cast<int>(size % 30), {.x = 1, .y = 2, .delay = 3});
  if (profiles::BulletOf(document, static_cast<int>(size % 30)).delay != 3) std::abort();
  return 0;
}
