// velmora-updater's downloads against the real update server on a loopback port, over HTTP
// and HTTPS, reporting to a stand-in main window that owns the program's name on a private
// session bus.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <optional>

#include "app/app_identity.h"
#include "bus_inbox.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "private_bus.h"
#include "server_process.h"
#include "update/sha256.h"
#include "update/update_query.h"
#include "update/update_server_config.h"
#include "update_environment.h"
#include "updater.h"
#include "updater_process.h"
#include "window_report.h"

namespace velmora::updater {
namespace {

using platform::BusMessage;
using testing::UpdaterProcess;
using testing::UpdaterResult;
using update::testing::ServerProcess;

constexpr size_t kFileSize = 1024 * 1024;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The update server (plain and secured, both serving the same files), the folders, and the
// stand-in main window. The environment is set before the window's bus thread starts.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.MakeCertificate());
    for (const char* folder : {"files", "replies", "tmp"})
      ASSERT_TRUE(platform::MakeDirectories(scratch_.folder.File(folder)));
    file_.resize(kFileSize);
    for (size_t i = 0; i < file_.size(); ++i)
      file_[i] = static_cast<char>((i * 31 + i / 997) % 251);
    std::ofstream(scratch_.folder.File("files/ap.deb"), std::ios::binary) << file_;
    scratch_.env.Set("TMPDIR", scratch_.folder.File("tmp"));
    scratch_.env.Set("VELMORA_UPDATE_CA", scratch_.Cert());
    const std::vector<std::string> serve = {"--files", scratch_.folder.File("files"), "--replies",
                                            scratch_.folder.File("replies")};
    plain_ = std::make_unique<ServerProcess>(scratch_.folder.File("plain.log"), serve);
    std::vector<std::string> tls = serve;
    tls.insert(tls.end(), {"--cert", scratch_.Cert(), "--key", scratch_.Key()});
    secured_ = std::make_unique<ServerProcess>(scratch_.folder.File("secured.log"), tls);
    ASSERT_NE(plain_->port(), 0);
    ASSERT_NE(secured_->port(), 0);
    window_ =
        platform::MessageBus::Connect(app::kBusName, app::kMainWindowObjectPath, inbox_.Handler());
    ASSERT_TRUE(window_);
    ASSERT_EQ(window_->NameState(), platform::BusNameResult::Owned);
  }

  std::string UpdateData() const { return scratch_.folder.File("tmp/UpdateData"); }
  std::string Output() const { return UpdateData() + "/AP.deb"; }
  std::string FileUrl(bool https, const std::string& fault) const {
    const ServerProcess& server = https ? *secured_ : *plain_;
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(server.port()) +
           "/files/ap.deb" + (fault.empty() ? "" : "?fault=" + fault);
  }

  // Runs the updater and returns what reached the window during the run.
  // `before`: how many messages had arrived when the updater started; default: now.
  std::vector<BusMessage> Reported(UpdaterProcess& updater, UpdaterResult& result,
                                   std::optional<size_t> since = std::nullopt) {
    const size_t before = since.value_or(inbox_.Messages().size());
    result = updater.Wait();
    // The updater posts its closing message before it ends and each post waits for the
    // window's handler, so everything it sent has arrived.
    const auto all = inbox_.Messages();
    return std::vector<BusMessage>(all.begin() + static_cast<long>(before), all.end());
  }

  update::testing::UpdateScratch scratch_;
  std::string file_;
  std::unique_ptr<ServerProcess> plain_;
  std::unique_ptr<ServerProcess> secured_;
  platform::testing::BusInbox inbox_;
  std::unique_ptr<platform::MessageBus> window_;
};

// The messages are the forwarded update message; every one before the last is progress, the
// percentages only rise, and a download whose length was announced ends its progress at 100.
void ExpectReports(const std::vector<BusMessage>& messages, int64_t last, bool progressTo100,
                   size_t minProgress) {
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().wParam, last);
  EXPECT_EQ(messages.back().lParam, 0);
  int64_t percent = -1;
  for (size_t i = 0; i + 1 < messages.size(); ++i) {
    EXPECT_EQ(messages[i].name, app::kSettingsForwardMessage);
    EXPECT_EQ(messages[i].wParam, kReportProgress);
    EXPECT_GT(messages[i].lParam, percent);
    EXPECT_LE(messages[i].lParam, 100);
    percent = messages[i].lParam;
  }
  EXPECT_EQ(messages.back().name, app::kSettingsForwardMessage);
  EXPECT_GE(messages.size() - 1, minProgress);
  if (progressTo100) {
    EXPECT_EQ(percent, 100);
  }
}

