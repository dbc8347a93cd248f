/*
 * A WindowImplBase whose skin is the layout text passed in. Notify, HandleCustomMessage and
 * CreateControl feed the public notes, messages, creator and onMessage members, which tests read
 * or set directly. Open must succeed before Screen, Find, Centre or Click are used, because they
 * go through the created window and its paint manager. Count and Last query notes in arrival
 * order, and Click turns a control's laid-out rectangle into a click on the headless window.
 */
#pragma once

// A skin window for the toolkit's headless tests: built from layout text, it records every
// notification, every custom message and every window timer tick it receives.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/window_impl_base.h"
#include "toolkit/hosts/headless/headless_host.h"

namespace velmora::toolkit::testing {

struct RecordedNotify {
  std::string type;
  std::string sender;
  UiWParam wParam;
  UiLParam lParam;
};

struct RecordedMessage {
  uint32_t msg;
  UiWParam wParam;
  UiLParam lParam;
};

class TestWindow : public WindowImplBase {
 public:
  explicit TestWindow(std::string skin) : skin_(std::move(skin)) {}

  std::string GetSkinFile() override { return skin_; }
  void Notify(TNotifyUI& msg) override {
    // A notification without a sender is stored with an empty name, and the base class still
    // handles it after it is recorded.
    notes.push_back({msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : std::string(),
                     msg.wParam, msg.lParam});
    WindowImplBase::Notify(msg);
  }
  CControlUI* CreateControl(const std::string& className) override {
    return creator ? creator(className) : nullptr;
  }
  UiLResult HandleCustomMessage(uint32_t msg, UiWParam wParam, UiLParam lParam,
                                bool& handled) override {
    // Only WM_TIMER and messages from WM_USER up are recorded, each one stored before onMessage
    // sees it.
    if (msg >= WM_USER || msg == WM_TIMER) {
      messages.push_back({msg, wParam, lParam});
      if (onMessage) onMessage(msg, wParam, lParam);
    }
    // handled is set false and 0 is returned for every message, whether it was recorded or not.
    handled = false;
    return 0;
  }

  // Creates and shows the window at the screen origin.
  bool Open(HeadlessHost& host, int width = 400, int height = 300, CWindowWnd* parent = nullptr) {
    if (!Create(host, parent, "test", 0, 0, 0, width, height)) return false;
    ShowWindow(true);
    return true;
  }
  HeadlessWindow* Screen() const { return static_cast<HeadlessWindow*>(GetHWND()); }
  CControlUI* Find(const std::string& name) { return m_pm_.FindControl(name); }
  template <typename T>
  T* FindAs(const std::string& name, const char* interfaceName) {
    CControlUI* control = Find(name);
    // Null when no control has the name; otherwise GetInterface's answer for interfaceName, cast
    // to T.
    return control != nullptr ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
  }
  size_t Count(const std::string& type, const std::string& sender = std::string()) const {
    size_t n = 0;
    for (const RecordedNotify& note : notes) {
      // An empty sender counts every note of the type: Count("click") counts all clicks, while
      // Count("click", "ok") counts only those from ok.
      if (note.type == type && (sender.empty() || note.sender == sender)) ++n;
    }
    return n;
  }
  const RecordedNotify* Last(const std::string& type) const {
    // Searches newest first; the returned pointer points into notes and stays valid only until
    // notes grows.
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
      if (it->type == type) return &*it;
    }
    return nullptr;
  }
  // The centre of a control, for clicks.
  UiPoint Centre(const std::string& name) {
    const UiRect rc = Find(name)->GetPos();
    // Integer midpoint: a control spanning x 10 to 35 is clicked at x 22.
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  void Click(const std::string& name) {
    const UiPoint p = Centre(name);
    Screen()->Click(p.x, p.y);
  }

  std::vector<RecordedNotify> notes;
  std::vector<RecordedMessage> messages;
  std::function<CControlUI*(const std::string&)> creator;
  std::function<void(uint32_t, UiWParam, UiLParam)> onMessage;

 private:
  std::string skin_;
};

}  // namespace velmora::toolkit::testing
