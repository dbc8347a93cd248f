/*
 * Connects the program's list of shown devices to a bus object tree. The constructor builds the
 * tree with the manager's interfaces and routes every method call to Handle. EntryShown and
 * EntryHidden add and remove one child object per device, named by its family and a counter for
 * that family. Handle runs on the bus thread and reaches the UI thread only through the loop's
 * Send. It either passes a feature's callOffUi a way to run work there, or runs HandleOnUi there.
 * Properties are read again after each UI-side call and before each read, so answers match what
 * the panels changed. SetLoop must come before calls can succeed, and SetWindow is needed before
 * the manager's methods and properties work.
 */
#include "app/scripting/device_api.h"

#include <vector>

#include "app/scripting/api_feature.h"
#include "device_api_xml.h"
#include "devices/usb_device.h"
#include "toolkit/core/message_loop.h"

namespace velmora::app {
namespace {

// The interfaces flagged onManager, given to the tree when it is created for the manager object.
std::vector<std::string> ManagerInterfaces() {
  std::vector<std::string> names;
  for (const ApiFeature* feature : ApiFeatures())
    if (feature->onManager) names.emplace_back(feature->interface);
  return names;
}

// A linear search by interface name; it returns null for an unknown name, which HandleOnUi answers
// with InvalidArgument.
const ApiFeature* FeatureOf(const std::string& interface) {
  for (const ApiFeature* feature : ApiFeatures())
    if (interface == feature->interface) return feature;
  return nullptr;
}

}  // namespace

DeviceApi::DeviceApi()
    : tree_(platform::BusObjectTree::Create(
          kDeviceApiXml, kDeviceApiPath, ManagerInterfaces(), kDeviceApiFolder,
          [this](const platform::BusCall& call) { return Handle(call); })) {
  // What the panels changed since is read before an answer goes out.
  if (tree_ != nullptr)
    tree_->SetBeforeRead([this] {
      // The hook may run off the UI thread, so RefreshAll goes through the loop and touches names_
      // and the devices only on the UI thread.
      if (loop_ != nullptr) loop_->Send([this] { RefreshAll(); });
    });
}

DeviceApi::~DeviceApi() = default;

void DeviceApi::EntryShown(devices::COrvaneUSBDevice& device) {
  // A device shown again keeps its object and name. Without a tree no object is ever made, so
  // names_ stays empty and the other methods find nothing.
  if (tree_ == nullptr || names_.count(&device) != 0) return;
  const std::string family(DeviceFamilyName(device));
  // The per-family counter never goes down, so names are not reused: after keyboard_1 is hidden,
  // the next keyboard becomes keyboard_2.
  const std::string name = family + "_" + std::to_string(++lastNumbers_[family]);
  names_[&device] = name;
  platform::BusInterfaces interfaces;
  for (const ApiFeature* feature : ApiFeatures()) {
    // Manager interfaces and interfaces the device lacks are skipped. An interface without
    // properties is still listed, with an empty property set.
    if (feature->onManager || !feature->AppliesTo(device)) continue;
    interfaces[feature->interface] =
        feature->properties != nullptr ? feature->properties(device) : platform::BusProperties{};
  }
  tree_->Add(name, std::move(interfaces));
}

void DeviceApi::EntryHidden(devices::COrvaneUSBDevice& device) {
  const auto found = names_.find(&device);
  if (found == names_.end()) return;
  // tree_ is set here, because names_ only gains entries when a tree exists.
  tree_->Remove(found->second);
  names_.erase(found);
}

void DeviceApi::DevicesForgotten() {
  // Every object is removed, but lastNumbers_ is kept, so devices shown later continue the
  // numbering.
  for (const auto& [device, name] : names_) tree_->Remove(name);
  names_.clear();
}

void DeviceApi::Refresh(devices::COrvaneUSBDevice& device) {
  const auto found = names_.find(&device);
  if (found == names_.end()) return;
  for (const ApiFeature* feature : ApiFeatures())
    if (!feature->onManager && feature->properties != nullptr && feature->AppliesTo(device))
      tree_->Update(found->second, feature->interface, feature->properties(device));
}

void DeviceApi::RefreshAll() {
  for (const auto& [device, name] : names_) Refresh(*device);
  // Manager properties are read from the window, so before SetWindow, or after SetWindow(nullptr),
  // only the device objects are read again.
  if (tree_ == nullptr || window_ == nullptr) return;
  for (const ApiFeature* feature : ApiFeatures())
    if (feature->onManager && feature->managerProperties != nullptr)
      tree_->Update(std::string(), feature->interface, feature->managerProperties(*window_));
}

void DeviceApi::SetWindow(CMainWnd* window, SyncLighting* sync) {
  window_ = window;
  sync_ = sync;
  // Read at once so the manager's properties follow the new window, or stop updating when it is
  // null.
  RefreshAll();
}

void DeviceApi::ProfileSwitched(devices::COrvaneUSBDevice& device, const std::string& name) {
  const auto found = names_.find(&device);
  if (found == names_.end()) return;
  Refresh(device);
  // Refresh comes first, so ActiveProfile already shows the new profile when the signal goes out.
  tree_->Signal(found->second, kProfilesInterface, "ProfileChanged", {name});
}

std::string DeviceApi::PathOf(const devices::COrvaneUSBDevice& device) const {
  // The map is keyed by non-const pointers; the cast only serves the lookup, and find changes
  // nothing.
  const auto found = names_.find(const_cast<devices::COrvaneUSBDevice*>(&device));
  return found == names_.end() ? std::string() : tree_->ChildPath(found->second);
}

platform::BusReply DeviceApi::Handle(const platform::BusCall& call) {
  // A feature with callOffUi keeps the bus thread for its own waiting and is not run through
  // HandleOnUi.
  if (const ApiFeature* feature = FeatureOf(call.interface);
      feature != nullptr && feature->callOffUi != nullptr) {
    return feature->callOffUi(call, [this](const std::function<void(CMainWnd*)>& work) {
      // ran stays false when there is no loop or Send did not run the work. The work then gets a
      // null window, so it can still answer.
      bool ran = false;
      if (loop_ != nullptr)
        loop_->Send([&] {
          ran = true;
          work(window_);
        });
      if (!ran) work(nullptr);  // the loop has ended: the program is closing
    });
  }
  // This is the answer when there is no loop; Send replaces it with HandleOnUi's reply, which is
  // read as soon as Send returns.
  platform::BusReply reply =
      platform::BusReply::Error(kDeviceUnreachableError, "the program is closing");
  if (loop_ != nullptr) loop_->Send([&] { reply = HandleOnUi(call); });
  return reply;
}

platform::BusReply DeviceApi::HandleOnUi(const platform::BusCall& call) {
  const ApiFeature* feature = FeatureOf(call.interface);
  if (feature == nullptr || feature->call == nullptr)
    return platform::BusReply::Error(kInvalidArgumentError, "no such method: " + call.method);
  devices::COrvaneUSBDevice* device = nullptr;
  if (!feature->onManager) {
    for (const auto& [candidate, name] : names_)
      if (tree_->ChildPath(name) == call.path) device = candidate;
    if (device == nullptr)
      return platform::BusReply::Error(kNoSuchDeviceError, call.path + " has gone");
    if (!feature->AppliesTo(*device))
      return platform::BusReply::Error(kInvalidArgumentError,
                                       call.path + " has no interface " + call.interface);
  }
  // Manager methods work on the window's switches, so they are refused until SetWindow has given
  // one.
  if (feature->onManager && window_ == nullptr)
    return platform::BusReply::Error(kDeviceUnreachableError, "the program is starting");
  platform::BusReply reply =
      feature->call({.call = call, .device = device, .window = window_, .sync = sync_});
  RefreshAll();  // a manager's switch may change every device
  return reply;
}

}  // namespace velmora::app
