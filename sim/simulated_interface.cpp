/*
 * Holds a fixed identity, descriptor and collection list for the virtual bus, and sends both kinds
 * of output report to the one handler, which tells them apart only by the controlPipe flag.
 */
#include "sim/simulated_interface.h"

namespace velmora::sim {

SimulatedInterface::SimulatedInterface(platform::HidAttributes attributes, uint8_t interfaceNumber,
                                       std::vector<uint8_t> descriptor,
                                       std::vector<platform::VirtualCollection> collections,
                                       Handler handler)
    : attributes_(attributes),
      interfaceNumber_(interfaceNumber),
      descriptor_(std::move(descriptor)),
      collections_(std::move(collections)),
      handler_(std::move(handler)) {}

platform::VirtualWriteResult SimulatedInterface::OnOutputReport(std::span<const uint8_t> report) {
  return handler_(report, false);
}

platform::VirtualWriteResult SimulatedInterface::OnSetOutputReport(
    std::span<const uint8_t> report) {
  return handler_(report, true);
}

}  // namespace velmora::sim
