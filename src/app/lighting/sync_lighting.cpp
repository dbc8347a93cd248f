#include "app/lighting/sync_lighting.h"

#include <algorithm>
#include <tuple>

#include "devices/discovery/main_window_devices.h"
#include "devices/light_info_conversion.h"
#include "devices/usb_device.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/thread_name.h"

namespace velmora::app {
namespace {

using devices::DeviceList;

// Each list with the device kind whose mode numbering its devices use.
struct ListKind {
  DeviceList list;
  devices::DeviceKind kind;
};
constexpr ListKind kApplyOrder[] = {
    {.list = DeviceList::Keyboards, .kind = devices::DeviceKind::Keyboard},
    {.list = DeviceList::Mice, .kind = devices::DeviceKind::Mouse},
    {.list = DeviceList::MousePads, .kind = devices::DeviceKind::MousePad},
    {.list = DeviceList::Headsets, .kind = devices::DeviceKind::Headset},
};

uint32_t NowMs() { return static_cast<uint32_t>(platform::TickCountMs()); }

}  // namespace

void SyncLighting::ApplySameMode(devices::COrvaneUSBDevice& device) {
  if (devices_ == nullptr) return;
  const profiles::LightInfoRecord record = device.ReadLightRecord();
  // A device through its receiver numbers its modes as on its cable.
  const devices::DeviceKind kind = device.GetDeviceKind();
  CommonEffect effect = engine_.GetEffect();
  // A kind without a mode numbering of its own keeps the effect already set.
  if (HasModeColumn(devices::KindNumber(kind))) {
    const std::optional<CommonEffect> common =
        CommonEffectOf(devices::KindNumber(kind), record.selectItem);
    if (!common) return;
    effect = *common;
  }
  // The engine's brightness indexes the 25-level table, the keyboards' scale: full brightness
  // on a pad is full brightness in the frames.
  CommonLightParams common = devices::LightSettingsOf(record);
  common.brightness = devices::ScaleBrightness(record.light, kind, devices::DeviceKind::Keyboard);
  engine_.SetCommon(effect, common);

  for (const ListKind& entry : kApplyOrder) {
    const std::optional<uint8_t> mode = DeviceModeOf(devices::KindNumber(entry.kind), effect);
    if (!mode) continue;
    for (devices::COrvaneUSBDevice* member : devices_->Devices(entry.list)) {
      if (member == nullptr || !member->Channel().IsOpen()) continue;
      member->SetSynchronised(true);
      profiles::LightInfoRecord copy = record;
      copy.selectItem = *mode;
      // Each device takes the brightness on its own scale (a keyboard's 24 is a pad's 4).
      copy.light = devices::ScaleBrightness(record.light, kind, entry.kind);
      if (devices::LightingPanelLink* panel = member->GetLightingPanel()) {
        panel->ShowLightInfo(copy.Word1(), copy.Word2(), copy.Word3());
      }
      member->StoreLightRecord(copy);
      member->SaveProfile();
      member->RefreshLightOutput();
      // A device that refuses the record still follows the engine's frames; the next edit
      // of its lighting sends the whole record again.
      std::ignore = member->SendLightSettings();
    }
  }
  wake_.Set();
}

bool SyncLighting::AnySynchronised() const {
  for (DeviceList list :
       {DeviceList::Mice, DeviceList::Keyboards, DeviceList::MousePads, DeviceList::Headsets}) {
    for (devices::COrvaneUSBDevice* device : devices_->Devices(list)) {
      if (device != nullptr && device->IsSynchronised() && device->Channel().IsOpen()) return true;
    }
  }
  return false;
}

void SyncLighting::Run(platform::Event& exit) {
  platform::NameCurrentThread("vq-sync");
  engine_.Restart(NowMs());
  bool idle = true;
  uint32_t waitMs = kIdleCheckMs;
  for (;;) {
    platform::Event* events[] = {&exit, &wake_};
    if (platform::Event::WaitAny(events, waitMs) == 0) break;
    if (devices_ == nullptr || !AnySynchronised()) {
      idle = true;
      waitMs = kIdleCheckMs;
      continue;
    }
    const uint32_t now = NowMs();
    // Coming out of idle the steps start counting afresh instead of catching up the pause.
    if (idle) engine_.Restart(now);
    idle = false;
    SyncFrame frame;
    if (engine_.Loop(now, frame)) SendSyncFrame(*devices_, frame);
    waitMs = std::min(engine_.IdleMs(NowMs()), kIdleCheckMs);
  }
  platform::DebugOutput("同步灯光线程设定退出");
}

}  // namespace velmora::app
