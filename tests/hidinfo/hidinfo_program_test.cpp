// velmora-hidinfo run as a user runs it: its output and its exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../program_run.h"
#include "hidinfo/descriptor_report.h"
#include "sim/report_descriptors.h"
#include "sysfs_fixture_products.h"

namespace velmora::hidinfo {
namespace {

namespace fs = std::filesystem;
using platform::testing::FixtureBus;
using platform::testing::ProductNodes;
using test_support::ProgramRun;

ProgramRun RunProgram(const std::string& arguments) {
  return test_support::RunCommand(std::string(VELMORA_HIDINFO_PROGRAM) + " " + arguments + " 2>&1");
}

class HidinfoProgram : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("velmora-hidinfo-test-" + std::to_string(getpid()));
};

TEST_F(HidinfoProgram, DescriptorFileIsDecodedToStdout) {
  const auto descriptor = sim::CommandInterfaceDescriptor();
  std::string expected;
  ASSERT_TRUE(DescribeDescriptor(descriptor, expected));
  const ProgramRun run = RunProgram("--descriptor " + WriteFile("interface1.bin", descriptor));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, expected);
}

TEST_F(HidinfoProgram, UnreadableMalformedOrMisusedInputExitsWithTwo) {
  struct Case {
    const char* name;
    std::string arguments;
    const char* message;
  };
  const Case cases[] = {
      {"missing file", "--descriptor " + (dir_ / "absent.bin").string(), "cannot read"},
      {"a folder", "--descriptor " + dir_.string(), "cannot read"},
      {"empty file", "--descriptor " + WriteFile("empty.bin", {}),
       "not a valid HID report descriptor"},
      {"cut item",
       "--descriptor " + WriteFile("cut.bin", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x27, 0xFF}),
       "not a valid HID report descriptor"},
      {"random bytes",
       "--descriptor " + WriteFile("noise.bin", {0xFE, 0x33, 0x00, 0x91, 0xC0, 0xC0, 0xFF}),
       "not a valid HID report descriptor"},
      {"no file named", "--descriptor", "usage:"},
      {"unknown option", "--frobnicate", "usage:"},
      {"no tree named", "--sysfs-root", "usage:"},
      {"missing tree", "--sysfs-root " + (dir_ / "absent").string(), "is not a folder"},
      {"no recording folder named", "--record", "usage:"},
      {"simulated devices recorded", "--simulate --record " + (dir_ / "out").string(), "usage:"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

TEST_F(HidinfoProgram, SimulateListsTheElevenSupportedInterfaces) {
  const ProgramRun run = RunProgram("--simulate");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (int row = 0; row < 11; ++row) {
    EXPECT_NE(run.output.find("supported=row " + std::to_string(row) + " ("), std::string::npos)
        << row;
  }
  EXPECT_NE(run.output.find("# simulated: 26 interfaces, 11 supported"), std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find("#vid_320f&pid_505b&mi_01&col04 vendor=0x320f product=0x505b interface=1 "
                      "collection=4 usage_page=0xff1c usage=0x0092 input_len=64 output_len=64 "
                      "feature_len=0 access=read-write supported=row 0 (keyboard, command)"),
      std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(
                "#vid_0c76&pid_1630&mi_03 vendor=0x0c76 product=0x1630 interface=3 collection=0 "
                "usage_page=0x000c usage=0x0001 input_len=64 output_len=64 feature_len=0 "
                "access=read-write supported=row 10 (headset, command)"),
            std::string::npos)
      << run.output;
}

// A machine with supported products, devices on other buses and a node whose descriptor
// cannot be read, recorded and listed from the recording.
class HidinfoRecording : public HidinfoProgram {
 protected:
  void SetUp() override {
    HidinfoProgram::SetUp();
    for (const auto& node : ProductNodes(sim::ProductKind::Keyboard, 0, 1)) tree_.Add(node);
    for (const auto& node : ProductNodes(sim::ProductKind::Headset, 2, 2)) tree_.Add(node);
    tree_.Add({.number = 3,
               .bus = FixtureBus::Bluetooth,
               .vendorId = 0x046D,
               .productId = 0xB023,
               .descriptor = sim::BootMouseDescriptor()});
    tree_.Add({.number = 4,
               .bus = FixtureBus::I2c,
               .vendorId = 0x04F3,
               .productId = 0x3140,
               .descriptor = sim::BootMouseDescriptor()});
    tree_.Add({.number = 5, .vendorId = 0x1234, .productId = 0x0001, .descriptor = std::nullopt});
  }
  std::string Recording() const { return (dir_ / "recording").string(); }

  platform::testing::SysfsFixture tree_;
};

TEST_F(HidinfoRecording, ARecordedTreeListsAsTheTreeItself) {
  const ProgramRun record = RunProgram("--sysfs-root " + tree_.Sys() + " --record " + Recording());
  ASSERT_EQ(record.exitCode, 0) << record.output;
  EXPECT_NE(record.output.find("recorded 6 hidraw nodes"), std::string::npos) << record.output;

  const ProgramRun original = RunProgram("--sysfs-root " + tree_.Sys());
  const ProgramRun recorded = RunProgram("--sysfs-root " + Recording());
  ASSERT_EQ(original.exitCode, 0) << original.output;
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  EXPECT_EQ(recorded.output, original.output);
  EXPECT_NE(original.output.find("/dev/hidraw1#vid_320f&pid_505b&mi_01&col04 vendor=0x320f "
                                 "product=0x505b interface=1 collection=4 usage_page=0xff1c"),
            std::string::npos)
      << original.output;
  EXPECT_NE(original.output.find("/dev/hidraw3#vid_046d&pid_b023&mi_00 vendor=0x046d "
                                 "product=0xb023 interface=0 collection=0 usage_page=0x0001"),
            std::string::npos)
      << original.output;
  EXPECT_NE(original.output.find("# sysfs tree: 9 interfaces, 3 supported\n"), std::string::npos)
      << original.output;
  // A tree has no device nodes to give access to: no udev advice.
  EXPECT_EQ(original.output.find("udev"), std::string::npos) << original.output;
}

TEST_F(HidinfoRecording, TheRecordingKeepsTheTreesLinksAndOnlyTheFilesTheProgramReads) {
  ASSERT_EQ(RunProgram("--sysfs-root " + tree_.Sys() + " --record " + Recording()).exitCode, 0);
  const std::vector<std::string> readFiles = {"uevent",   "report_descriptor", "bInterfaceNumber",
                                              "idVendor", "idProduct",         "bcdDevice"};
  size_t links = 0, files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Recording())) {
    const fs::path inside = entry.path().lexically_relative(Recording());
    const fs::path original = fs::path(tree_.Sys()) / inside;
    if (entry.is_symlink()) {
      ++links;
      ASSERT_TRUE(fs::is_symlink(original)) << inside;
      EXPECT_EQ(fs::read_symlink(entry.path()), fs::read_symlink(original)) << inside;
      EXPECT_TRUE(fs::read_symlink(entry.path()).is_relative()) << inside;
    } else if (entry.is_regular_file()) {
      ++files;
      EXPECT_NE(std::find(readFiles.begin(), readFiles.end(), inside.filename()), readFiles.end())
          << inside;
      std::ifstream a(entry.path(), std::ios::binary), b(original, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                std::string(std::istreambuf_iterator<char>(b), {}))
          << inside;
    }
  }
  EXPECT_EQ(links, 12u) << "a class entry and a device link per node";
  // Per node uevent and report descriptor (node 5 has none); bInterfaceNumber per USB node;
  // idVendor, idProduct and bcdDevice per USB device (ports 1, 2 and 5).
  EXPECT_EQ(files, 6u + 5u + 4u + 3u * 3u);
}

