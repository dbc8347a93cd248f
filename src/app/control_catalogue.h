// The control types of the skin that the toolkit does not know: the classes registered with
// the control factory by class name, and the main window's factory for layout type names,
// which also builds the feature panels' sub-trees from their layout files.
#pragma once

#include <string>

namespace velmora::toolkit {
class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace velmora::toolkit

namespace velmora::app {

// Registers every class of the catalogue with the toolkit's control factory.
void RegisterControlClasses();
void UnregisterControlClasses();

// The control for a layout type name (compared without regard to case), built with callback
// and manager; null for a name the catalogue does not hold or a panel layout that fails to build.
toolkit::CControlUI* CreateMainWindowControl(const std::string& typeName,
                                             toolkit::IDialogBuilderCallback* callback,
                                             toolkit::CPaintManagerUI* manager);

}  // namespace velmora::app
