#include "private_bus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace velmora::platform::testing {
namespace {

// The child writes its address to this descriptor.
constexpr int kAddressFd = 3;

}  // namespace

PrivateBus::PrivateBus() {
  // A socket path may not be longer than 108 bytes: the socket goes in a short private folder
  // rather than the test's temporary folder, which may lie deep.
  char folder[] = "/tmp/velmora-bus.XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
  const std::string listen = "--address=unix:dir=" + folder_;
  const std::string print = "--print-address=" + std::to_string(kAddressFd);
  const char* argv[] = {"dbus-daemon", "--session",    "--nofork", "--nopidfile",
                        print.c_str(), listen.c_str(), nullptr};
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The daemon ends with the test program, also when a failing test aborts it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(pipeFds[1], kAddressFd);
    // Its complaints (it may not raise its descriptor limit here) are not the test's output,
    // and it must not hold the test's output open.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[0], const_cast<char**>(argv));
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid_ < 0) {
    close(pipeFds[0]);
    return;
  }
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(pipeFds[0]);
}

PrivateBus::~PrivateBus() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  hadValue_ = old != nullptr;
  if (hadValue_) oldValue_ = old;
  setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (hadValue_) {
    setenv(name_, oldValue_.c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

namespace {

// The session and the "system" bus of the whole test program.
class PrivateBusEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    session_ = std::make_unique<PrivateBus>();
    system_ = std::make_unique<PrivateBus>();
    ASSERT_FALSE(session_->Address().empty()) << "dbus-daemon did not start";
    ASSERT_FALSE(system_->Address().empty()) << "dbus-daemon did not start";
    setenv("DBUS_SESSION_BUS_ADDRESS", session_->Address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", system_->Address().c_str(), 1);
  }
  void TearDown() override {
    system_.reset();
    session_.reset();
  }

 private:
  std::unique_ptr<PrivateBus> session_;
  std::unique_ptr<PrivateBus> system_;
};

[[maybe_unused]] ::testing::Environment* const kBuses =
    ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

}  // namespace
}  // namespace velmora::platform::testing
