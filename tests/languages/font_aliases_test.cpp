// The skin's font alias table: each face the program names resolves to the first installed
// family the table prefers for it, and every language's texts draw in its face without
// missing glyphs.

#include "toolkit/core/font_aliases.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "language_sources.h"
#include "toolkit/core/font_table.h"
#include "toolkit/core/xml_document.h"

namespace velmora::languages::testing {
namespace {

namespace fs = std::filesystem;

const std::string kAliasFile = (SkinRoot() / toolkit::kFontAliasFile).string();

// The faces the program installs, by language index: Simplified Chinese, Traditional Chinese
// and Thai have their own, every other language the Latin one.
constexpr const char* kSimplifiedChineseFace = "汉仪菱心体简";
constexpr const char* kLatinFace = "Tarvelin";
constexpr const char* kThaiFace = "Noto Sans Thai";
constexpr const char* kTraditionalChineseFace = "Noto Sans CJK TC Regular";
const char* FaceOfLanguage(size_t index) {
  switch (index) {
    case 0:
      return kSimplifiedChineseFace;
    case 2:
      return kTraditionalChineseFace;
    case 15:
      return kThaiFace;
    default:
      return kLatinFace;
  }
}

// face -> preferred families, from the alias file.
std::map<std::string, std::vector<std::string>> ReadAliasTable() {
  std::map<std::string, std::vector<std::string>> table;
  auto document = toolkit::LoadXmlFile(kAliasFile);
  if (!document) return table;
  for (const toolkit::XmlElement& alias : document->children) {
    if (alias.name != "alias") continue;
    std::string face;
    std::vector<std::string> prefer;
    for (const toolkit::XmlElement& part : alias.children) {
      if (part.name == "family") face = part.text;
      if (part.name != "prefer") continue;
      for (const toolkit::XmlElement& family : part.children) prefer.push_back(family.text);
    }
    table[face] = prefer;
  }
  return table;
}

bool IsInstalled(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool installed = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return installed;
}

// The toolkit's font table with face as its default font.
void UseFace(toolkit::FontTable& fonts, const std::string& face) {
  toolkit::TFontInfo font;
  font.face = face;
  font.size = 15;
  fonts.SetDefaultFont(font);
}

// The family pango picks for text in face, asked the way the toolkit asks (the face followed
// by the toolkit's fallback faces).
std::string ResolvedFamily(const std::string& face) {
  toolkit::FontTable fonts;
  UseFace(fonts, face);
  PangoFontMap* fontMap = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(fontMap);
  PangoFont* font = pango_font_map_load_font(fontMap, context, fonts.Describe(-1, 96));
  std::string family;
  if (font != nullptr) {
    PangoFontDescription* described = pango_font_describe(font);
    family = pango_font_description_get_family(described);
    pango_font_description_free(described);
    g_object_unref(font);
  }
  g_object_unref(context);
  return family;
}

// How many characters of text pango has no glyph for in face.
int MissingGlyphs(const std::string& face, const std::string& text) {
  toolkit::FontTable fonts;
  UseFace(fonts, face);
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, fonts.Describe(-1, 96));
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  const int missing = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  g_object_unref(context);
  return missing;
}

class FontAliasesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(toolkit::LoadFontAliases(kAliasFile)); }
};

TEST_F(FontAliasesTest, EachFaceResolvesToTheFirstInstalledFamilyOfItsAlias) {
  const auto table = ReadAliasTable();
  for (const char* face :
       {kSimplifiedChineseFace, kLatinFace, kThaiFace, kTraditionalChineseFace}) {
    SCOPED_TRACE(face);
    auto alias = table.find(face);
    ASSERT_NE(alias, table.end()) << "no alias for the face";
    std::string expected;
    for (const std::string& family : alias->second) {
      if (IsInstalled(family)) {
        expected = family;
        break;
      }
    }
    ASSERT_FALSE(expected.empty()) << "none of the alias's families is installed";
    EXPECT_EQ(ResolvedFamily(face), expected);
  }
}

struct Sample {
  const char* face;
  const char* text;
};
const Sample kSamples[] = {
    {.face = kSimplifiedChineseFace, .text = "灯光设置 宏 键盘 鼠标 DPI 123"},
    {.face = kTraditionalChineseFace, .text = "燈光設定 巨集 鍵盤 滑鼠 DPI 123"},
    {.face = kThaiFace, .text = "ตั้งค่าไฟ กะพริบ ระยิบระยับ เพิ่มความแม่นยำ"},
    {.face = kLatinFace, .text = "Zażółć gęślą jaźń İşaretçi Tiếng Việt Подсветка"},
    {.face = kLatinFace, .text = "ライティング設定 조명 설정"},
};

TEST_F(FontAliasesTest, SampleTextsDrawWithoutMissingGlyphs) {
  for (const Sample& sample : kSamples) {
    EXPECT_EQ(MissingGlyphs(sample.face, sample.text), 0) << sample.face << ": " << sample.text;
  }
  // The count sees a character no face has (an unassigned code point).
  EXPECT_GT(MissingGlyphs(kLatinFace, "\xCD\xB8"), 0);
}

TEST_F(FontAliasesTest, EveryLanguageDrawsAllItsTextsInItsFace) {
  std::vector<ConfigEntry> languages;
  ASSERT_TRUE(ReadLanguageConfig(DefaultDataRoot() / "Language.config", languages));
  for (size_t i = 0; i < languages.size(); ++i) {
    const LanguageFile file = ReadLanguageFile((SkinRoot() / languages[i].file).string());
    std::string all;
    for (const auto& [key, text] : file.texts) all += text + "\n";
    EXPECT_EQ(MissingGlyphs(FaceOfLanguage(i), all), 0) << languages[i].file;
  }
}

TEST(FontAliasFile, MissingOrBrokenFilesAreRefused) {
  EXPECT_FALSE(toolkit::LoadFontAliases(kAliasFile + ".missing"));
  EXPECT_FALSE(toolkit::LoadFontAliases(SkinRoot().string()));
  const fs::path broken =
      fs::temp_directory_path() / ("velmora-fonts-" + std::to_string(getpid()) + ".conf");
  std::ofstream(broken) << "<fontconfig><alias><family>X</family>";
  EXPECT_FALSE(toolkit::LoadFontAliases(broken.string()));
  fs::remove(broken);
}

}  // namespace
}  // namespace velmora::languages::testing
