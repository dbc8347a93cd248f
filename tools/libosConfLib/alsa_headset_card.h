// The headset's ALSA card: found by the USB vendor and product id the kernel's USB audio driver
// writes to /proc/asound/cardN/usbid, its playback side listed as the render endpoint and its
// capture side as the capture endpoint, its mixer driven through alsa-lib.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "endpoint_set.h"

namespace velmora::osconf {

inline constexpr uint16_t kHeadsetVendorId = 0x0C76;
inline constexpr uint16_t kHeadsetProductId = 0x1630;

// The number of the first card under asoundRoot (normally "/proc/asound") whose usbid file
// names vendor:product; nullopt when none does.
std::optional<int> FindUsbCard(const std::string& asoundRoot, uint16_t vendor, uint16_t product);

// The endpoints of card `card` with its mixer; an empty set when the mixer cannot be opened.
EndpointSet OpenAlsaEndpointSet(int card);

}  // namespace velmora::osconf
