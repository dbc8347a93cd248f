// "On the upgrade": velmora-updater hands the downloaded packages to the desktop's software
// installer (a stand-in xdg-open on the PATH) and keeps everything else.

#include "hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/paths.h"
#include "update_environment.h"
#include "updater_process.h"

namespace velmora::updater {
namespace {

using testing::UpdaterProcess;
using testing::UpdaterResult;

TEST(HandOver, FileKindsByExtension) {
  const struct {
    const char* name;
    UpdateFileKind kind;
  } cases[] = {
      {"AP.deb", UpdateFileKind::kPackage},      {"AP.RPM", UpdateFileKind::kPackage},
      {"AP.flatpak", UpdateFileKind::kPackage},  {"AP.flatpakref", UpdateFileKind::kPackage},
      {"AP.deb.part", UpdateFileKind::kPartial}, {"MS.bin", UpdateFileKind::kKept},
      {"AP.AppImage", UpdateFileKind::kKept},    {"AP.exe", UpdateFileKind::kKept},
      {"AP.desktop", UpdateFileKind::kKept},     {"deb", UpdateFileKind::kKept},
      {"AP.deb.sh", UpdateFileKind::kKept},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfUpdateFile(c.name), c.kind) << c.name;
}

// The stand-in installer logs each file it is given; it refuses one named broken.deb.
class HandOverTest : public ::testing::Test {
 protected:
  // The script appends its first argument to installer.log and exits 4 for names ending in
  // broken.deb. Run puts bin_ first on PATH, so this xdg-open is found before the system's.
  void SetUp() override {
    bin_ = scratch_.folder.File("bin");
    ASSERT_TRUE(platform::MakeDirectories(bin_));
    std::ofstream(bin_ + "/xdg-open") << "#!/bin/sh\necho \"$1\" >> '" << Log()
                                      << "'\ncase \"$1\" in *broken.deb) exit 4;; esac\n";
    ASSERT_EQ(::chmod((bin_ + "/xdg-open").c_str(), 0755), 0);
    // TMPDIR points into the scratch folder, which makes UpdateData() the tmp/UpdateData folder
    // the updater looks in.
    scratch_.env.Set("TMPDIR", scratch_.folder.File("tmp"));
  }

  std::string Log() const { return scratch_.folder.File("installer.log"); }
  std::string UpdateData() const { return scratch_.folder.File("tmp/UpdateData"); }
  // A log that does not exist reads as the empty string, which is how a run that called no
  // installer shows.
  std::string Installed() const {
    std::ifstream file(Log());
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  UpdaterResult Run(const std::vector<std::string>& args) {
    // Only PATH changes; the scratch folder becomes the working folder.
    UpdaterProcess updater(args, {{"PATH", bin_ + ":/usr/bin:/bin"}}, scratch_.folder.Path());
    return updater.Wait();
  }
  void Put(const std::string& name) { std::ofstream(UpdateData() + "/" + name) << name; }

  update::testing::UpdateScratch scratch_;
  std::string bin_;
};

TEST_F(HandOverTest, PackagesGoToTheInstallerAndTheRestIsKept) {
  // Before UpdateData exists, the handover still exits 0 and says there is nothing to hand over.
  const UpdaterResult nothing = Run({"On the upgrade"});
  EXPECT_EQ(nothing.exitCode, 0);
  EXPECT_NE(nothing.output.find("nothing to hand over"), std::string::npos);

  ASSERT_TRUE(platform::MakeDirectories(UpdateData()));
  // The folder is 0700 here; the last run shows the same folder opened to 0777 is refused.
  ASSERT_EQ(::chmod(UpdateData().c_str(), 0700), 0);
  for (const char* name :
       {"AP.deb", "J40.bin", "MS.hex", "AP.rpm.part", "AP.AppImage", "X.flatpakref"})
    Put(name);
  // The link, the folder and the .part file all carry package names, yet none of them is handed
  // over or listed in the output below.
  ASSERT_EQ(::symlink("/etc/hostname", (UpdateData() + "/link.deb").c_str()), 0);
  ASSERT_TRUE(platform::MakeDirectories(UpdateData() + "/folder.deb"));
  const std::string d = UpdateData() + "/";
  // Both spellings must give the same result, and the log is removed before each run so each is
  // checked alone.
  for (const auto& args : {std::vector<std::string>{"On the upgrade"},
                           std::vector<std::string>{"On", "the", "upgrade"}}) {
    std::remove(Log().c_str());
    const UpdaterResult run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    // Only the regular package files reach the installer, in name order. The output lists kept and
    // handed-over files together, sorted by name.
    EXPECT_EQ(Installed(), d + "AP.deb\n" + d + "X.flatpakref\n");
    EXPECT_EQ(run.output, "kept: " + d + "AP.AppImage\n" +
                              "handed to the software installer: " + d + "AP.deb\n" + "kept: " + d +
                              "J40.bin\n" + "kept: " + d + "MS.hex\n" +
                              "handed to the software installer: " + d + "X.flatpakref\n");
    EXPECT_EQ(run.errorOutput, "");
  }
  // The files stay where they are: the installer may read them later.
  std::ifstream kept(d + "AP.deb");
  EXPECT_TRUE(kept.good());

  // With broken.deb added, every package still goes to the installer, but the refusal gives exit 1
  // and one error line naming the file.
  Put("broken.deb");
  std::remove(Log().c_str());
  const UpdaterResult refused = Run({"On the upgrade"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(Installed(), d + "AP.deb\n" + d + "X.flatpakref\n" + d + "broken.deb\n");
  EXPECT_EQ(refused.errorOutput, "the software installer did not take " + d + "broken.deb\n");

  // Opened to others, the folder is refused before any installer call, so the log stays empty; the
  // mode goes back to 0700 afterwards.
  ASSERT_EQ(::chmod(UpdateData().c_str(), 0777), 0);
  std::remove(Log().c_str());
  const UpdaterResult open = Run({"On the upgrade"});
  EXPECT_EQ(open.exitCode, 1);
  EXPECT_EQ(Installed(), "");
  ASSERT_EQ(::chmod(UpdateData().c_str(), 0700), 0);
}

}  // namespace
}  // namespace velmora::updater
