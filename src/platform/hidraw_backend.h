#pragma once

// Real HID devices through Linux hidraw: interfaces listed from sysfs, one per top-level
// collection of each node, opened on /dev/hidrawN.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/hid_backend.h"
#include "platform/hid_interfaces.h"
#include "platform/hidraw_sysfs.h"

namespace velmora::platform {

// Whether the device nodes of a sysfs tree exist as files.
enum class HidrawNodeFiles {
  // Under the device root: the live system, or a test's stand-ins.
  Present,
  // Nowhere: a recorded or fixture tree. Its sysfs entry stands for a node: the node exists
  // while the entry does, opens without access only (attributes and capabilities, no
  // transfers), and its paths still name <devRoot>/hidrawN.
  Absent,
};

class HidrawBackend : public HidBackend {
 public:
  // The process's backend: the tree of ProcessSysfsRoot() (see hidraw_sysfs.h) with its nodes
  // under /dev; any tree other than the live /sys is taken as one without node files, so a
  // recording never reaches the machine's own devices.
  HidrawBackend();
  // Both roots are configurable so tests can point them at a fixture tree.
  HidrawBackend(std::string sysfsRoot, std::string devRoot,
                HidrawNodeFiles nodeFiles = HidrawNodeFiles::Present);

  // A pass over nodes that did not change since the last one reads one link and two stats
  // per node: what was read and parsed of a node is kept while its sysfs stamp stays equal.
  bool EnumeratePaths(std::vector<std::string>& paths) override;
  std::shared_ptr<HidConnection> Open(const std::string& path, const HidOpenFlags& flags) override;
  bool Exists(const std::string& path) override;
  // The kernel's hidraw announcements on the live system; null for any other tree.
  std::unique_ptr<HidChangeWatch> WatchChanges(Event& changed) override;

 private:
  struct Node {
    HidrawNodeStamp stamp;
    HidrawNodeInfo info;
    std::string devicePath;  // <devRoot>/hidrawN
    std::vector<HidInterfaceInfo> interfaces;
  };
  // The node as sysfs shows it now, from the cache while its stamp is unchanged; null when the
  // node is not present.
  std::shared_ptr<const Node> LoadNode(const std::string& name);
  // The interface an interface path names, as the system shows it now; null when none.
  const HidInterfaceInfo* Resolve(const std::string& path, std::shared_ptr<const Node>& node);
  void Remember(const Node& node);

  const std::string sysfsRoot_;
  const std::string devRoot_;
  const HidrawNodeFiles nodeFiles_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Node>> nodes_;  // by node name, last read
  std::map<std::string, size_t> collectionCounts_;            // node path -> interfaces seen last
};

}  // namespace velmora::platform
