// The about window built from skin/XML/AboutWnd.xml: its version label in the current
// language, the relayout after a language switch, its caption buttons and the system
// commands it shares with the other modal child windows.
#include "app/windows/about_wnd.h"

#include "windows_fixture.h"

namespace velmora::app {
namespace {

using toolkit::HeadlessWindow;

class AboutWndTest : public testing::WindowsTest {
 protected:
  std::string VersionLabel() {
    return about_.GetPaintManager().FindControl("software_ver_label")->GetText();
  }
  HeadlessWindow& Screen() { return *static_cast<HeadlessWindow*>(about_.GetHWND()); }
  void Click(const char* name) {
    ClickControl(about_.GetHWND(), about_.GetPaintManager().FindControl(name));
  }
  bool Visible(const char* name) { return about_.GetPaintManager().FindControl(name)->IsVisible(); }

  CAboutWnd about_;
};

TEST_F(AboutWndTest, ShowsTheLanguageTextFollowedByTheVersionAndRendersAgainAfterASwitch) {
  ASSERT_TRUE(about_.Open(host_, nullptr));
  EXPECT_EQ(Screen().Title(), "  ");
  // Centred in the 1920 x 1040 work area at its opening size.
  EXPECT_EQ(about_.GetWindowRect(), (toolkit::UiRect{560, 234, 560 + 800, 234 + 572}));
  EXPECT_EQ(VersionLabel(), "Software version: V0102");

  ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadLanguage(testing::kGerman));
  about_.ShowWindow(true);
  Screen().ClearDirtyArea();
  EXPECT_EQ(about_.SendMessage(kLanguageChangedMessage, 1031, 0), 0);
  EXPECT_EQ(VersionLabel(), "Softwareversion: V0102");
  const toolkit::HostRect dirty = Screen().DirtyArea();
  EXPECT_EQ((toolkit::UiRect{dirty.left, dirty.top, dirty.right, dirty.bottom}),
            (toolkit::UiRect{0, 0, 800, 572}));
}

TEST_F(AboutWndTest, CaptionButtonsMinimiseMaximiseRestoreAndClose) {
  ASSERT_TRUE(about_.Open(host_, nullptr));
  const struct {
    const char* press;
    HeadlessWindow::State state;
    bool maxShown, restoreShown;
  } steps[] = {
      {"maxbtn", HeadlessWindow::State::Maximized, false, true},
      {"restorebtn", HeadlessWindow::State::Normal, true, false},
      {"minbtn", HeadlessWindow::State::Minimized, true, false},
      {"maxbtn", HeadlessWindow::State::Maximized, false, true},
      {"minbtn", HeadlessWindow::State::Minimized, false, true},  // still maximised beneath
  };
  host_.Loop().Post([&] {
    for (const auto& step : steps) {
      SCOPED_TRACE(step.press);
      Click(step.press);
      EXPECT_EQ(Screen().GetState(), step.state);
      EXPECT_EQ(Visible("maxbtn"), step.maxShown);
      EXPECT_EQ(Visible("restorebtn"), step.restoreShown);
    }
    Click("closebtn");
  });
  EXPECT_EQ(about_.ShowModal(), 0);
  EXPECT_FALSE(about_.IsWindow());
}

TEST_F(AboutWndTest, TheDesktopsCloseEndsOnlyTheWindowsRun) {
  ASSERT_TRUE(about_.Open(host_, nullptr));
  host_.Loop().Post([&] { Screen().RequestClose(); });
  EXPECT_EQ(about_.ShowModal(), 0);
  EXPECT_FALSE(about_.IsWindow());
  // The program's own loop goes on.
  EXPECT_FALSE(host_.Loop().QuitRequested());
}

}  // namespace
}  // namespace velmora::app