TEST_F(HidinfoRecording, TheEnvironmentNamesTheTreeTheProgramLists) {
  const ProgramRun viaOption = RunProgram("--sysfs-root " + tree_.Sys());
  const ProgramRun viaEnvironment = test_support::RunCommand(
      "VELMORA_SYSFS_ROOT=" + tree_.Sys() + " " + VELMORA_HIDINFO_PROGRAM + " 2>&1");
  ASSERT_EQ(viaEnvironment.exitCode, 0) << viaEnvironment.output;
  std::string expected = viaOption.output;
  expected.replace(expected.find("# sysfs tree:"), 13, "# system:");
  EXPECT_EQ(viaEnvironment.output, expected);

  const ProgramRun record =
      test_support::RunCommand("VELMORA_SYSFS_ROOT=" + tree_.Sys() + " " + VELMORA_HIDINFO_PROGRAM +
                               " --record " + Recording() + " 2>&1");
  EXPECT_EQ(record.exitCode, 0) << record.output;
  EXPECT_EQ(RunProgram("--sysfs-root " + Recording()).output, viaOption.output);
}

TEST_F(HidinfoRecording, RecordingIntoAFolderThatHoldsFilesIsRefused) {
  fs::create_directories(Recording());
  std::ofstream(fs::path(Recording()) / "notes.txt") << "kept";
  const ProgramRun run = RunProgram("--sysfs-root " + tree_.Sys() + " --record " + Recording());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("is not an empty folder"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(fs::path(Recording()) / "class")) << "nothing written into it";
}

}  // namespace
}  // namespace velmora::hidinfo
