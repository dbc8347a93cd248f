// velmora-hidinfo: shows the HID interfaces as VELMORA Q7 PRO sees them, so that a user
// whose device is not found can tell whether it is missing, unreadable or not recognised.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hidinfo/descriptor_report.h"
#include "hidinfo/interface_listing.h"
#include "platform/hidraw_backend.h"
#include "platform/hidraw_recorder.h"
#include "sim/simulated_machine.h"

namespace {

// Exit codes: 0 on success, 1 when listing or recording fails, 2 for bad usage or for unreadable
// or invalid input.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsageOrInput = 2;

void PrintUsage(FILE* to) {
  std::fputs(
      "usage: velmora-hidinfo [--simulate] [--sysfs-root DIR]\n"
      "       velmora-hidinfo [--sysfs-root DIR] --record DIR\n"
      "       velmora-hidinfo --descriptor FILE\n"
      "Lists the HID interfaces (path, vendor, product, interface, collection, usage page,\n"
      "usage, report lengths, matching supported-interface row). --simulate adds the\n"
      "simulated products. --descriptor decodes a raw binary report descriptor.\n"
      "--record saves what the program reads of the HID devices (the hidraw entries of /sys\n"
      "and their device folders) into the new or empty folder DIR, for a bug report.\n"
      "--sysfs-root lists (or records) the sysfs tree in DIR instead of /sys, such as a\n"
      "recording; no device node of the machine is opened then.\n",
      to);
}

// Reads a whole file without exceptions (a folder or a read error gives false and errno).
bool ReadWholeFile(const char* file, std::vector<uint8_t>& bytes) {
  FILE* in = std::fopen(file, "rb");
  if (!in) return false;
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // ferror is checked after the loop because a zero return from fread means either end of file or
  // an error.
  const bool failed = std::ferror(in) != 0;
  // errno is saved before fclose and restored after it, so the caller's strerror reports the read
  // error rather than anything fclose sets.
  const int error = errno;
  std::fclose(in);
  errno = error;
  return !failed;
}

int DecodeDescriptorFile(const char* file) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(file, bytes)) {
    std::fprintf(stderr, "velmora-hidinfo: cannot read %s: %s\n", file, std::strerror(errno));
    return kExitUsageOrInput;
  }
  std::string text;
  // Empty text is rejected like a parse failure; this covers a descriptor that parses but yields
  // no collection, such as an empty file.
  if (!velmora::hidinfo::DescribeDescriptor(bytes, text) || text.empty()) {
    std::fprintf(stderr, "velmora-hidinfo: %s is not a valid HID report descriptor\n", file);
    return kExitUsageOrInput;
  }
  std::fputs(text.c_str(), stdout);
  return kExitOk;
}

// Prints one backend's interfaces; returns how many match a supported row, -1 when the
// listing failed. nodeFiles: the backend opens device nodes (the access hint applies).
int PrintInterfaces(velmora::platform::HidBackend& backend, const char* source, bool nodeFiles) {
  std::vector<velmora::hidinfo::InterfaceInfo> interfaces;
  if (!velmora::hidinfo::ListInterfaces(backend, interfaces)) {
    std::fprintf(stderr, "velmora-hidinfo: cannot list the %s HID interfaces\n", source);
    return -1;
  }
  int supported = 0;
  for (const auto& info : interfaces) {
    std::printf("%s\n", velmora::hidinfo::FormatInterface(info).c_str());
    if (info.supportedRow >= 0) ++supported;
  }
  // A summary such as "# system: 5 interfaces, 1 supported", marked with '#' like the hint below.
  std::printf("# %s: %zu interfaces, %d supported\n", source, interfaces.size(), supported);
  // The udev hint only applies when device nodes were really opened, so callers pass false for a
  // recorded tree.
  if (nodeFiles && velmora::hidinfo::SupportedInterfaceDenied(interfaces)) {
    std::printf(
        "# a supported device cannot be opened for reading and writing: install the udev rule\n"
        "# 70-velmora-q7-pro.rules (make install does), then unplug and replug the device\n");
  }
  return supported;
}

