// The shipped macro layouts name every control the editor and the main window look up, and the
// action menu every command the main window handles.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/source_tree.h"
#include "toolkit/core/xml_document.h"

namespace velmora::panels {
namespace {

// Walks the element tree depth first and adds the name attribute of each matching element to the
// set. A null tag matches every element; otherwise only elements whose tag equals tag count.
// Elements without a name attribute add nothing, and repeated names collapse in the set.
void CollectNames(const toolkit::XmlElement& element, const char* tag,
                  std::set<std::string>& names) {
  // The null check comes first, so the tag string is only compared with element.name when one was
  // given.
  if (tag == nullptr || element.name == tag) {
    if (const std::string* name = element.Attribute("name")) names.insert(*name);
  }
  for (const toolkit::XmlElement& child : element.children) CollectNames(child, tag, names);
}

// Reads a layout file from the skin folder of the source tree. If it fails to load, the test
// records a failure with the path and the loader's error and gets an empty set back. Every later
// name check then fails as well, instead of the test stopping.
std::set<std::string> NamesIn(const std::string& relative, const char* tag) {
  std::string error;
  const auto document =
      toolkit::LoadXmlFile(platform::SourceTreeDir() + "/skin/" + relative, &error);
  EXPECT_TRUE(document.has_value()) << relative << ": " << error;
  std::set<std::string> names;
  // A failed load leaves the set empty, so CollectNames is never called on an absent document.
  if (document) CollectNames(*document, tag, names);
  return names;
}

// A null tag searches elements of every type, because the looked-up controls are lists, layouts,
// buttons, edits and tabs alike.
TEST(MacroLayouts, ThePanelLayoutHasEveryControlName) {
  const std::set<std::string> names = NamesIn("XML/CustomControlXML/MacroControl.xml", nullptr);
  for (const char* name : {"macro_name_list",
                           "macro_action_list",
                           "macro_action_layout",
                           "mouse_move_layout",
                           "macro_btn_export",
                           "macro_btn_name_sub",
                           "macro_btn_name_edit",
                           "macro_edit_macroname",
                           "macro_name_tab",
                           "macro_tab_macroaction_edit",
                           "macro_tab_macrodelay_edit",
                           "macro_btn_starredio",
                           "macro_btn_stopredio",
                           "macro_check_time",
                           "macro_fixed_time_edit",
                           "mouse_x_left_edit",
                           "mouse_x_right_edit",
                           "mouse_y_up_edit",
                           "mouse_y_down_edit",
                           "macro_btn_name_add",
                           "macro_btn_save",
                           "macro_btn_cancel",
                           "macro_btn_import",
                           "macro_btn_up",
                           "macro_btn_down",
                           "macro_btn_uptop",
                           "macro_btn_downbottom",
                           "macro_btn_delete",
                           "macro_btn_deleteall",
                           "macro_inset_moveleftkey_btn",
                           "macro_inset_moverightkey_btn",
                           "macro_inset_moveupkey_btn",
                           "macro_inset_movedownkey_btn"}) {
    // On a set, count is 0 or 1. Streaming the name makes each failure report which control is
    // missing.
    EXPECT_TRUE(names.count(name)) << name;
  }
}

// Only MenuElement tags are searched. A control elsewhere in the file that carries one of these
// names would not satisfy the check.
TEST(MacroLayouts, TheActionMenuHasEveryCommand) {
  const std::set<std::string> names = NamesIn("XML/Menus/macro_action_menu.xml", "MenuElement");
  for (const char* command : {"redio_previous_record_time",
                              "redio_previous_constant_time",
                              "redio_previous_ignore_time",
                              "redio_later_record_time",
                              "redio_later_constant_time",
                              "redio_later_ignore_time",
                              "macro_action_edit",
                              "left_down",
                              "left_up",
                              "right_down",
                              "right_up",
                              "middle_down",
                              "middle_up",
                              "forward_down",
                              "forward_up",
                              "back_down",
                              "back_up",
                              "left_click",
                              "right_click",
                              "middle_click",
                              "forward_click",
                              "back_click"}) {
    EXPECT_TRUE(names.count(command)) << command;
  }
}

}  // namespace
}  // namespace velmora::panels
