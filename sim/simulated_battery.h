// The battery of a simulated wireless device: it drains slowly while the device runs on it and
// charges while the device is on its cable or a charger.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace velmora::sim {

// A battery level in percent that follows a millisecond clock: on battery it loses one percent
// every drainMsPerPercent, charging it gains one every chargeMsPerPercent up to 100. The
// level is worked out when it is asked for. Thread-safe.
class SimulatedBattery {
 public:
  using Clock = std::function<uint64_t()>;
  // The demo's pace: a percent every minute on battery, every five seconds when charging.
  static constexpr uint32_t kDrainMsPerPercent = 60'000;
  static constexpr uint32_t kChargeMsPerPercent = 5'000;

  SimulatedBattery(int percent, Clock clock, uint32_t drainMsPerPercent = kDrainMsPerPercent,
                   uint32_t chargeMsPerPercent = kChargeMsPerPercent);

  int Percent();
  // The status block's charge state: 1 charging, 0 on cable power once full, 2 on battery.
  uint8_t ChargeState();
  bool Charging();
  void SetCharging(bool charging);
  void SetPercent(int percent);

 private:
  void Advance();

  std::mutex mutex_;
  Clock clock_;
  uint32_t drainMs_;
  uint32_t chargeMs_;
  int percent_;
  // Time not yet turned into a percent at the current pace.
  uint64_t carriedMs_ = 0;
  uint64_t lastMs_;
  bool charging_ = false;
};

}  // namespace velmora::sim
