// The device's worker threads: the light thread, the frame thread and one notification thread
// per open notification interface.
#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <tuple>
#include <utility>

#include "devices/usb_device.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/thread_name.h"
#include "transport/notification_report.h"

namespace velmora::devices {
namespace {

constexpr uint32_t kLoopWaitMs = 1;
constexpr uint32_t kClosedChannelPauseMs = 100;
// The longest a light thread waits between two loops. A settled light, a synchronised device
// and a mode whose next step is far away are woken by every change that concerns them
// (WakeLightThread), so this wait is only a safety net: it is long, because each turn of a
// settled thread costs a wake-up for nothing, and it still makes a missed wake good within a
// second, the period at which a settled light's frame is repeated anyway.
constexpr uint32_t kLongestIdleMs = kSettledFrameRepeatMs;
constexpr uint32_t kLightStopWaitMs = 1000;
constexpr uint32_t kNotificationStopWaitMs = 500;
constexpr uint32_t kFrameStopWaitMs = 1000;
constexpr uint32_t kResynchroniseCode = 0x401;
constexpr int kResynchroniseTimer = 1002;
constexpr uint32_t kResynchroniseDelayMs = 500;

uint32_t NowMs() { return static_cast<uint32_t>(platform::TickCountMs()); }

}  // namespace

void COrvaneUSBDevice::MakeNotificationLines() {
  wiredLine_ = std::make_unique<NotificationLine>(notificationChannel_.Wired(),
                                                  notificationChannel_.ExchangeLock());
  receiverLine_ = std::make_unique<NotificationLine>(notificationChannel_.Receiver(),
                                                     notificationChannel_.SecondLock());
}

COrvaneUSBDevice::NotificationLine& COrvaneUSBDevice::LineOf(int kind) {
  return kind == kNotifyReceiver ? *receiverLine_ : *wiredLine_;
}

const COrvaneUSBDevice::NotificationLine& COrvaneUSBDevice::LineOf(int kind) const {
  return kind == kNotifyReceiver ? *receiverLine_ : *wiredLine_;
}

// ----- Light thread -----

void COrvaneUSBDevice::StartLightThread() {
  StopLightThread();
  StartLightPacing();
  if (!lightThreadEnabled_) return;
  lightThread_.Start([this](platform::Event& exit) { LightThreadBody(exit); });
}

void COrvaneUSBDevice::StopLightThread() { StopDeviceThread(lightThread_, kLightStopWaitMs); }

void COrvaneUSBDevice::LightThreadBody(platform::Event& exit) {
  platform::NameCurrentThread("vq-light");
  uint32_t waitMs = kLoopWaitMs;
  uint32_t lastLoopMs = NowMs();
  for (;;) {
    platform::Event* events[] = {&exit, &lightWake_};
    if (platform::Event::WaitAny(events, waitMs) == 0) break;
    const LightTurn turn = TakeLightTurn(NowMs(), lastLoopMs);
    // Before a longer wait the loop's sleep is part of it: one wake-up instead of two.
    if (turn.waitMs > kLoopWaitMs) {
      waitMs = turn.waitMs + turn.sleepMs;
      continue;
    }
    if (turn.sleepMs > 0 && exit.Wait(turn.sleepMs)) break;
    waitMs = turn.waitMs;
  }
  platform::DebugOutput(LightThreadExitText());
}

// Each loop waits 1 ms for the exit event, as the light modes' pacing expects. While the
// family says its next loops would change nothing, the thread waits until the first one that
// does (or until the light settings change) and then counts the loops it skipped.
COrvaneUSBDevice::LightTurn COrvaneUSBDevice::TakeLightTurn(uint32_t nowMs, uint32_t& lastLoopMs) {
  if (!commandChannel_.IsOpen()) {
    lastLoopMs = nowMs;
    return {.sleepMs = kClosedChannelPauseMs, .waitMs = kLoopWaitMs};
  }
  // A synchronised device's LEDs are painted by the synchronised-lighting engine; its own
  // effect would overwrite every frame of it. Leaving synchronisation wakes the thread.
  if (IsSynchronised()) {
    lastLoopMs = nowMs;
    return {.waitMs = kLongestIdleMs};
  }
  // The picture's tick steps a light computed only for the page while the page is seen; the
  // picture's change or a change of light wakes the thread.
  if (PictureTickTakesLightSteps()) {
    lastLoopMs = nowMs;
    return {.waitMs = kLongestIdleMs};
  }
  if (commandChannel_.IsLightPaused()) {
    lastLoopMs = nowMs;
    return {.waitMs = kLoopWaitMs};
  }
  if (nowMs - lastLoopMs > kLoopWaitMs) CatchUpLightLoops(lastLoopMs, nowMs);
  lastLoopMs = nowMs;
  LightTurn turn;
  turn.stepped = RunLightLoop();
  StreamLedChange();
  turn.sleepMs = LightLoopSleepMs();
  turn.waitMs = std::clamp(LightLoopIdleMs(), kLoopWaitMs, kLongestIdleMs);
  return turn;
}

void COrvaneUSBDevice::StreamLedChange() {
  // Without light control the device runs its own effect and no frame is streamed; turning
  // light control on wakes the frame thread itself.
  if (!IsFrameThreadStreaming() || !IsLightControlEnabled()) return;
  {
    platform::CriticalSectionLock lock(frameLock_);
    if (!StreamsLightFrames() || ledColors_ == ledsAtLastWake_) return;
    ledsAtLastWake_ = ledColors_;
  }
  if (!SendStepFromLightThread()) WakeFrameThread();
}

// Waking the frame thread for each step would cost a thread wake-up per step for nothing but
// the send, so the light thread sends its step itself while the frame thread waits and the
// last frame is a period or more ago. Else (the frame thread is at a tick, streams at the
// period after a failed frame, or the period is not over) the frame thread sends it.
bool COrvaneUSBDevice::SendStepFromLightThread() {
  std::unique_lock lock(streamLock_, std::try_to_lock);
  if (!lock.owns_lock() || !IsFrameThreadStreaming() || !streamSlowed_.load()) return false;
  if (platform::TickCountMs() < lastFrameMs_.load() + framePeriodMs_.load()) return false;
  {
    platform::CriticalSectionLock frame(frameLock_);
    if (!BuildLightFrame(frameBuffer_)) return true;
  }
  if (frameBuffer_ == lastFrame_) return true;  // the device shows it already
  if (!TransmitLightFrame(frameBuffer_)) {
    lastFrame_.clear();  // the frame thread's tick sends it again
    return false;
  }
  lastFrame_ = frameBuffer_;
  lastFrameMs_ = platform::TickCountMs();
  return true;
}

// ----- Frame thread -----

bool COrvaneUSBDevice::StartFrameThread(uint32_t periodMs) {
  StopFrameThread();
  if (!frameThreadEnabled_ || !commandChannel_.IsOpen()) return false;
  framePeriodMs_ = periodMs;
  frameThreadStreaming_ = true;
  frameThread_.Start([this, periodMs](platform::Event& exit) { FrameThreadBody(exit, periodMs); });
  return true;
}

void COrvaneUSBDevice::StopFrameThread() {
  // A frame thread is ours, not one of the device's logged threads: its stop is not logged.
  std::ignore = frameThread_.Stop(kFrameStopWaitMs);
  // A step the light thread is sending is finished first: the frames are the UI thread's then.
  platform::CriticalSectionLock lock(streamLock_);
  frameThreadStreaming_ = false;
}

// Each frame is due one period after the one before it, not after the tick that sent it
// ended, so the frames keep their period whatever a tick costs; a tick that comes late is not
// made up with a burst. While the ticks wait (a settled light, or a frame that repeated the
// last one) a change wakes the thread, and its frame goes out at the next tick of the period:
// at once when the last tick is a period or more ago, and never closer than a period to it.
// The light thread sends its own steps in between (SendStepFromLightThread); a tick keeps a
// period from those frames as well.
void COrvaneUSBDevice::FrameThreadBody(platform::Event& exit, uint32_t periodMs) {
  platform::NameCurrentThread("vq-frame");
  uint64_t due = platform::TickCountMs();
  bool changeWoke = false;
  while (commandChannel_.IsOpen()) {
    uint32_t nextMs = 0;
    {
      platform::CriticalSectionLock lock(streamLock_);
      sendUnchangedFrame_ = !changeWoke;
      nextMs = PaceFrameTick(periodMs, &COrvaneUSBDevice::StreamOwnFrame, streamSlowed_, true);
    }
    const uint64_t tick = due;
    uint64_t now = platform::TickCountMs();
    due = std::max(tick + nextMs, now);
    const int woken =
        platform::Event::WaitAny({&exit, &frameWake_}, static_cast<uint32_t>(due - now));
    if (woken == 0) break;
    changeWoke = woken == 1;
    now = platform::TickCountMs();
    if (changeWoke) due = std::max(tick + periodMs, now);
    due = std::max(due, lastFrameMs_.load() + periodMs);
    if (due > now && exit.Wait(static_cast<uint32_t>(due - now))) break;
  }
  platform::CriticalSectionLock lock(streamLock_);
  sendUnchangedFrame_ = true;
}

// ----- Notification threads -----

void COrvaneUSBDevice::AttachNotification(const std::string& path, int kind) {
  DetachNotification(kind);
  NotificationLine& line = LineOf(kind);
  {
    platform::CriticalSectionLock lock(line.lock);
    line.device.Close();
    line.open = Succeeded(line.device.Open(path, true, true, true, false));
  }
  if (!line.open) return;
  line.thread.Start([this, &line](platform::Event& exit) { NotificationThreadBody(line, exit); });
}

void COrvaneUSBDevice::DetachNotification(int kind) {
  NotificationLine& line = LineOf(kind);
  if (!line.open) return;
  // Closing the interface is what ends a read blocked without time-out; the thread then sees
  // its exit event. A report being unpacked is finished first: the read and its unpack are one
  // transfer, which the close waits for before it frees the items.
  line.open = false;
  line.device.Close();
  StopNotificationThread(kind);
  platform::CriticalSectionLock lock(line.lock);
  line.device.Close();
}

void COrvaneUSBDevice::StopNotificationThread(int kind) {
  StopDeviceThread(LineOf(kind).thread, kNotificationStopWaitMs);
}

bool COrvaneUSBDevice::IsNotificationOpen(int kind) const { return LineOf(kind).open; }

void COrvaneUSBDevice::NotificationThreadBody(NotificationLine& line, platform::Event& exit) {
  platform::NameCurrentThread("vq-notify");
  while (!exit.Wait(kLoopWaitMs)) {
    if (!line.open) continue;
    uint16_t code = 0;
    if (!Succeeded(transport::ReadNotificationCode(line.device, platform::kInfinite, code))) {
      continue;
    }
    platform::DebugOutput("接收到自动添加设备的同步信息要求  TEST");
    OnNotificationCode(code);
  }
  platform::DebugOutput(NotificationThreadExitText());
}

void COrvaneUSBDevice::OnNotificationCode(uint32_t code) {
  if (code != kResynchroniseCode) return;
  platform::DebugOutput("接收到自动添加设备的同步信息要求");
  RequestDeviceTimer(kResynchroniseTimer, kResynchroniseDelayMs);
}

void COrvaneUSBDevice::RequestDeviceTimer(int timerId, uint32_t intervalMs) {
  PostToUiThread([this, timerId, intervalMs] {
    if (selectorEntry_ != nullptr) selectorEntry_->StartDeviceTimer(timerId, intervalMs);
  });
}

void COrvaneUSBDevice::PostToUiThread(std::function<void()> work) {
  // A posted close may destroy the device while the rest of its batch of work still waits.
  if (uiThread_ != nullptr) uiThread_->Post(alive_.Guard(std::move(work)));
}

void COrvaneUSBDevice::StopWorkerThreads() {
  DetachNotification(kNotifyWired);
  DetachNotification(kNotifyReceiver);
  StopLightThread();
  StopFrameThread();
  // The device is about to go (its family's part first): a thread abandoned after its stop
  // wait runs family code and reaches the device's state, so it is waited for now.
  for (WorkerThread* thread :
       {&wiredLine_->thread, &receiverLine_->thread, &lightThread_, &frameThread_}) {
    thread->JoinAll();
  }
}

}  // namespace velmora::devices
