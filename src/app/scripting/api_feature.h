// One interface of the device API: its name, the properties it shows for a device and what its
// methods do. Each feature of the program adds its interface in a source file of its own and
// one row of the table in api_features.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bus_objects.h"

namespace velmora::devices {
class COrvaneUSBDevice;
}  // namespace velmora::devices

namespace velmora::app {

class CMainWnd;
class SyncLighting;

// The errors of the device API (io.github.velmora.Q7Pro.Devices.xml).
inline constexpr char kNoSuchDeviceError[] = "io.github.velmora.Q7Pro.Error.NoSuchDevice";
inline constexpr char kInvalidArgumentError[] = "io.github.velmora.Q7Pro.Error.InvalidArgument";
inline constexpr char kDeviceUnreachableError[] = "io.github.velmora.Q7Pro.Error.DeviceUnreachable";

// The interface of a device's profiles; its ProfileChanged signal is sent by DeviceApi.
inline constexpr char kProfilesInterface[] = "io.github.velmora.Q7Pro.Profiles";

// A method call as a feature sees it, on the UI thread: the device the object stands for
// (null for a call on the manager object).
struct ApiCall {
  const platform::BusCall& call;
  devices::COrvaneUSBDevice* device;
  CMainWnd* window;    // null before the window is created
  SyncLighting* sync;  // null in a window without synchronised lighting
};

// Runs work on the UI thread with the window (null before it is created, or while the program
// closes) and returns once it ran.
using OnUiThread = std::function<void(const std::function<void(CMainWnd* window)>& work)>;

struct ApiFeature {
  const char* interface;
  // Whether the interface is the manager object's rather than each device's.
  bool onManager;
  // The interface's properties for a device; null for an interface without any.
  platform::BusProperties (*properties)(devices::COrvaneUSBDevice& device) = nullptr;
  // The properties of a manager interface, read from the window; null for none.
  platform::BusProperties (*managerProperties)(CMainWnd& window) = nullptr;
  // Runs a method of the interface; null for an interface without methods.
  platform::BusReply (*call)(const ApiCall& call) = nullptr;
  // Whether a device has the interface (a family's own interface); null: every device.
  bool (*appliesTo)(const devices::COrvaneUSBDevice& device) = nullptr;
  bool AppliesTo(const devices::COrvaneUSBDevice& device) const {
    return appliesTo == nullptr || appliesTo(device);
  }
  // Instead of call: a method that runs on the bus thread (one that waits for the network),
  // reaching the UI thread only through onUi; the window stays responsive meanwhile.
  platform::BusReply (*callOffUi)(const platform::BusCall& call, const OnUiThread& onUi) = nullptr;
};

// Argument checks the features share: a whole number (u, or i that is not negative), and a
// colour "RRGGBB" (or "#RRGGBB") in hexadecimal as 0xRRGGBB; nullopt for anything else.
std::optional<uint32_t> WholeNumberOf(const platform::BusValue& value);
std::optional<uint32_t> RgbOf(const platform::BusValue& value);

// The family name a device goes by in the API and in velmora-ctl: "keyboard", "mouse", "pad"
// or "headset".
std::string_view DeviceFamilyName(const devices::COrvaneUSBDevice& device);

// The save-keys flow of the key panel's "key_butt_prosave" for a call: the macros the keys use
// and the key map written to the device; an error reply says what was not written.
platform::BusReply WriteKeysReply(devices::COrvaneUSBDevice& device);

// Every interface of the device API, in the order the description lists them.
std::span<const ApiFeature* const> ApiFeatures();

}  // namespace velmora::app
