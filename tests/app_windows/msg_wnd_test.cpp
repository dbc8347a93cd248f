// The message box built from skin/XML/MsgWnd.xml: close codes of its buttons and of the
// desktop's close, the button sets, its texts, its DPI rule and its reaction to a DPI change.
#include "app/windows/msg_wnd.h"

#include <functional>

#include "platform/debug_output.h"
#include "windows_fixture.h"

namespace velmora::app {
namespace {

using toolkit::HeadlessWindow;

class MsgWndTest : public testing::WindowsTest {
 protected:
  // Runs ShowMessageBox; act drives the open box from inside its modal run.
  int Run(int buttonSet, const std::function<void(CMsgWnd&, HeadlessWindow&)>& act, int dpi = 96,
          const std::string& title = std::string(), const std::string& text = "message_text_22",
          bool textIsKey = true) {
    host_.Loop().Post([this, act] {
      HeadlessWindow* window = host_.FindWindowByTitle("msgwnd");
      ASSERT_NE(window, nullptr);
      auto* box = dynamic_cast<CMsgWnd*>(&window->Client());
      ASSERT_NE(box, nullptr);
      act(*box, *window);
    });
    return ShowMessageBox(host_, nullptr, title, text, dpi, textIsKey, buttonSet);
  }
  static bool Visible(CMsgWnd& box, const char* name) {
    toolkit::CControlUI* control = box.GetPaintManager().FindControl(name);
    return control != nullptr && control->IsVisible();
  }
};

TEST_F(MsgWndTest, ReturnsOneOnlyForConfirmAndShowsCancelForQuestions) {
  const struct {
    int buttonSet;
    const char* press;  // empty: the desktop's close (title bar, Alt+F4)
    int code;
    bool cancelShown;
  } cases[] = {
      {kMsgBoxQuestion, "confirm_btn", 1, true},
      {kMsgBoxQuestion, "cancel_btn", 0, true},
      {kMsgBoxQuestion, "closebtn", 0, true},
      {kMsgBoxQuestion, "", 0, true},
      {kMsgBoxNotice, "confirm_btn", 1, false},
      {kMsgBoxNotice, "closebtn", 0, false},
      {7, "cancel_btn", 0, true},  // neither set: the layout's buttons as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.buttonSet) + " " + c.press);
    bool cancelShown = false, confirmShown = false;
    const int code = Run(c.buttonSet, [&](CMsgWnd& box, HeadlessWindow& window) {
      cancelShown = Visible(box, "cancel_btn");
      confirmShown = Visible(box, "confirm_btn");
      EXPECT_TRUE(window.IsModal());
      if (*c.press == '\0')
        window.RequestClose();
      else
        ClickControl(&window, box.GetPaintManager().FindControl(c.press));
    });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(cancelShown, c.cancelShown);
    EXPECT_TRUE(confirmShown);
    EXPECT_EQ(host_.FindWindowByTitle("msgwnd"), nullptr);  // gone once it returned
    EXPECT_FALSE(host_.Loop().QuitRequested());
  }
}

TEST_F(MsgWndTest, ShowsTheTitleAndTheMessageAsKeyOrAsFinishedText) {
  const struct {
    const char* title;
    const char* text;
    bool textIsKey;
    const char* shownTitle;  // raw text of "MessageTitle"
    const char* shownText;   // displayed text of "MessageText"
  } cases[] = {
      {"", "message_text_22", true, "%[msg_title_text]", "Delete this profile?"},
      {"Careful", "message_text_22", false, "Careful", "message_text_22"},
      {"", "3 files copied", false, "%[msg_title_text]", "3 files copied"},
      {"", "", true, "%[msg_title_text]", ""},  // the layout's (empty) text stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string title, text;
    std::ignore = Run(  // the code does not matter here
        kMsgBoxNotice,
        [&](CMsgWnd& box, HeadlessWindow& window) {
          title = box.GetPaintManager().FindControl("MessageTitle")->GetRawText();
          text = box.GetPaintManager().FindControl("MessageText")->GetText();
          ClickControl(&window, box.GetPaintManager().FindControl("confirm_btn"));
        },
        96, c.title, c.text, c.textIsKey);
    EXPECT_EQ(title, c.shownTitle);
    EXPECT_EQ(text, c.shownText);
  }
}

TEST_F(MsgWndTest, TakesASupportedDpiForEveryWindowAndFallsBackTo96) {
  const struct {
    int asked;
    int boxDpi;
    bool logged;
    int otherWindowDpi;  // another window that was at 120
  } cases[] = {
      {96, 96, false, 120},  // the box's own DPI: no window changes
      {144, 144, false, 144}, {48, 48, false, 48}, {100, 96, true, 96}, {0, 96, true, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    toolkit::CPaintManagerUI other;
    other.SetDPI(120);
    platform::DebugCapture log;
    int boxDpi = 0;
    toolkit::UiRect bounds;
    const int code = Run(
        kMsgBoxQuestion,
        [&](CMsgWnd& box, HeadlessWindow& window) {
          boxDpi = box.GetPaintManager().GetDPI();
          bounds = box.GetWindowRect();
          ClickControl(&window, box.GetPaintManager().FindControl("confirm_btn"));
        },
        c.asked);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(boxDpi, c.boxDpi);
    EXPECT_EQ(log.Count(kMsgWndDpiError), c.logged ? 1u : 0u);
    EXPECT_EQ(other.GetDPI(), c.otherWindowDpi);
    // The box is as large as its layout at its DPI (420 x 216 at 96).
    EXPECT_EQ(bounds.Width(), 420 * c.boxDpi / 96);
    EXPECT_EQ(bounds.Height(), 216 * c.boxDpi / 96);
    toolkit::CPaintManagerUI::SetAllDPI(96);
  }
}

TEST_F(MsgWndTest, FollowsADpiChangeToTheSuggestedRectangle) {
  const toolkit::UiRect suggested{200, 100, 200 + 630, 100 + 324};
  const int code = Run(kMsgBoxQuestion, [&](CMsgWnd& box, HeadlessWindow& window) {
    box.SendMessage(toolkit::WM_DPICHANGED, toolkit::MakeLParam(144, 144),
                    reinterpret_cast<toolkit::UiLParam>(&suggested));
    EXPECT_EQ(box.GetPaintManager().GetDPI(), 144);
    EXPECT_EQ(box.GetWindowRect(), suggested);
    // Laid out again at 144: the confirm button sits at its scaled place and takes the click.
    toolkit::CControlUI* confirm = box.GetPaintManager().FindControl("confirm_btn");
    EXPECT_EQ(confirm->GetPos().Width(), 104 * 144 / 96);
    EXPECT_EQ(confirm->GetPos().right, 630 - 22 * 144 / 96);
    ClickControl(&window, confirm);
  });
  EXPECT_EQ(code, 1);
}

TEST_F(MsgWndTest, AProgramQuittingWhileTheBoxIsOpenTakesTheBoxAlong) {
  const int code = Run(kMsgBoxQuestion, [&](CMsgWnd&, HeadlessWindow&) { host_.Loop().Quit(0); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(host_.Windows().empty());
  EXPECT_TRUE(host_.Loop().QuitRequested());  // the program's own loop still ends
}

TEST_F(MsgWndTest, ABoxThatCannotBeBuiltReturnsZero) {
  toolkit::CResourceManager::GetInstance().ResetResourceMap();
  ASSERT_TRUE(toolkit::CResourceManager::GetInstance().LoadResource(
      "<Res><Xml id=\"XML_MSG\" file=\"XML/NoSuchLayout.xml\"/></Res>"));
  EXPECT_EQ(ShowMessageBox(host_, nullptr, "", "message_text_22", 96, true, kMsgBoxQuestion), 0);
  EXPECT_TRUE(host_.Windows().empty());
}

}  // namespace
}  // namespace velmora::app
