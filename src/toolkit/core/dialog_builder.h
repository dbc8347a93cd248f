#pragma once

// CDialogBuilder: turns a layout document into a control tree. The document is a file under
// the resource path, a res.xml layout id, or the XML text itself. A Window root sets the
// window's attributes, fonts and default attribute lists; Include elements pull in other
// layout files. Unknown tags and attributes are reported through DebugOutput and skipped;
// a document that is not XML yields no tree.

#include <optional>
#include <string>

#include "toolkit/core/xml_document.h"

namespace velmora::toolkit {

class CControlUI;
class CPaintManagerUI;

// Creates the window's own control types by type name (null when the name is not its own).
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(const std::string& className) = 0;
};

// Opens the budget a build may use (layout files read, controls created: see
// platform/input_limits.h) unless one is already open on this thread. Every build, include and
// child layout made while a scope is open draws on the same budget, so no file can multiply
// itself through includes or child layouts; attaching a tree opens one for the child layouts
// it builds.
class LayoutBuildScope {
 public:
  LayoutBuildScope();
  ~LayoutBuildScope();
  LayoutBuildScope(const LayoutBuildScope&) = delete;
  LayoutBuildScope& operator=(const LayoutBuildScope&) = delete;

  // One more layout file / control; false when the open budget is spent.
  static bool TakeLayoutFile();
  static bool TakeControl();

 private:
  bool owner_;
};

class CDialogBuilder {
 public:
  // Builds the document. With a parent, the built controls are added to it (which must be a
  // container) and the first is returned; otherwise the root control is returned, which the
  // caller owns (usually handing it to CPaintManagerUI::AttachDialog). Null on failure.
  CControlUI* Create(const std::string& xml, const std::string& type = std::string(),
                     IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);
  // Builds again from the document loaded by the last Create.
  CControlUI* Create(IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);

  const std::string& GetLastError() const { return error_; }
  // Refuses layout files outside the skin folder (see IsSkinDocumentInsideSkin), also when a
  // res.xml id names them: for documents a skin names itself (includes, child layouts).
  void KeepInsideSkin() { insideSkin_ = true; }

 private:
  CControlUI* Build(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent);
  void ApplyWindowElement(const XmlElement& window, CPaintManagerUI* manager);
  // depth: how deep in the whole control tree parent sits (the root control is at depth 1).
  CControlUI* ParseChildren(const XmlElement& node, CControlUI* parent, CPaintManagerUI* manager,
                            int depth);
  CControlUI* ParseControl(const XmlElement& node, CControlUI* parent, CPaintManagerUI* manager,
                           int depth);
  CControlUI* ParseInclude(const XmlElement& node, CControlUI* parent, CPaintManagerUI* manager,
                           int depth);
  CControlUI* NewControl(const std::string& tag);

  std::optional<XmlElement> document_;
  IDialogBuilderCallback* callback_ = nullptr;
  std::string error_;
  int includeDepth_ = 0;
  int parentDepth_ = -1;  // set for includes, whose parent is not yet linked into its tree
  bool insideSkin_ = false;
};

// A control of the toolkit's own types for a layout tag ("Button", "VerticalLayout", ...),
// or null for a tag that is not one of them. The table lives with the controls
// (controls/builtin_controls.cpp).
CControlUI* CreateBuiltinControl(const std::string& tag);

}  // namespace velmora::toolkit
