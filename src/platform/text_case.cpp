/*
 * Compares two texts by validating each as UTF-8, case-folding it and normalising it with glib,
 * then comparing the results byte for byte.
 */
#include "platform/text_case.h"

#include <glib.h>

#include <memory>
#include <string>

namespace velmora::platform {
namespace {

struct GFreeDeleter {
  void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

// The case-folded, normalised form of text; empty when text is not valid UTF-8.
GText Folded(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return nullptr;
  GText folded(g_utf8_casefold(text.data(), static_cast<gssize>(text.size())));
  if (!folded) return nullptr;
  // G_NORMALIZE_ALL applies compatibility mappings, so a full-width letter matches the plain one.
  return GText(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_ALL));
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const GText foldedA = Folded(a);
  const GText foldedB = Folded(b);
  // If either text is invalid UTF-8, the original bytes are compared.
  if (!foldedA || !foldedB) return a == b;
  return std::string_view(foldedA.get()) == std::string_view(foldedB.get());
}

}  // namespace velmora::platform
