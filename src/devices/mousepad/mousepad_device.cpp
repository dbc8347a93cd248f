/*
 * Sets up the mouse pad as a CPadLightDevice with a fixed family description: 15 LEDs, the pad's
 * light kind, key picture and wave, and no battery. It also hands over a fresh basic profile
 * document for the base to own.
 */
#include "devices/mousepad/mousepad_device.h"

#include <memory>

namespace velmora::devices {
namespace {

// With battery false, reading the status skips the battery report.
constexpr PadLightFamily kMousePadFamily{.identity = kMousePadIdentity,
                                         .kind = DeviceKind::MousePad,
                                         .ledCount = 15,
                                         .lightKind = profiles::kLightKindMousePad,
                                         .keyPicture = "mousepad_device_key_light",
                                         .wave = kMousePadWave,
                                         .battery = false};

}  // namespace

COrvaneMousePadDevice::COrvaneMousePadDevice()
    : CPadLightDevice(kMousePadFamily, std::make_unique<profiles::CBasicProfiledata>()) {}

COrvaneMousePadDevice::~COrvaneMousePadDevice() { StopWorkerThreads(); }

}  // namespace velmora::devices
