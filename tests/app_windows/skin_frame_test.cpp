// The skin window built from skin/XML/skin.xml under a main window's "skinbtn": where it
// opens, that it closes on focus loss, and what each of its buttons broadcasts and writes to
// "main.ini".
#include "app/windows/skin_frame.h"

#include <optional>
#include <vector>

#include "app/windows/skin_broadcaster.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/window_impl_base.h"
#include "windows_fixture.h"

namespace velmora::app {
namespace {

using toolkit::HeadlessWindow;
using toolkit::UiRect;

// The main window's part in this: a caption with "skinbtn" at a known place, registered with
// the skin broadcaster.
class MainWindowStandIn : public toolkit::WindowImplBase, public SkinReceiver {
 public:
  std::string GetSkinFile() override {
    return "<Window size=\"1000,640\"><VerticalLayout name=\"root\">"
           "<Button name=\"skinbtn\" float=\"true\" pos=\"900,4,932,36\"/>"
           "</VerticalLayout></Window>";
  }
  int32_t Receive(SkinChangedParam param) override {
    received.push_back(param);
    return 1;
  }
  std::vector<SkinChangedParam> received;
};

class SkinFrameTest : public testing::WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    OpenMain(100, 50);
    GetSkinBroadcaster().AddReceiver(&main_);
  }
  void OpenMain(int x, int y) {
    if (main_.IsWindow()) main_.DestroyWindow();
    ASSERT_TRUE(main_.Create(host_, nullptr, "main", 0, x, y, 1000, 640));
    main_.ShowWindow(true);
  }
  CSkinFrame* OpenFrame() {
    return CSkinFrame::Open(host_, &main_, main_.GetPaintManager().FindControl("skinbtn"));
  }
  static HeadlessWindow& Screen(CSkinFrame* frame) {
    return *static_cast<HeadlessWindow*>(frame->GetHWND());
  }

  MainWindowStandIn main_;
};

TEST_F(SkinFrameTest, OpensBelowTheAnchorRightAlignedWithIt) {
  // The layout is 338 x 240 at 96 DPI; the anchor spans x 900..932 and y 4..36 of the main
  // window at 96 DPI. At 144 DPI both are half as large again.
  const struct {
    int mainX, mainY, dpi;
    UiRect frame;
  } cases[] = {
      {100, 50, 96, {100 + 932 - 338, 50 + 36, 100 + 932, 50 + 36 + 240}},
      {0, 0, 96, {932 - 338, 36, 932, 36 + 240}},
      {400, 300, 96, {400 + 932 - 338, 300 + 36, 400 + 932, 300 + 36 + 240}},
      {20, 10, 144, {20 + 1398 - 507, 10 + 54, 20 + 1398, 10 + 54 + 360}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mainX) + "," + std::to_string(c.mainY));
    OpenMain(c.mainX, c.mainY);
    main_.GetPaintManager().SetDPI(c.dpi);
    main_.ResizeClient(1000 * c.dpi / 96, 640 * c.dpi / 96);
    main_.GetPaintManager().UpdateLayout();
    // Opened twice: each opening closes on focus loss and the next opens in the same place.
    for (int opening = 0; opening < 2; ++opening) {
      CSkinFrame* frame = OpenFrame();
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->GetWindowRect(), c.frame);
      EXPECT_EQ(frame->GetPaintManager().GetDPI(), c.dpi);
      EXPECT_EQ(Screen(frame).Title(), "skinframe");
      EXPECT_TRUE(Screen(frame).IsVisible());
      EXPECT_EQ(Screen(frame).Options().parent, main_.GetHWND());  // kept above the main window
      Screen(frame).Focus(false);                                  // the user clicked elsewhere
      host_.Loop().RunPending();
      EXPECT_EQ(host_.FindWindowByTitle("skinframe"), nullptr);
    }
  }
  // Without an anchor the window stays where it was made.
  CSkinFrame* frame = CSkinFrame::Open(host_, &main_, nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowRect(), (UiRect{0, 0, 338, 240}));
  frame->Close();
}

// The desktop's file dialog takes the focus and runs its own loop while it is open: the focus
// loss must not close (and delete) the skin window under the dialog. Once the dialog is gone
// the window closes, as it lost the focus.
TEST_F(SkinFrameTest, TheCustomImageDialogTakingTheFocusDoesNotCloseTheWindowUnderIt) {
  const struct {
    bool chosen;
    std::vector<SkinChangedParam> received;
  } cases[] = {
      {true, {SkinChangedParam::Image("/home/user/Pictures/me.png")}},
      {false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen ? "chosen" : "cancelled");
    main_.received.clear();
    CSkinFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    HeadlessWindow* screen = &Screen(frame);
    bool shownDuringDialog = false;
    host_.SetWhileFileDialogOpen([&] {
      screen->Focus(false);
      host_.Loop().RunPending();
      shownDuringDialog = host_.FindWindowByTitle("skinframe") != nullptr;
    });
    host_.QueueFileDialogAnswer(c.chosen, "/home/user/Pictures/me.png");
    ClickControl(frame->GetHWND(), frame->GetPaintManager().FindControl("skin_Custom"));
    host_.SetWhileFileDialogOpen({});
    EXPECT_TRUE(shownDuringDialog);
    EXPECT_EQ(main_.received, c.received);
    host_.Loop().RunPending();
    EXPECT_EQ(host_.FindWindowByTitle("skinframe"), nullptr);
  }
}

