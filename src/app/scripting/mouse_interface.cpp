// io.github.velmora.Q7Pro.Mouse: a mouse's DPI stages and report rate, read and changed through
// the same edits as its page's (stored, saved, sent, shown on the page).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "app/scripting/api_feature.h"
#include "devices/mouse/mouse_device.h"

namespace velmora::app {
namespace {

using devices::COrvaneMouseDevice;
using devices::kMouseStageCount;
using platform::BusProperties;
using platform::BusReply;
using platform::BusValue;

// Serves as the feature's appliesTo test. MouseProperties and MouseCall cast the device to
// COrvaneMouseDevice with static_cast, which is sound only for devices this dynamic_cast accepts.
bool IsMouse(const devices::COrvaneUSBDevice& device) {
  return dynamic_cast<const COrvaneMouseDevice*>(&device) != nullptr;
}

// Puts a single space between parts, with none leading or trailing. For example, {"on", "off",
// "on"} gives "on off on", and an empty list gives "".
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
  return text;
}

// Gives six uppercase hexadecimal digits with no '#' in front. The buffer of 8 holds the six
// digits and the terminator. For example, (255, 16, 0) gives "FF1000".
std::string Hex(uint8_t red, uint8_t green, uint8_t blue) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", red, green, blue);
  return text;
}

// The five stages as the page shows them; a stage the profile does not hold is off, at position
// 0 and black.
profiles::DPIStageRecord StageOf(const COrvaneMouseDevice& mouse, int n) {
  // Copies the whole stage list on every call. Only the upper end of n is checked, so callers pass
  // 0 to kMouseStageCount - 1.
  const std::vector<profiles::DPIStageRecord> stages = mouse.GetStageList();
  return static_cast<size_t>(n) < stages.size() ? stages[n] : profiles::DPIStageRecord{};
}

// Builds each per-stage property as one string of space-separated words in stage order. Word k of
// StageDpi, StageEnabled and StageColours therefore all describe stage k.
BusProperties MouseProperties(devices::COrvaneUSBDevice& device) {
  auto& mouse = static_cast<COrvaneMouseDevice&>(device);
  std::vector<std::string> dpis, enabled, colours, rates;
  for (int n = 0; n < kMouseStageCount; ++n) {
    const profiles::DPIStageRecord stage = StageOf(mouse, n);
    // dpiX holds a sensor position, not a DPI figure, so it goes through the sensor's mapping.
    // Only the X value is reported.
    dpis.push_back(std::to_string(devices::DpiForPosition(mouse.SensorInfo(), stage.dpiX)));
    enabled.push_back(stage.enabled != 0 ? "on" : "off");
    colours.push_back(Hex(stage.red, stage.green, stage.blue));
  }
  // Lists the rates in choice order, so word k of ReportRates is the rate that SetReportRate(k)
  // picks, and ReportRate is an index into it.
  for (const int hz : devices::kMouseReportRatesHz) rates.push_back(std::to_string(hz));
  // MinDpi is the figure for position 0 and MaxDpi the figure for the highest usable position,
  // both through the same sensor mapping as StageDpi.
  const int highest = devices::UsableHighestPosition(mouse.SensorInfo());
  return {
      {"ActiveStage", static_cast<uint32_t>(mouse.GetActiveStage())},
      {"StageDpi", Joined(dpis)},
      {"StageEnabled", Joined(enabled)},
      {"StageColours", Joined(colours)},
      {"MinDpi", static_cast<uint32_t>(devices::DpiForPosition(mouse.SensorInfo(), 0))},
      {"MaxDpi", static_cast<uint32_t>(devices::DpiForPosition(mouse.SensorInfo(), highest))},
      {"ReportRate", static_cast<uint32_t>(mouse.GetReportRate())},
      {"ReportRateHz", static_cast<uint32_t>(devices::kMouseReportRatesHz[mouse.GetReportRate()])},
      {"ReportRates", Joined(rates)},
  };
}