struct DownloadCase {
  const char* label;
  int exit;
  int64_t report;  // the closing message's wParam; 0: nothing reaches the window
  bool https = false;
  std::string fault = {};  // the server's download fault for this request
  bool withDigest = true;  // --sha256 with the file's digest
  std::vector<std::string> extraArgs = {};
  std::string url = {};     // set: this URL instead of the server's file
  std::string output = {};  // set: this path under TMPDIR instead of UpdateData/AP.deb
  std::map<std::string, std::string> environment = {};
};

TEST_F(UpdaterTest, DownloadsReportAndFailCleanly) {
  const std::string missing = "http://127.0.0.1:" + std::to_string(plain_->port()) + "/files/x.deb";
  const DownloadCase cases[] = {
      {.label = "whole file with its digest", .exit = kExitDone, .report = kReportDone},
      {.label = "whole file over https", .exit = kExitDone, .report = kReportDone, .https = true},
      {.label = "no digest given", .exit = kExitDone, .report = kReportDone, .withDigest = false},
      {.label = "slow server", .exit = kExitDone, .report = kReportDone, .fault = "slow"},
      {.label = "redirect within the host",
       .exit = kExitDone,
       .report = kReportDone,
       .https = true,
       .fault = "redirect"},
      {.label = "length not announced",
       .exit = kExitDone,
       .report = kReportDone,
       .fault = "unsized"},
      {.label = "without a session bus",
       .exit = kExitDone,
       .report = 0,
       .environment = {{"DBUS_SESSION_BUS_ADDRESS", platform::testing::kNoBusAddress}}},
      {.label = "digest mismatch",
       .exit = kExitRefused,
       .report = kReportRefused,
       .fault = "wrong-digest"},
      {.label = "dropped connection",
       .exit = kExitFailed,
       .report = kReportFailed,
       .fault = "drop"},
      {.label = "stalled download",
       .exit = kExitFailed,
       .report = kReportFailed,
       .https = true,
       .fault = "stall",
       .extraArgs = {"--stall-limit", "1"}},
      {.label = "no such file", .exit = kExitFailed, .report = kReportFailed, .url = missing},
      {.label = "certificate not trusted",
       .exit = kExitFailed,
       .report = kReportFailed,
       .https = true,
       .environment = {{"VELMORA_UPDATE_CA", ""}}},
      {.label = "redirect to another host",
       .exit = kExitRefused,
       .report = kReportRefused,
       .fault = "redirect-host"},
      {.label = "redirect from https to http",
       .exit = kExitRefused,
       .report = kReportRefused,
       .https = true,
       .fault = "redirect-plain"},
      {.label = "announced size over the limit",
       .exit = kExitRefused,
       .report = kReportRefused,
       .fault = "oversized"},
      {.label = "received size over the limit",
       .exit = kExitRefused,
       .report = kReportRefused,
       .fault = "unsized",
       .extraArgs = {"--max-size", "65536"}},
      {.label = "http to another machine",
       .exit = kExitRefused,
       .report = kReportRefused,
       .url = "http://dl.velmora.example/files/ap.deb"},
      {.label = "another scheme",
       .exit = kExitRefused,
       .report = kReportRefused,
       .url = "ftp://127.0.0.1/files/ap.deb"},
      {.label = "output beside UpdateData",
       .exit = kExitRefused,
       .report = kReportRefused,
       .output = "/AP.deb"},
      {.label = "output climbing out",
       .exit = kExitRefused,
       .report = kReportRefused,
       .output = "/UpdateData/../AP.deb"},
      {.label = "output in a sub-folder",
       .exit = kExitRefused,
       .report = kReportRefused,
       .output = "/UpdateData/s/AP.deb"},
      {.label = "unusable digest argument",
       .exit = kExitUsage,
       .report = kReportRefused,
       .withDigest = false,
       .extraArgs = {"--sha256", "123"}},
  };
  const std::string tmp = scratch_.folder.File("tmp");
  for (const DownloadCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string output = c.output.empty() ? Output() : tmp + c.output;
    std::vector<std::string> args = {
        "download", "--url", c.url.empty() ? FileUrl(c.https, c.fault) : c.url, "--output", output};
    if (c.withDigest) args.insert(args.end(), {"--sha256", update::Sha256Hex(file_)});
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    // A file an earlier download left under the name never outlives a new one that fails.
    std::ofstream(Output()) << "an earlier download";
    UpdaterProcess updater(args, c.environment);
    UpdaterResult result;
    const std::vector<BusMessage> messages = Reported(updater, result);
    EXPECT_EQ(result.exitCode, c.exit) << result.errorOutput;
    if (c.report == 0) {
      EXPECT_TRUE(messages.empty());
    } else {
      // A finished download whose length was announced reports its progress up to 100 %.
      const bool announced = c.exit == kExitDone && c.fault != "unsized";
      ExpectReports(messages, c.report, announced, announced ? (c.fault == "slow" ? 10 : 1) : 0);
    }
    EXPECT_FALSE(Exists(output + ".part"));
    EXPECT_FALSE(Exists(Output() + ".part"));
    if (c.exit == kExitDone) {
      EXPECT_EQ(result.errorOutput, "");
      EXPECT_TRUE(ReadFile(output) == file_);
    } else {
      // A refused output path or unusable arguments are refused before anything is touched;
      // otherwise nothing is left under the name, not even the earlier download.
      EXPECT_EQ(Exists(Output()), !c.output.empty() || c.exit == kExitUsage);
      if (!c.output.empty()) {
        EXPECT_FALSE(Exists(output));
      }
      if (c.exit != kExitUsage) {
        EXPECT_EQ(std::count(result.errorOutput.begin(), result.errorOutput.end(), '\n'), 1)
            << result.errorOutput;
      }
    }
    std::remove(Output().c_str());
  }
  // The folder the updater made is the user's own and closed to others.
  struct stat info {};
  ASSERT_EQ(::lstat(UpdateData().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A folder named UpdateData that the user cannot trust (open to others, or a link to
// somewhere else) is never written to.
TEST_F(UpdaterTest, UntrustedUpdateDataFolderRefused) {
  const std::string elsewhere = scratch_.folder.File("elsewhere");
  ASSERT_TRUE(platform::MakeDirectories(elsewhere));
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "open to others");
    if (link) {
      ASSERT_EQ(::rmdir(UpdateData().c_str()), 0);
      ASSERT_EQ(::symlink(elsewhere.c_str(), UpdateData().c_str()), 0);
    } else {
      ASSERT_TRUE(platform::MakeDirectories(UpdateData()));
      ASSERT_EQ(::chmod(UpdateData().c_str(), 0777), 0);
    }
    UpdaterProcess updater({"download", "--url", FileUrl(false, ""), "--output", Output()});
    UpdaterResult result;
    const auto messages = Reported(updater, result);
    EXPECT_EQ(result.exitCode, kExitRefused);
    ExpectReports(messages, kReportRefused, false, 0);
    EXPECT_FALSE(Exists(Output()));
    EXPECT_FALSE(Exists(elsewhere + "/AP.deb"));
    EXPECT_FALSE(Exists(elsewhere + "/AP.deb.part"));
  }
}

// The program's end (SIGTERM, or SIGINT from a terminal) stops a running download at once
// and leaves no partial file.
TEST_F(UpdaterTest, EndSignalStopsTheDownloadAndRemovesThePartialFile) {
  ServerProcess slow(
      scratch_.folder.File("slow.log"),
      {"--files", scratch_.folder.File("files"), "--download-fault", "slow", "--delay", "100"});
  ASSERT_NE(slow.port(), 0);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const size_t before = inbox_.Messages().size();
    UpdaterProcess updater({"download", "--url",
                            "http://127.0.0.1:" + std::to_string(slow.port()) + "/files/ap.deb",
                            "--output", Output()});
    // The first percentage arrives once the file is being written.
    ASSERT_TRUE(inbox_.WaitFor(before + 1));
    EXPECT_TRUE(Exists(Output() + ".part"));
    updater.Signal(signal);
    UpdaterResult result;
    const auto messages = Reported(updater, result, before);
    EXPECT_EQ(result.exitCode, kExitFailed);
    ExpectReports(messages, kReportFailed, false, 1);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_LT(messages[messages.size() - 2].lParam, 100);
    EXPECT_FALSE(Exists(Output() + ".part"));
    EXPECT_FALSE(Exists(Output()));
  }
}

// The update reply names one of the server's files and carries its digest; the updater
// downloads it with that digest.
TEST_F(UpdaterTest, TheReplyNamesTheFileAndItsDigest) {
  std::ofstream(scratch_.folder.File("replies/NULL.json"))
      << R"({"name": "AP", "version": "999", "version_name": "9.9.9",
             "path": "${SERVER}/files/ap.deb"})";
  ASSERT_TRUE(platform::SettingsStore::ForUser().SetString(
      update::kUpdateSettingsKey, update::kServerUrlValue,
      "https://127.0.0.1:" + std::to_string(secured_->port()) + "/api/"));
  const update::UpdateQueryResult reply = update::QueryUpdate("NULL", 0, false);
  EXPECT_EQ(reply.status, update::kUpdateAvailable);
  EXPECT_EQ(reply.downloadPath, FileUrl(true, ""));
  EXPECT_EQ(reply.sha256, update::Sha256Hex(file_));
  UpdaterProcess updater(
      {"download", "--url", reply.downloadPath, "--output", Output(), "--sha256", reply.sha256});
  UpdaterResult result;
  ExpectReports(Reported(updater, result), kReportDone, true, 1);
  EXPECT_EQ(result.exitCode, kExitDone);
  EXPECT_TRUE(ReadFile(Output()) == file_);
}

}  // namespace
}  // namespace velmora::updater
