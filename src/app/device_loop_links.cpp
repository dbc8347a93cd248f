/*
 * Bridges device threads to the UI thread: work and grab-thread messages are posted to the loop,
 * device messages to the main window. LoopGrabHost shares an open flag with each lambda it posts,
 * so after Close queued ones still run but do nothing.
 */
#include "app/device_loop_links.h"

#include <tuple>
#include <utility>

#include "devices/discovery/device_attachment.h"
#include "devices/discovery/device_messages.h"
#include "toolkit/core/host.h"
#include "toolkit/core/message_loop.h"
#include "toolkit/core/window_wnd.h"

namespace velmora::app {

void LoopUiThread::Post(std::function<void()> work) { loop_.Post(std::move(work)); }

void WindowMessageLink::PostDeviceMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  window_.PostMessage(message, static_cast<toolkit::UiWParam>(wParam),
                      static_cast<toolkit::UiLParam>(lParam));
}

devices::MonitorSize WindowMessageLink::GetMonitorSize() const {
  toolkit::Host* host = window_.GetHost();
  if (host == nullptr) return {};
  const toolkit::HostRect area = host->MonitorArea(window_.GetHWND());
  return {area.Width(), area.Height()};
}

LoopGrabHost::LoopGrabHost(toolkit::MessageLoop& loop, devices::DeviceAttachment& attachment,
                           std::function<void()> onIdentification)
    : loop_(loop), attachment_(attachment), onIdentification_(std::move(onIdentification)) {}

LoopGrabHost::~LoopGrabHost() { Close(); }

void LoopGrabHost::Close() { *open_ = false; }

void LoopGrabHost::SendSlotMessage(uint32_t message, size_t slot, platform::Event& exit) {
  // The lambda keeps its own copy of the shared flag, so the check stays valid after this object
  // is destroyed.
  auto handle = [this, open = open_, message, slot] {
    if (!*open) return;
    if (message == devices::kInterfaceAppearedMessage) attachment_.OnInterfaceAppeared(slot);
    if (message == devices::kInterfaceVanishedMessage) attachment_.OnInterfaceVanished(slot);
  };
  // On the UI thread the message is handled at once; posting and waiting there would block the
  // loop that must run it.
  if (loop_.IsUiThread()) {
    handle();
    return;
  }
  // Manual reset keeps the event set once the posted work ran, so a wait that starts late still
  // returns.
  auto handled = std::make_shared<platform::Event>(platform::Event::ResetMode::Manual);
  loop_.Post([handle, handled] {
    handle();
    handled->Set();
  });
  // Either the message was handled or the thread is ending; both mean go on.
  std::ignore = platform::Event::WaitAny({handled.get(), &exit}, platform::kInfinite);
}

void LoopGrabHost::PostIdentification() {
  loop_.Post([open = open_, notify = onIdentification_] {
    if (*open && notify) notify();
  });
}

}  // namespace velmora::app
