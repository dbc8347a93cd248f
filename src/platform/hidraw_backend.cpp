#include "platform/hidraw_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/hidraw_connection.h"
#include "platform/hidraw_hotplug.h"
#include "platform/paths.h"

namespace velmora::platform {

namespace {

HidrawNodeFiles NodeFilesOf(const std::string& sysfsRoot) {
  return sysfsRoot == kLiveSysfsRoot ? HidrawNodeFiles::Present : HidrawNodeFiles::Absent;
}

}  // namespace

HidrawBackend::HidrawBackend()
    : sysfsRoot_(ProcessSysfsRoot()), devRoot_("/dev"), nodeFiles_(NodeFilesOf(sysfsRoot_)) {}

HidrawBackend::HidrawBackend(std::string sysfsRoot, std::string devRoot, HidrawNodeFiles nodeFiles)
    : sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot)), nodeFiles_(nodeFiles) {}

std::unique_ptr<HidChangeWatch> HidrawBackend::WatchChanges(Event& changed) {
  if (sysfsRoot_ != kLiveSysfsRoot || nodeFiles_ != HidrawNodeFiles::Present) return nullptr;
  return HidrawHotplugMonitor::Start(changed);
}

std::shared_ptr<const HidrawBackend::Node> HidrawBackend::LoadNode(const std::string& name) {
  // The stamp is read before the content: a change made in between shows as a changed stamp
  // on the next pass and is read then.
  HidrawNodeStamp stamp;
  if (!ReadHidrawNodeStamp(sysfsRoot_, name, stamp)) {
    std::lock_guard lock(mutex_);
    nodes_.erase(name);
    return nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    const auto cached = nodes_.find(name);
    if (cached != nodes_.end() && cached->second->stamp == stamp) return cached->second;
  }
  auto node = std::make_shared<Node>();
  node->stamp = std::move(stamp);
  if (!ReadHidrawNode(sysfsRoot_, name, node->info)) return nullptr;  // vanished meanwhile
  node->devicePath = JoinPath(devRoot_, name);
  node->interfaces = SplitHidInterfaces(node->devicePath, node->info.attributes,
                                        node->info.interfaceNumber, node->info.descriptor);
  std::lock_guard lock(mutex_);
  nodes_[name] = node;
  return node;
}

void HidrawBackend::Remember(const Node& node) {
  std::lock_guard lock(mutex_);
  collectionCounts_[node.devicePath] = node.interfaces.size();
}

bool HidrawBackend::EnumeratePaths(std::vector<std::string>& paths) {
  paths.clear();
  std::vector<std::string> names;
  if (!ListHidrawNodes(sysfsRoot_, names)) return false;
  for (const std::string& name : names) {
    const std::shared_ptr<const Node> node = LoadNode(name);
    if (!node) continue;  // vanished while listing
    Remember(*node);
    for (const HidInterfaceInfo& info : node->interfaces) paths.push_back(info.path);
  }
  // Nodes gone from the listing are forgotten, so the cache holds only the machine's nodes.
  std::lock_guard lock(mutex_);
  std::erase_if(nodes_, [&](const auto& entry) {
    return std::find(names.begin(), names.end(), entry.first) == names.end();
  });
  return true;
}

const HidInterfaceInfo* HidrawBackend::Resolve(const std::string& path,
                                               std::shared_ptr<const Node>& node) {
  std::string nodePath, identity;
  if (!SplitHidInterfacePath(path, nodePath, identity)) return nullptr;
  const size_t slash = nodePath.rfind('/');
  const std::string name = slash == std::string::npos ? nodePath : nodePath.substr(slash + 1);
  node = LoadNode(name);
  if (!node || node->devicePath != nodePath) return nullptr;
  for (const HidInterfaceInfo& info : node->interfaces) {
    if (info.path == path) return &info;
  }
  return nullptr;
}

std::shared_ptr<HidConnection> HidrawBackend::Open(const std::string& path,
                                                   const HidOpenFlags& flags) {
  std::shared_ptr<const Node> node;
  const HidInterfaceInfo* info = Resolve(path, node);
  if (info == nullptr) return nullptr;
  int mode = O_PATH;  // neither read nor write: a handle without access, as Windows allows
  if (flags.read && flags.write) {
    mode = O_RDWR;
  } else if (flags.read) {
    mode = O_RDONLY;
  } else if (flags.write) {
    mode = O_WRONLY;
  }
  std::string file = node->devicePath;
  if (nodeFiles_ == HidrawNodeFiles::Absent) {
    if (mode != O_PATH) return nullptr;  // nothing to read or write without a device
    file = JoinPath(sysfsRoot_, "class/hidraw/" + node->info.name);
  }
  const int fd = open(file.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  Remember(*node);
  auto connection = std::make_shared<HidrawConnection>(fd, node->info.attributes, info->preparsed,
                                                       HidNodeUsesReportIds(node->interfaces));
  if (!connection->Valid()) return nullptr;
  return connection;
}

bool HidrawBackend::Exists(const std::string& path) {
  std::shared_ptr<const Node> node;
  if (Resolve(path, node) == nullptr) return false;
  struct stat status {};
  if (nodeFiles_ == HidrawNodeFiles::Present && stat(node->devicePath.c_str(), &status) != 0)
    return false;
  // A different device on the same node number may split into a different number of
  // collections while keeping this path's text: that is not the interface seen before.
  std::lock_guard lock(mutex_);
  const auto seen = collectionCounts_.find(node->devicePath);
  return seen == collectionCounts_.end() || seen->second == node->interfaces.size();
}

}  // namespace velmora::platform
