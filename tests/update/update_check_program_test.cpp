// velmora-update-check run as packagers run it: its output lines and exit codes.

#include <gtest/gtest.h>

#include <fstream>

#include "../program_run.h"
#include "platform/paths.h"
#include "server_process.h"
#include "update_environment.h"

namespace velmora::update {
namespace {

using testing::ServerProcess;
using testing::UpdateScratch;

using test_support::ProgramRun;

// Goes through the shell, so " 2>/dev/null" drops the program's error text and the output holds
// only what it prints on standard output.
ProgramRun RunCheck(const std::string& arguments) {
  return test_support::RunCommand(std::string(VELMORA_UPDATE_CHECK) + " " + arguments +
                                  " 2>/dev/null");
}

// One reply file and one server cover the found case. After the server is gone the same address
// covers the unreachable case, and a list of bad command lines covers the usage errors.
TEST(UpdateCheckProgram, PrintsTheResultAndExitsByWhetherAReplyWasRead) {
  UpdateScratch scratch;
  platform::MakeDirectories(scratch.folder.File("replies"));
  // The server answers an app key from the file of that name in the replies folder. The digest is
  // written in upper case so the expected output shows it printed in lower case.
  std::ofstream(scratch.folder.File("replies/KIVRA_2_RX52M66B_1_J40_1.json"))
      << R"({"name": "J40", "version_name": "2.0", "version": "0200", "path": "p", "device_id": 3,)"
      << R"("sha256": ")" << std::string(64, 'E') << "\"}";
  {
    ServerProcess server(scratch.folder.File("server.log"),
                         {"--replies", scratch.folder.File("replies")});
    ASSERT_NE(server.port(), 0);
    scratch.env.Set("VELMORA_UPDATE_URL",
                    "http://127.0.0.1:" + std::to_string(server.port()) + "/api");
    // The version 0x01ff is printed as the four digits "V01ff" and sent as "1ff", in hexadecimal
    // without the leading zero.
    const ProgramRun found = RunCheck("--firmware KIVRA_2_RX52M66B_1_J40_1 0x01ff");
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(
        found.output,
        "status=1\ndevice_id=3\nname=J40\ncurrent=V01ff\nnew=V0200\nversion_name=2.0\npath=p\n"
        "sha256=" +
            std::string(64, 'e') + "\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0]["body"].asString(),
              "app_key=KIVRA_2_RX52M66B_1_J40_1&version=1ff");
  }
  // The server block has ended, so its destructor has stopped the process and the address left in
  // VELMORA_UPDATE_URL no longer answers.
  const ProgramRun unreachable = RunCheck("APP 12");
  EXPECT_EQ(unreachable.exitCode, 1);
  EXPECT_NE(unreachable.output.find("name=NO_LINK_SERVER\n"), std::string::npos);
  // Each line must fail with exit code 2: no arguments, no version, "0x" without digits, a
  // trailing letter, a missing version after --firmware, 4294967296 (2^32, one past the 32-bit
  // range) and one argument too many.
  for (const char* bad :
       {"", "APP", "APP 0x", "APP 12a", "--firmware APP", "APP 4294967296", "APP 1 2"}) {
    EXPECT_EQ(RunCheck(bad).exitCode, 2) << bad;
  }
}

}  // namespace
}  // namespace velmora::update
