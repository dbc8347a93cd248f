/*
 * Turns a parsed layout document into a control tree, within a per-thread budget of layout files
 * and controls. Create loads the document (XML text, res.xml id or file) and Build walks it. A
 * Window root first passes its attributes, fonts and default lists to the paint manager.
 * ParseChildren, ParseControl and ParseInclude then recurse, passing the tree depth down so
 * kMaxControlDepth holds across includes. LayoutBuildScope opens a thread-local BuildBudget only
 * when none is open, so the nested builders made for includes draw on the outermost budget. A
 * failing element is reported through DebugOutputF and skipped.
 */
#include "toolkit/core/dialog_builder.h"

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/input_limits.h"
#include "toolkit/core/container.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/core/resource_manager.h"
#include "toolkit/core/ui_string.h"

namespace velmora::toolkit {
namespace {

// An absent attribute counts as false; a present one goes through ParseBool.
bool BoolAttribute(const XmlElement& node, const char* name) {
  const std::string* value = node.Attribute(name);
  return value != nullptr && ParseBool(*value);
}

// A missing attribute yields an empty string, so callers cannot tell it from an empty value.
std::string StringAttribute(const XmlElement& node, const char* name) {
  const std::string* value = node.Attribute(name);
  return value != nullptr ? *value : std::string();
}

// A Font element may register a font by id, set the default, do both, or do neither. Size is 12
// when absent. For example, id="1" size="14" default="true" adds font 1 and makes the same face
// and size the default.
void ApplyFontElement(const XmlElement& node, CPaintManagerUI* manager) {
  const std::string face = StringAttribute(node, "name");
  const std::string* sizeText = node.Attribute("size");
  const int size = sizeText != nullptr ? ParseInt(*sizeText) : 12;
  const bool bold = BoolAttribute(node, "bold"), underline = BoolAttribute(node, "underline");
  const bool italic = BoolAttribute(node, "italic"), shared = BoolAttribute(node, "shared");
  if (const std::string* id = node.Attribute("id"))
    manager->AddFont(ParseInt(*id), face, size, bold, underline, italic, shared);
  if (BoolAttribute(node, "default"))
    manager->SetDefaultFont(face, size, bold, underline, italic, shared);
}

// The document text for a layout given as text, res.xml id or file; empty when unreadable,
// or, with insideSkin, when the file lies outside the skin folder.
std::optional<XmlElement> LoadLayout(const std::string& xml, bool insideSkin, std::string& error) {
  // A res.xml mapping, when one exists, replaces the given name. The skin check then runs on the
  // mapped path, so an id cannot lead outside the skin.
  std::string source = xml;
  const std::string mapped = CResourceManager::GetInstance().GetXmlPath(xml);
  if (!mapped.empty()) source = mapped;
  if (insideSkin && !IsSkinDocumentInsideSkin(source)) {
    error = "layout '" + source + "' lies outside the skin folder";
    return std::nullopt;
  }
  bool ok = false;
  // Success comes back through ok, apart from the text itself.
  const std::string text = ReadSkinDocument(source, ok);
  if (!ok) {
    error = "cannot read layout '" + source + "'";
    return std::nullopt;
  }
  std::string parseError;
  auto document = ParseXml(text, &parseError);
  // When the read text is empty or starts with '<', the message says '<text>' instead of the
  // source name.
  if (!document)
    error = "layout '" + (text.empty() || text[0] == '<' ? std::string("<text>") : source) +
            "' is not XML: " + parseError;
  // On a parse failure the optional is empty and error is set; callers test the optional.
  return document;
}

// How deep control sits in its tree (0 for none); the parent chain is complete once linked.
int TreeDepth(const CControlUI* control) {
  // Counts the control itself, so a root with no parent gives 1 and null gives 0.
  int depth = 0;
  for (; control != nullptr; control = control->GetParent()) ++depth;
  return depth;
}

// What the build in flight may still spend. The counts only go down and last until the owning
// scope ends.
struct BuildBudget {
  int layoutFiles = platform::kMaxLayoutFilesPerBuild;
  int controls = platform::kMaxControlsPerBuild;
};

// Kept per thread, so builds on different threads have separate budgets; null means no scope is
// open.
thread_local BuildBudget* activeBudget = nullptr;

// The pointer-to-member picks the counter. With no open scope nothing is limited and the call
// returns true; at zero it refuses without going negative.
bool Take(int BuildBudget::*counter) {
  if (activeBudget == nullptr) return true;
  if (activeBudget->*counter <= 0) return false;
  --(activeBudget->*counter);
  return true;
}

}  // namespace

// Only the first scope on a thread allocates the budget and owns it; inner scopes, such as those
// of include builders, share it.
LayoutBuildScope::LayoutBuildScope() : owner_(activeBudget == nullptr) {
  if (owner_) activeBudget = new BuildBudget;
}

// Non-owners leave the budget alone, so it lives until the outermost scope ends.
LayoutBuildScope::~LayoutBuildScope() {
  if (!owner_) return;
  delete activeBudget;
  activeBudget = nullptr;
}

bool LayoutBuildScope::TakeLayoutFile() { return Take(&BuildBudget::layoutFiles); }
bool LayoutBuildScope::TakeControl() { return Take(&BuildBudget::controls); }

// Each call spends one layout file before reading, and the type argument is ignored. document_ is
// reset first, so a failed load leaves no stale document for a later Create without xml.
CControlUI* CDialogBuilder::Create(const std::string& xml, const std::string&,
                                   IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
  LayoutBuildScope scope;
  error_.clear();
  document_.reset();
  if (LayoutBuildScope::TakeLayoutFile()) {
    document_ = LoadLayout(xml, insideSkin_, error_);
  } else {
    error_ = "too many layout files in one build; '" + xml.substr(0, 64) + "' skipped";
  }
  if (!document_) {
    platform::DebugOutputF("toolkit: %s", error_.c_str());
    return nullptr;
  }
  return Build(callback, manager, parent);
}

// Opens its own scope as well, so repeated rebuilds outside a build each get a fresh budget, while
// inside one they share it.
CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
  LayoutBuildScope scope;
  return Build(callback, manager, parent);
}