struct Options {
  bool simulate = false;
  const char* sysfsRoot = nullptr;  // --sysfs-root: a tree without device nodes
  const char* record = nullptr;     // --record: the folder to record into
};

int ListAll(const Options& options) {
  using velmora::platform::HidrawBackend;
  using velmora::platform::HidrawNodeFiles;
  bool listed = false;
  if (options.sysfsRoot != nullptr) {
    // A recorded tree has no device nodes, so the backend is told they are absent and the access
    // hint stays off.
    HidrawBackend tree(options.sysfsRoot, "/dev", HidrawNodeFiles::Absent);
    listed = PrintInterfaces(tree, "sysfs tree", false) >= 0;
  } else {
    // The access hint applies only when the process reads the live sysfs root.
    const bool live = velmora::platform::ProcessSysfsRoot() == velmora::platform::kLiveSysfsRoot;
    listed = PrintInterfaces(velmora::platform::ActiveHidBackend(), "system", live) >= 0;
  }
  // Without --simulate the exit status reflects the system or tree listing. With it, the status
  // comes only from the simulated listing, though a failed first listing has already printed its
  // error.
  if (!options.simulate) return listed ? kExitOk : kExitFailure;
  velmora::sim::SimulatedMachine machine;
  // Every simulated product is plugged in before listing, so each appears on the simulated bus.
  machine.PlugAll();
  return PrintInterfaces(*machine.Bus(), "simulated", true) >= 0 ? kExitOk : kExitFailure;
}

int Record(const Options& options) {
  // Records the --sysfs-root tree when one was given, else the process's own sysfs root.
  const std::string root =
      options.sysfsRoot ? options.sysfsRoot : velmora::platform::ProcessSysfsRoot();
  velmora::platform::HidrawRecording recording;
  if (!velmora::platform::RecordHidrawTree(root, options.record, recording)) {
    std::fprintf(stderr, "velmora-hidinfo: cannot record: %s\n", recording.error.c_str());
    return kExitFailure;
  }
  std::printf("recorded %zu hidraw nodes of %s into %s\n", recording.nodes, root.c_str(),
              options.record);
  // skipped counts the nodes the recorder left out; it is reported as a comment line and does not
  // change the exit code.
  if (recording.skipped > 0) {
    std::printf("# %zu nodes left out: gone while recording, or leading out of %s\n",
                recording.skipped, root.c_str());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last falls through to the usage error.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--simulate") == 0) {
      options.simulate = true;
    } else if (std::strcmp(argv[i], "--sysfs-root") == 0 && hasValue) {
      options.sysfsRoot = argv[++i];
    } else if (std::strcmp(argv[i], "--record") == 0 && hasValue) {
      options.record = argv[++i];
    } else if (std::strcmp(argv[i], "--descriptor") == 0 && hasValue && argc == 3) {
      return DecodeDescriptorFile(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage(stdout);
      return kExitOk;
    } else {
      PrintUsage(stderr);
      return kExitUsageOrInput;
    }
  }
  struct stat tree {};
  // The folder is checked before any listing or recording, so a bad path fails with exit code 2.
  if (options.sysfsRoot != nullptr &&
      (stat(options.sysfsRoot, &tree) != 0 || !S_ISDIR(tree.st_mode))) {
    std::fprintf(stderr, "velmora-hidinfo: %s is not a folder\n", options.sysfsRoot);
    return kExitUsageOrInput;
  }
  // --record replaces the listing entirely; --simulate cannot be combined with it.
  if (options.record != nullptr) {
    if (options.simulate) {  // the simulated devices have no sysfs tree to record
      PrintUsage(stderr);
      return kExitUsageOrInput;
    }
    return Record(options);
  }
  return ListAll(options);
}
