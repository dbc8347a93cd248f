/*
 * Searches a PageControl tree below a root, depth first in child order, comparing names and
 * classes without regard to ASCII case. FindFirst stops at the first match. CollectByClass keeps
 * every match and still descends into matched controls, so nested controls of the same class are
 * all returned.
 */
#include "devices/device_page.h"

#include <cctype>

namespace velmora::devices {
namespace {

bool SameAsciiName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts to unsigned char keep bytes above 127 out of the negative range that tolower does
    // not accept, so "Key_1" and "KEY_1" compare equal.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

template <typename Match>
PageControl* FindFirst(const PageControl& root, const Match& match) {
  for (PageControl* child : root.GetChildren()) {
    // Null children are skipped, both as matches and as subtrees.
    if (child == nullptr) continue;
    if (match(*child)) return child;
    // A control is tested before its descendants, so a matching parent is found ahead of a
    // matching grandchild.
    if (PageControl* found = FindFirst(*child, match)) return found;
  }
  return nullptr;
}

void CollectByClass(const PageControl& root, const std::string& className,
                    std::vector<PageControl*>& out) {
  for (PageControl* child : root.GetChildren()) {
    if (child == nullptr) continue;
    if (SameAsciiName(child->GetClass(), className)) out.push_back(child);
    CollectByClass(*child, className, out);
  }
}

}  // namespace

PageControl* FindChildByName(const PageControl& root, const std::string& name) {
  return FindFirst(root, [&](const PageControl& c) { return SameAsciiName(c.GetName(), name); });
}

PageControl* FindChildByClass(const PageControl& root, const std::string& className) {
  return FindFirst(root,
                   [&](const PageControl& c) { return SameAsciiName(c.GetClass(), className); });
}

std::vector<PageControl*> FindChildrenByClass(const PageControl& root,
                                              const std::string& className) {
  std::vector<PageControl*> found;
  CollectByClass(root, className, found);
  return found;
}

}  // namespace velmora::devices