TEST_F(SkinFrameTest, TheTabsTurnTheSkinTab) {
  CSkinFrame* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  auto* tab = static_cast<toolkit::CTabLayoutUI*>(
      frame->GetPaintManager().FindControl("skin_tab")->GetInterface("TabLayout"));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetCurSel(), 0);
  ClickControl(frame->GetHWND(), frame->GetPaintManager().FindControl("skin_color"));
  EXPECT_EQ(tab->GetCurSel(), 1);
  ClickControl(frame->GetHWND(), frame->GetPaintManager().FindControl("skin_image"));
  EXPECT_EQ(tab->GetCurSel(), 0);
  frame->Close();
}

TEST_F(SkinFrameTest, EachChoiceBroadcastsAndOnlyImageChoicesAreWritten) {
  const std::string before = "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/backgrounds/bg_carbon.png\n";
  struct Answer {
    bool ok;
    std::string path;
  };
  const struct {
    const char* what;
    bool fileBefore;
    const char* tab;  // clicked first, or null
    const char* press;
    int index;                     // among the controls of that name
    std::optional<Answer> dialog;  // the file dialog's answer
    std::optional<SkinChangedParam> received;
    std::optional<std::string> after;  // none: the file as it was
  } cases[] = {
      {"first image", true, nullptr, "skin_image_btn", 0, std::nullopt,
       SkinChangedParam::Image("common/backgrounds/bg_aurora.png"),
       "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/backgrounds/bg_aurora.png\n"},
      {"last image, no file yet", false, nullptr, "skin_image_btn", 4, std::nullopt,
       SkinChangedParam::Image("common/backgrounds/bg_grid.png"),
       "[SKINIMAGE]\nFLAGS=1\nIMAGE=common/backgrounds/bg_grid.png\n"},
      {"reset", true, nullptr, "skin_reset", 0, std::nullopt,
       SkinChangedParam::Image("common/background.png"),
       "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n"},
      {"reset, no file yet", false, nullptr, "skin_reset", 0, std::nullopt,
       SkinChangedParam::Image("common/background.png"),
       "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n"},
      {"first colour", true, "skin_color", "skin_color_btn", 0, std::nullopt,
       SkinChangedParam::Colour(0xFF14161B), std::nullopt},
      {"last colour", true, "skin_color", "skin_color_btn", 11, std::nullopt,
       SkinChangedParam::Colour(0xFF2D2416), std::nullopt},
      {"custom image", true, nullptr, "skin_Custom", 0, Answer{true, "/home/user/Pictures/me.png"},
       SkinChangedParam::Image("/home/user/Pictures/me.png"), std::nullopt},
      {"custom image cancelled", true, nullptr, "skin_Custom", 0, Answer{false, ""}, std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dataHome_ + "/VELMORA Q7 PRO");
    if (c.fileBefore) {
      std::filesystem::create_directories(dataHome_ + "/VELMORA Q7 PRO");
      std::ofstream(MainIniPath(), std::ios::binary) << before;
    }
    if (c.dialog) host_.QueueFileDialogAnswer(c.dialog->ok, c.dialog->path);
    const int dialogsBefore = host_.FileDialogsShown();
    main_.received.clear();

    CSkinFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    if (c.tab != nullptr)
      ClickControl(frame->GetHWND(), frame->GetPaintManager().FindControl(c.tab));
    ClickControl(frame->GetHWND(), Nth(frame->GetPaintManager(), c.press, c.index));

    if (c.received) {
      EXPECT_EQ(main_.received, std::vector<SkinChangedParam>{*c.received});
    } else {
      EXPECT_TRUE(main_.received.empty());
    }
    const std::optional<std::string> expected =
        c.after ? c.after : (c.fileBefore ? std::optional<std::string>(before) : std::nullopt);
    EXPECT_EQ(ReadMainIni(), expected);
    EXPECT_EQ(host_.FileDialogsShown() - dialogsBefore, c.dialog ? 1 : 0);
    if (c.dialog) {
      EXPECT_EQ(host_.LastFileDialogOptions().filter, "(*.png) | *.png |(*.*)|*.*||");
      EXPECT_EQ(host_.LastFileDialogOptions().initialName, "*.png");
    }
    frame->Close();
    host_.Loop().RunPending();
  }
}

}  // namespace
}  // namespace velmora::app
