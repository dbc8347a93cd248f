/*
 * Implements the headless host. Windows and tray icon handles put themselves in the host's lists
 * when constructed and take themselves out when destroyed, so the lists track live objects. File
 * dialogs first run an optional action that stands for what happens while a dialog is open, then
 * answer from a queue the test fills. Display changes and window lookups walk the registered
 * windows.
 */
#include "toolkit/hosts/headless/headless_host.h"

#include <algorithm>

namespace velmora::toolkit {

// The tray icon handed out: forgets itself in the host's list when released.
class HeadlessTrayIconHandle : public HeadlessTrayIcon {
 public:
  HeadlessTrayIconHandle(HeadlessHost& host, const std::string& iconPath,
                         const std::string& tooltip, HostTrayCallbacks callbacks)
      : HeadlessTrayIcon(iconPath, tooltip, std::move(callbacks)), host_(host) {
    // Paired with the removal in the destructor, so TrayIcons lists exactly the handles not yet
    // released.
    host_.trayIcons_.push_back(this);
  }
  ~HeadlessTrayIconHandle() override {
    auto& icons = host_.trayIcons_;
    icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
  }
  // The host's flag is read at call time, so SetTrayHostRunning also affects icons already handed
  // out.
  bool IsShown() const override { return host_.trayHostRunning_; }

 private:
  HeadlessHost& host_;
};

HeadlessHost::~HeadlessHost() = default;

std::unique_ptr<HostWindow> HeadlessHost::CreateHostWindow(HostClient& client,
                                                           const HostWindowOptions& options) {
  return std::make_unique<HeadlessWindow>(*this, client, options);
}

void HeadlessHost::Register(HeadlessWindow* window) { windows_.push_back(window); }

void HeadlessHost::ChangeDisplay(const HostRect& monitor) {
  monitor_ = monitor;
  // Iterates over a copy, because a client reacting to the change may create or destroy windows
  // and so change windows_ during the loop.
  const std::vector<HeadlessWindow*> windows = windows_;
  for (HeadlessWindow* window : windows) window->Client().OnHostDisplayChanged();
}

void HeadlessHost::Unregister(HeadlessWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void HeadlessHost::QueueFileDialogAnswer(bool ok, const std::string& path) {
  dialogAnswers_.emplace_back(ok, path);
}

bool HeadlessHost::AnswerFileDialog(const FileDialogOptions& options, std::string& path) {
  lastDialog_ = options;
  // The options are recorded and the dialog is counted even when no answer is queued.
  ++dialogsShown_;
  // Runs before the queue is read, so the action can still queue the answer for this very dialog.
  if (whileDialogOpen_) whileDialogOpen_();
  if (dialogAnswers_.empty()) return false;  // no answer queued: the user cancelled
  auto [ok, answer] = dialogAnswers_.front();
  dialogAnswers_.pop_front();
  // On cancel, path is left untouched.
  if (ok) path = answer;
  return ok;
}

bool HeadlessHost::OpenFileDialog(HostWindow*, const FileDialogOptions& options,
                                  std::string& path) {
  return AnswerFileDialog(options, path);
}

bool HeadlessHost::SaveFileDialog(HostWindow*, const FileDialogOptions& options,
                                  std::string& path) {
  return AnswerFileDialog(options, path);
}

std::unique_ptr<HostTrayIcon> HeadlessHost::CreateTrayIcon(const std::string& iconPath,
                                                           const std::string& tooltip,
                                                           HostTrayCallbacks callbacks) {
  return std::make_unique<HeadlessTrayIconHandle>(*this, iconPath, tooltip, std::move(callbacks));
}

HeadlessWindow* HeadlessHost::FindWindowByTitle(const std::string& title) const {
  for (HeadlessWindow* window : windows_) {
    if (window->Title() == title) return window;
  }
  return nullptr;
}

HeadlessWindow* HeadlessHost::TopWindow() const {
  // Walks from the newest window back. With A, B and C created in that order and C hidden, the
  // result is B.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if ((*it)->IsVisible()) return *it;
  }
  return nullptr;
}

}  // namespace velmora::toolkit
