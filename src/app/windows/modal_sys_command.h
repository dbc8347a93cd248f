// The system commands of the program's modal child windows (about, colour picker, settings,
// audio style), one piece each of them keeps and calls from its OnSysCommand.
#pragma once

#include "toolkit/core/window_impl_base.h"

namespace velmora::app {

class ModalSysCommand {
 public:
  // Closing (Alt+F4, the desktop's close) ends the window's modal run with close code 0.
  // Minimise, maximise and restore get the default handling; when one changes whether the
  // window is maximised, the caption shows "restorebtn" instead of "maxbtn" while maximised
  // and "maxbtn" instead of "restorebtn" otherwise. Always handled.
  toolkit::UiLResult Handle(toolkit::WindowImplBase& window, toolkit::UiWParam wParam,
                            toolkit::UiLParam lParam, bool& handled);
  bool IsMaximized() const { return maximized_; }

 private:
  bool maximized_ = false;
};

}  // namespace velmora::app
