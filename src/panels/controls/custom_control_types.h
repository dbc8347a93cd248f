#pragma once

// The program's own control types in one table: the name a layout writes, the class name the
// control factory registers, and the creator. The main window's control creation and the
// registration with the toolkit's control factory both read this table.

#include <span>
#include <string>
#include <string_view>

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::panels {

struct CustomControlType {
  std::string_view typeName;   // layout tag, e.g. "CircleProgress"
  std::string_view className;  // factory name, e.g. "CCircleProgressUI"
  toolkit::CControlUI* (*create)();
};

std::span<const CustomControlType> CustomControlTypes();

// A new control for a layout type name (any letter case), or null when the name is not one of
// the table's.
toolkit::CControlUI* CreateCustomControl(std::string_view typeName);

// Registers every creator with the toolkit's control factory under its class name.
void RegisterCustomControlClasses();

}  // namespace velmora::panels