// Marks a fault in the caller's arguments, as opposed to kDeviceUnreachableError for a device that
// did not answer.
BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// Looks only at the mouse's last send. The handlers have already stored the change, so a failed
// send does not undo it, as the error text tells the caller.
BusReply Reached(const COrvaneMouseDevice& mouse) {
  if (!transport::Succeeded(mouse.LastSendResult()))
    return BusReply::Error(kDeviceUnreachableError,
                           "the mouse did not take it (kept in its profile for the next write)");
  return {};
}

// What SetStage asks for, checked whole before anything changes.
struct StageChange {
  // Holds the sensor position converted from the requested DPI, not the DPI figure itself, because
  // the stage handlers take positions.
  std::optional<int> position;
  std::optional<bool> enabled;
  // Holds the colour packed as 0xRRGGBB, as RgbOf returns it.
  std::optional<uint32_t> colour;
  // Is false both when "activate" is absent and when it is given as false, so "activate": false
  // does nothing.
  bool activate = false;
};

// SetStage(u stage, a{sv} changes): "dpi" (u, a figure the sensor takes), "enabled" (b),
// "colour" (s "RRGGBB"), "activate" (b).
BusReply SetStage(const ApiCall& api, COrvaneMouseDevice& mouse) {
  // A missing argument 0, or one that WholeNumberOf cannot read, becomes nullopt and falls into
  // the range error below.
  const std::optional<uint32_t> stage =
      api.call.args.empty() ? std::nullopt : WholeNumberOf(api.call.args[0]);
  // With five stages, stage 5 is refused with "stage: 0 to 4".
  if (!stage || *stage >= static_cast<uint32_t>(kMouseStageCount))
    return Invalid("stage: 0 to " + std::to_string(kMouseStageCount - 1));
  const int n = static_cast<int>(*stage);
  // An empty change dictionary is refused rather than answered with success.
  if (api.call.options.empty()) return Invalid("no change given");
  StageChange change;
  // Every entry is parsed into change before any handler runs, so one bad entry returns an error
  // and leaves the mouse untouched.
  for (const auto& [name, value] : api.call.options) {
    if (name == "dpi") {
      const std::optional<uint32_t> dpi = WholeNumberOf(value);
      if (!dpi) return Invalid("dpi: a whole number");
      // The clamp keeps the cast to int from wrapping. For example, 4294967295 becomes 2147483647,
      // which the exactness check below then refuses.
      const int wanted = static_cast<int>(std::min<uint32_t>(*dpi, INT32_MAX));
      const std::vector<int> nearest = devices::NearestDpis(mouse.SensorInfo(), wanted);
      // Accepts only when NearestDpis returns exactly one figure and it equals the request,
      // meaning the sensor can take that DPI exactly. Otherwise the error lists the candidates;
      // nearest {1550, 1650} gives "... the nearest it can take: 1550 or 1650".
      if (nearest.size() != 1 || nearest.front() != wanted) {
        std::string figures;
        for (const int figure : nearest)
          figures += (figures.empty() ? "" : " or ") + std::to_string(figure);
        return Invalid("dpi: the mouse cannot take " + std::to_string(wanted) +
                       " DPI; the nearest it can take: " + figures);
      }
      change.position = devices::PositionForDpi(mouse.SensorInfo(), wanted);
    } else if (name == "enabled" || name == "activate") {
      // Both keys need a real boolean. An integer such as 1 is refused.
      const auto* on = std::get_if<bool>(&value);
      if (on == nullptr) return Invalid(name + ": true or false");
      if (name == "enabled") change.enabled = *on;
      if (name == "activate") change.activate = *on;
    } else if (name == "colour") {
      const std::optional<uint32_t> rgb = RgbOf(value);
      if (!rgb) return Invalid("colour: RRGGBB in hexadecimal");
      change.colour = *rgb;
    } else {
      return Invalid("unknown change: " + name);
    }
  }
  // Uses the requested state if one was given, otherwise the stage's current state. So "enabled":
  // true together with "activate": true on an off stage is allowed.
  const bool enabledAfter = change.enabled.value_or(mouse.IsStageEnabled(n));
  if (change.activate && !enabledAfter) return Invalid("activate: the stage is switched off");
  // Comparing the optional with false is true only when "enabled" was given as false, not when it
  // is absent.
  if (change.enabled == false) {
    int others = 0;
    // Counts the enabled stages other than n; each bool adds 0 or 1.
    for (int k = 0; k < kMouseStageCount; ++k) others += k != n && mouse.IsStageEnabled(k);
    // The active stage cannot be switched off even when other stages are on. The last-stage check
    // below covers a non-active stage.
    if (n == mouse.GetActiveStage())
      return Invalid("enabled: the active stage cannot be switched off");
    if (others == 0) return Invalid("enabled: the last enabled stage cannot be switched off");
  }
  // As the page's edits, each stored, saved and sent.
  if (change.enabled == true) std::ignore = mouse.OnStageEnabledChanged(n, true);
  // Switching on runs first and switching off runs last, with activation just before it.
  // OnStageSelected therefore only ever picks a stage that is already on. Each handler's own
  // result is dropped; only the final send state is reported.
  if (change.position) std::ignore = mouse.OnStagePositionChanged(n, *change.position);
  if (change.colour) {
    // Unpacks bits 16-23 as red, 8-15 as green and 0-7 as blue; the uint8_t casts drop the higher
    // bits. For example, 0x12AB34 gives 0x12, 0xAB, 0x34.
    std::ignore = mouse.OnStageColourChosen(n, static_cast<uint8_t>(*change.colour >> 16),
                                            static_cast<uint8_t>(*change.colour >> 8),
                                            static_cast<uint8_t>(*change.colour));
  }
  if (change.activate) std::ignore = mouse.OnStageSelected(n);
  if (change.enabled == false) std::ignore = mouse.OnStageEnabledChanged(n, false);
  // Reports on the send of whichever handler ran last.
  return Reached(mouse);
}

