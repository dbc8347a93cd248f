// Fuzzes the language-file and resource-table loaders: the input is loaded as both from a
// skin file, then texts are looked up and laid out.
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/render_engine.h"
#include "toolkit/core/resource_manager.h"

namespace {

using namespace velmora::toolkit;

const velmora::fuzzing::ScratchFolder& Skin() {
  static const velmora::fuzzing::ScratchFolder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Skin().Write("lang.xml", data, size);
  CPaintManagerUI::SetResourcePath(Skin().Path());
  CResourceManager& resources = CResourceManager::GetInstance();
  if (resources.LoadLanguage("lang.xml")) {
    for (const char* key : {"title", "a", ""}) {
      const std::string text = resources.GetText(key);
      CRenderEngine::MeasureText(nullptr, text, -1, DT_WORDBREAK, 120, true);
    }
  }
  if (resources.LoadResource("lang.xml")) {
    resources.GetImagePath("logo");
    resources.GetXmlPath("XML_MAIN");
  }
  resources.Release();
  return 0;
}
