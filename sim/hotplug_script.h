// Scripted hot-plug: timed steps (plug, unplug, move between cable and receiver, link lost or
// regained, a battery charged, run on or set to a level) run against a simulated machine on
// whatever clock the caller keeps.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sim/product_catalog.h"
#include "sim/report_descriptors.h"

namespace velmora::sim {

class SimulatedMachine;

enum class HotplugAction {
  Plug,             // SimulatedMachine::Plug
  Unplug,           // SimulatedMachine::Unplug
  PlugMisdeclared,  // SimulatedMachine::PlugMisdeclared with the step's commandUsage
  MoveToReceiver,   // SimulatedMachine::MoveToReceiver
  MoveToCable,      // SimulatedMachine::MoveToCable
  LinkLost,         // SimulatedMachine::SetReceiverLinked(product, false)
  LinkRegained,     // SimulatedMachine::SetReceiverLinked(product, true)
  Charge,           // SimulatedMachine::SetCharging(product, true)
  Discharge,        // SimulatedMachine::SetCharging(product, false)
  BatteryLevel,     // the product's battery takes the step's percent
};

// One step: at atMs after the script's start, action on product.
struct HotplugStep {
  uint64_t atMs = 0;
  HotplugAction action = HotplugAction::Plug;
  ProductKind product = ProductKind::Keyboard;
  CollectionUsage commandUsage{};  // PlugMisdeclared only
  int percent = 0;                 // BatteryLevel only: 0-100
};

// A list of timed steps and how far it has run. The caller drives it with its own clock:
// a test with a manual clock, a benchmark or the demo with the real one. Steps run in the
// order of their times, steps of the same time in the order given. Used from one thread at a
// time; the machine it drives may be in use on others meanwhile.
class HotplugScript {
 public:
  // Step times count from startMs on the caller's clock.
  HotplugScript(SimulatedMachine& machine, std::vector<HotplugStep> steps, uint64_t startMs = 0);

  // Runs every step not run yet that is due at nowMs. False when one of them could not be
  // carried out (a move or link change of a product without receiver, a battery step for a
  // product without battery, a misdeclared plug of a plugged product); the steps after it
  // still run.
  [[nodiscard]] bool RunDue(uint64_t nowMs);
  // When the next step is due on the caller's clock; nullopt once every step has run.
  std::optional<uint64_t> NextDueMs() const;
  size_t StepsRun() const { return next_; }
  bool Done() const { return next_ == steps_.size(); }

 private:
  bool Run(const HotplugStep& step);

  SimulatedMachine& machine_;
  std::vector<HotplugStep> steps_;
  uint64_t startMs_;
  size_t next_ = 0;
};

// Runs a script on the real clock on a thread of its own, from its construction until every
// step has run or it is destroyed; the thread sleeps until the next step is due.
class HotplugScriptRunner {
 public:
  HotplugScriptRunner(SimulatedMachine& machine, std::vector<HotplugStep> steps);
  ~HotplugScriptRunner();
  HotplugScriptRunner(const HotplugScriptRunner&) = delete;
  HotplugScriptRunner& operator=(const HotplugScriptRunner&) = delete;

 private:
  void Run(std::vector<HotplugStep> steps);

  SimulatedMachine& machine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmora::sim