// SetReportRate(u choice): 0 to 4, as the page's "polling_rate_option_" N.
BusReply SetReportRate(const ApiCall& api, COrvaneMouseDevice& mouse) {
  // A missing or unreadable argument becomes nullopt, the same as in SetStage.
  const std::optional<uint32_t> choice =
      api.call.args.empty() ? std::nullopt : WholeNumberOf(api.call.args[0]);
  // With five rates this accepts 0 to 4, and 5 is refused with "choice: 0 to 4".
  if (!choice || *choice >= static_cast<uint32_t>(devices::kMouseReportRateCount))
    return Invalid("choice: 0 to " + std::to_string(devices::kMouseReportRateCount - 1));
  // The choice is an index into kMouseReportRatesHz, not a rate in Hz.
  std::ignore = mouse.OnReportRateChosen(static_cast<int>(*choice));
  return Reached(mouse);
}

// Dispatches on the method name; any other name gets an invalid-argument reply. The static_cast
// relies on IsMouse having accepted the device.
BusReply MouseCall(const ApiCall& api) {
  auto& mouse = static_cast<COrvaneMouseDevice&>(*api.device);
  if (api.call.method == "SetStage") return SetStage(api, mouse);
  if (api.call.method == "SetReportRate") return SetReportRate(api, mouse);
  return Invalid("no such method: " + api.call.method);
}

}  // namespace

// The extern declaration gives the namespace-scope const object external linkage, so other files
// can refer to it by name.
extern const ApiFeature kMouseFeature;
// onManager is false: the interface is per device, with properties read from each mouse and only
// devices passing IsMouse included.
const ApiFeature kMouseFeature = {.interface = "io.github.velmora.Q7Pro.Mouse",
                                  .onManager = false,
                                  .properties = &MouseProperties,
                                  .managerProperties = nullptr,
                                  .call = &MouseCall,
                                  .appliesTo = &IsMouse};

}  // namespace velmora::app