CControlUI* CDialogBuilder::Build(IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                  CControlUI* parent) {
  if (!document_) return nullptr;
  // Stored for NewControl and for ParseInclude, which hands it on to the nested builder.
  callback_ = callback;
  // An include carries parentDepth_ because its parent is not yet linked into a tree; otherwise
  // the depth comes from walking parent's chain.
  const int depth = parentDepth_ >= 0 ? parentDepth_ : TreeDepth(parent);
  const XmlElement& root = *document_;
  // The Window tag is matched in any case. Its attributes apply only when there is a manager, but
  // its children are built either way; any other root is a single control.
  if (EqualsNoCase(root.name, "Window")) {
    if (manager != nullptr) ApplyWindowElement(root, manager);
    return ParseChildren(root, parent, manager, depth);
  }
  return ParseControl(root, parent, manager, depth);
}

void CDialogBuilder::ApplyWindowElement(const XmlElement& window, CPaintManagerUI* manager) {
  for (const auto& [name, value] : window.attributes) {
    if (!manager->SetWindowAttribute(name, value)) {
      platform::DebugOutputF("toolkit: unknown window attribute '%s'", name.c_str());
    }
  }
  // Only Font and Default children are read here; control children are built by ParseChildren.
  for (const XmlElement& child : window.children) {
    if (EqualsNoCase(child.name, "Font")) {
      ApplyFontElement(child, manager);
    } else if (EqualsNoCase(child.name, "Default")) {
      manager->AddDefaultAttributeList(StringAttribute(child, "name"),
                                       StringAttribute(child, "value"),
                                       BoolAttribute(child, "shared"));
    }
  }
}

CControlUI* CDialogBuilder::ParseChildren(const XmlElement& node, CControlUI* parent,
                                          CPaintManagerUI* manager, int depth) {
  // Returns the first control built. With a parent, ParseControl adds every control to it; without
  // one, only the first is kept and later top-level controls are deleted.
  CControlUI* first = nullptr;
  for (const XmlElement& child : node.children) {
    // Window-only elements are never built as controls. Under Window, Image and Style are skipped
    // silently, and Font and Default were already read by ApplyWindowElement.
    if (EqualsNoCase(child.name, "Font") || EqualsNoCase(child.name, "Default") ||
        EqualsNoCase(child.name, "Image") || EqualsNoCase(child.name, "Style")) {
      if (!EqualsNoCase(node.name, "Window")) {
        platform::DebugOutputF("toolkit: '%s' belongs under Window; skipped", child.name.c_str());
      }
      continue;
    }
    CControlUI* control = EqualsNoCase(child.name, "Include")
                              ? ParseInclude(child, parent, manager, depth)
                              : ParseControl(child, parent, manager, depth);
    if (control == nullptr) continue;
    if (first == nullptr) {
      first = control;
    } else if (parent == nullptr) {
      platform::DebugOutputF("toolkit: a second top-level control '%s' has no parent; skipped",
                             child.name.c_str());
      delete control;
    }
  }
  return first;
}

