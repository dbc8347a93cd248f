#pragma once

// A headless window whose layouts may use the program's own control types, for the custom
// control tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "panels/controls/custom_control_types.h"
#include "skin_fixture.h"
#include "snapshot.h"
#include "test_window.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::panels::testing {

using toolkit::testing::Snapshot;
using toolkit::testing::TestWindow;

class PanelsWindow : public ::testing::Test {
 protected:
  // Opens a window on the layout body at the DPI and runs what the opening queued.
  TestWindow& Open(const std::string& body, int width = 300, int height = 200, int dpi = 96) {
    window_ = std::make_unique<TestWindow>("<Window>" + body + "</Window>");
    window_->creator = [](const std::string& type) { return CreateCustomControl(type); };
    EXPECT_TRUE(window_->Open(host_, width, height));
    window_->GetPaintManager().SetDPI(dpi);
    window_->GetPaintManager().UpdateLayout();
    host_.Loop().RunPending();
    return *window_;
  }
  toolkit::HeadlessWindow& Screen() { return *window_->Screen(); }
  // A left-button event of the type at (x, y) with the modifier bits.
  void InjectLeft(toolkit::HostInputType type, int x, int y, uint32_t modifiers = 0) {
    toolkit::HostInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = toolkit::HostMouseButton::Left;
    event.modifiers = modifiers;
    Screen().Inject(event);
  }
  template <typename T>
  T* Find(const std::string& name, const char* interfaceName) {
    return window_->FindAs<T>(name, interfaceName);
  }

  toolkit::testing::SkinFolder skin_;
  toolkit::HeadlessHost host_;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace velmora::panels::testing