CControlUI* CDialogBuilder::ParseInclude(const XmlElement& node, CControlUI* parent,
                                         CPaintManagerUI* manager, int depth) {
  const std::string source = StringAttribute(node, "source");
  // includeDepth_ counts nested Include levels; a level past kMaxIncludeDepth is refused.
  if (includeDepth_ + 1 > platform::kMaxIncludeDepth) {
    platform::DebugOutputF("toolkit: include of '%s' nests too deep; skipped", source.c_str());
    return nullptr;
  }
  const std::string* countText = node.Attribute("count");
  // count defaults to 1 and is capped at kMaxIncludeCount. Zero or a negative count builds
  // nothing, because the loop does not run.
  const int count =
      std::min(countText != nullptr ? ParseInt(*countText) : 1, platform::kMaxIncludeCount);
  // A separate builder keeps its own document and include depth, shares the thread's open budget,
  // and refuses files outside the skin.
  CDialogBuilder nested;
  nested.includeDepth_ = includeDepth_ + 1;
  nested.parentDepth_ = depth;
  nested.KeepInsideSkin();
  CControlUI* first = nullptr;
  for (int i = 0; i < count; ++i) {
    // The file is read once; further copies are built from the same document.
    CControlUI* control = i == 0 ? nested.Create(source, std::string(), callback_, manager, parent)
                                 : nested.Build(callback_, manager, parent);
    if (first == nullptr) first = control;
    // The loop also stops when the file failed to load, since every further Build would return
    // null.
    if (parent == nullptr || !nested.document_)
      break;  // without a parent only one copy can be kept
  }
  return first;
}

CControlUI* CDialogBuilder::NewControl(const std::string& tag) {
  // Lookup order is the toolkit's own types, then the callback, then the factory. A built-in tag
  // therefore always wins over a custom type of the same name.
  if (CControlUI* builtin = CreateBuiltinControl(tag)) return builtin;
  if (callback_ != nullptr) {
    if (CControlUI* custom = callback_->CreateControl(tag)) return custom;
  }
  return CControlFactory::GetInstance().CreateControl(tag);
}

CControlUI* CDialogBuilder::ParseControl(const XmlElement& node, CControlUI* parent,
                                         CPaintManagerUI* manager, int depth) {
  // GetInterface gives the container view of parent, or null when parent cannot hold children.
  CContainerUI* container =
      parent != nullptr ? static_cast<CContainerUI*>(parent->GetInterface("IContainer")) : nullptr;
  if (parent != nullptr && container == nullptr) {
    platform::DebugOutputF("toolkit: '%s' cannot hold child '%s'; skipped",
                           parent->GetName().c_str(), node.name.c_str());
    return nullptr;
  }
  // depth is the parent's depth, so the new control sits at depth + 1; a root built without a
  // parent starts at 0 and lands at 1.
  if (depth + 1 > platform::kMaxControlDepth) {
    platform::DebugOutputF("toolkit: control '%s' nests too deep; skipped", node.name.c_str());
    return nullptr;
  }
  // The control budget is spent before the tag is resolved, so an unknown tag still uses one
  // control.
  if (!LayoutBuildScope::TakeControl()) {
    platform::DebugOutputF("toolkit: too many controls in one build; '%s' skipped",
                           node.name.c_str());
    return nullptr;
  }
  CControlUI* control = NewControl(node.name);
  if (control == nullptr) {
    platform::DebugOutputF("toolkit: unknown control type '%s'; skipped", node.name.c_str());
    return nullptr;
  }
  // The manager's default list for this tag is applied first, so the element's own attributes
  // override it.
  if (manager != nullptr) {
    if (const std::string* defaults = manager->GetDefaultAttributeList(node.name))
      control->ApplyAttributeList(*defaults);
  }
  for (const auto& [name, value] : node.attributes) control->SetAttribute(name, value);
  // Children are built before this control joins its container, so the subtree is complete when
  // Add runs.
  if (!node.children.empty()) {
    if (control->GetInterface("IContainer") != nullptr) {
      ParseChildren(node, control, manager, depth + 1);
    } else {
      platform::DebugOutputF("toolkit: children of non-container '%s' skipped", node.name.c_str());
    }
  }
  // A container that refuses the control leaves it without an owner, so it is deleted here and
  // null is returned.
  if (container != nullptr && !container->Add(control)) {
    delete control;
    return nullptr;
  }
  return control;
}

}  // namespace velmora::toolkit
