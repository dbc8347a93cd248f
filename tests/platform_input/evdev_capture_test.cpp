// The evdev backend over a device tree of its own: sysfs capability files and FIFOs standing in
// for the event nodes, a grab that records instead of EVIOCGRAB and a lock-key forwarder that
// records instead of uinput. Where the machine has a writable /dev/uinput, a real virtual
// keyboard is read as well.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "collected_input.h"
#include "platform/input_capture/evdev_capabilities.h"
#include "platform/input_capture/evdev_capture_backend.h"

namespace velmora::platform {
namespace {

namespace fs = std::filesystem;

// Shared by the fixture and every RecordingLockKeys the backend creates. keys is appended from the
// backend's thread, hence the mutex.
struct Forwarded {
  std::mutex lock;
  std::vector<std::pair<uint16_t, bool>> keys;
  bool opened = false;
};

// Replaces the uinput forwarder. Open always succeeds, and Forward records each code and state in
// order.
class RecordingLockKeys : public LockKeyForwarder {
 public:
  explicit RecordingLockKeys(Forwarded& forwarded) : forwarded_(forwarded) {}
  bool Open(std::string&) override {
    forwarded_.opened = true;
    return true;
  }
  void Forward(uint16_t code, bool down) override {
    std::lock_guard<std::mutex> hold(forwarded_.lock);
    forwarded_.keys.emplace_back(code, down);
  }

 private:
  Forwarded& forwarded_;
};

// A capability mask as sysfs prints it: 64-bit words in hexadecimal, the highest first.
std::string Mask(std::initializer_list<unsigned> bits) {
  // The highest bit sets the word count. EV_SYN, EV_KEY, EV_MSC, EV_LED and EV_REP (0, 1, 4, 17,
  // 20) fit in one word, printed "120013". BTN_LEFT to BTN_EXTRA (272 to 276) need five words,
  // printed "1f0000 0 0 0 0".
  unsigned highest = 0;
  for (unsigned bit : bits) highest = std::max(highest, bit);
  std::vector<unsigned long long> words(highest / 64 + 1);
  for (unsigned bit : bits) words[bit / 64] |= 1ull << (bit % 64);
  std::string text;
  // Counts down so the highest word comes first, as in sysfs. The condition i-- > 0 avoids the
  // unsigned wrap that i >= 0 would cause.
  for (size_t i = words.size(); i-- > 0;) {
    // Sixteen hex digits plus the terminator fit in 20 bytes.
    char word[20];
    std::snprintf(word, sizeof word, "%llx", words[i]);
    text += (text.empty() ? "" : " ") + std::string(word);
  }
  return text;
}

class EvdevTree : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's inside folder itself, so root_ copies the path before folder goes out
  // of scope.
  EvdevTree() {
    char folder[] = "/tmp/velmora-evdev.XXXXXX";
    root_ = mkdtemp(folder);
    fs::create_directories(root_ / "dev");
  }
  // The writers are closed before the tree is removed.
  ~EvdevTree() override {
    for (auto& [name, fd] : writers_) close(fd);
    fs::remove_all(root_);
  }

  // A node with its capabilities; its FIFO is held open for writing by the test.
  void AddNode(const std::string& name, const std::string& ev, const std::string& keys,
               bool withNode = true) {
    // Mirrors the sysfs layout <sys>/<name>/device/capabilities/{ev,key}, with each file ending in
    // a newline as the kernel's do.
    const fs::path caps = root_ / "sys" / name / "device" / "capabilities";
    fs::create_directories(caps);
    std::ofstream(caps / "ev") << ev << "\n";
    std::ofstream(caps / "key") << keys << "\n";
    // With withNode false the device has capabilities but no /dev node, as for a keyboard the user
    // cannot open.
    if (!withNode) return;
    const std::string node = (root_ / "dev" / name).string();
    ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
    // On Linux, opening a FIFO with O_RDWR never waits for a reader. Holding it keeps the node
    // from hanging up until the test closes it.
    writers_[name] = open(node.c_str(), O_RDWR | O_NONBLOCK);
  }
  void AddKeyboard(const std::string& name) {
    AddNode(name, Mask({EV_SYN, EV_KEY, EV_MSC, EV_LED, EV_REP}),
            Mask({KEY_ESC, KEY_A, KEY_Z, KEY_SPACE, KEY_CAPSLOCK, KEY_NUMLOCK, KEY_SCROLLLOCK}));
  }
  void AddMouse(const std::string& name) {
    AddNode(name, Mask({EV_SYN, EV_KEY, EV_REL, EV_MSC}),
            Mask({BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA}));
  }
  // The key event and its EV_SYN go in one write of 48 bytes, which a FIFO delivers whole. The
  // time of 2 s and 345000 µs becomes 2345 ms, as the first test expects.
  void Write(const std::string& name, uint16_t code, int value) {
    input_event events[2] = {};
    events[0].type = EV_KEY;
    events[0].code = code;
    events[0].value = value;
    events[0].input_event_sec = 2;
    events[0].input_event_usec = 345000;
    events[1].type = EV_SYN;
    ASSERT_EQ(write(writers_.at(name), events, sizeof events), static_cast<ssize_t>(sizeof events));
  }
  EvdevOptions Options() {
    EvdevOptions options;
    options.sysRoot = (root_ / "sys").string();
    options.devRoot = (root_ / "dev").string();
    // Records the fd and direction of each grab instead of calling EVIOCGRAB. It is called from
    // the backend, so it is guarded by grabLock_.
    options.grab = [this](int fd, bool grab) {
      std::lock_guard<std::mutex> hold(grabLock_);
      grabs_.emplace_back(fd, grab);
      return true;
    };
    // Every forwarder the backend asks for records into the same forwarded_.
    options.lockKeys = [this] { return std::make_unique<RecordingLockKeys>(forwarded_); };
    return options;
  }
  // Returns a copy, so the caller reads it without holding the lock.
  std::vector<std::pair<int, bool>> Grabs() {
    std::lock_guard<std::mutex> hold(grabLock_);
    return grabs_;
  }

  fs::path root_;
  std::map<std::string, int> writers_;
  std::mutex grabLock_;
  std::vector<std::pair<int, bool>> grabs_;
  Forwarded forwarded_;
};

// Only event3 and event5 count as keyboard or mouse, giving two open devices. Only the keyboard is
// grabbed, because Start is asked to withhold keys.
TEST_F(EvdevTree, ReadsKeyboardsAndMiceWithholdsKeyboardsAndPassesTheLockKeysOn) {
  AddKeyboard("event3");
  AddMouse("event5");
  AddNode("event7", Mask({EV_SYN, EV_KEY}), Mask({KEY_POWER}));  // a power button: not ours
  EvdevCaptureBackend backend(Options());
  velmora::testing::CollectedInput sink;
  std::string why;
  ASSERT_TRUE(backend.Start(sink, true, why)) << why;
  EXPECT_EQ(backend.OpenDevices(), 2u);
  EXPECT_EQ(backend.GrabbedKeyboards(), 1u);
  ASSERT_EQ(Grabs().size(), 1u);
  EXPECT_TRUE(Grabs()[0].second);
  EXPECT_TRUE(forwarded_.opened);

  // The values 1, 2 and 0 are press, auto-repeat and release, and a repeat is reported as down.
  Write("event3", KEY_A, 1);
  Write("event3", KEY_A, 2);  // auto-repeat: still down
  Write("event3", KEY_A, 0);
  Write("event3", KEY_CAPSLOCK, 1);
  Write("event3", KEY_CAPSLOCK, 2);
  Write("event3", KEY_CAPSLOCK, 0);
  // Waiting for the keyboard's six inputs before writing to the mouse fixes their order across the
  // two FIFOs.
  ASSERT_EQ(sink.WaitFor(6).size(), 6u);
  Write("event5", BTN_SIDE, 1);
  ASSERT_EQ(sink.WaitFor(7).size(), 7u);  // one device after the other: their order is kept
  Write("event3", 0x2FF, 1);              // a code no table knows: reported, dropped later
  const std::vector<RawInput> all = sink.WaitFor(8);
  ASSERT_EQ(all.size(), 8u);
  const std::pair<uint32_t, bool> expected[] = {
      {KEY_A, true},        {KEY_A, true},         {KEY_A, false},   {KEY_CAPSLOCK, true},
      {KEY_CAPSLOCK, true}, {KEY_CAPSLOCK, false}, {BTN_SIDE, true}, {0x2FF, true}};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].code, expected[i].first) << i;
    EXPECT_EQ(all[i].down, expected[i].second) << i;
    // Index 6 is the mouse's BTN_SIDE, the only button.
    EXPECT_EQ(all[i].kind, i == 6 ? RawInput::Kind::Button : RawInput::Kind::Key) << i;
    EXPECT_EQ(all[i].time, 2345u) << i;
  }
  {
    std::lock_guard<std::mutex> hold(forwarded_.lock);
    // The forwarder gets Caps Lock's press and release but not its repeat, and no KEY_A at all.
    EXPECT_EQ(forwarded_.keys, (std::vector<std::pair<uint16_t, bool>>{{KEY_CAPSLOCK, true},
                                                                       {KEY_CAPSLOCK, false}}));
  }
  // Stop gives the grab back, which appears as a second record with grab false.
  backend.Stop();
  EXPECT_EQ(backend.OpenDevices(), 0u);
  ASSERT_EQ(Grabs().size(), 2u);
  EXPECT_FALSE(Grabs()[1].second) << "the grab is given back";
}

TEST_F(EvdevTree, OnlyObservingGrabsNothingAndAnUnpluggedDeviceIsDropped) {
  AddKeyboard("event1");
  AddKeyboard("event2");
  EvdevCaptureBackend backend(Options());
  velmora::testing::CollectedInput sink;
  std::string why;
  // With false the backend only observes, so there is no grab and no forwarder.
  ASSERT_TRUE(backend.Start(sink, false, why)) << why;
  EXPECT_TRUE(Grabs().empty());
  EXPECT_FALSE(forwarded_.opened);
  // With no writer left, the reader sees a hang-up on event1.
  close(writers_.at("event1"));  // the only writer goes: the node hangs up
  writers_.erase("event1");
  Write("event2", KEY_B, 1);
  ASSERT_EQ(sink.WaitFor(1).size(), 1u);
  // The backend drops the device on its own thread, so this polls for up to 100 × 10 ms.
  for (int i = 0; i < 100 && backend.OpenDevices() != 1; ++i) usleep(10000);
  EXPECT_EQ(backend.OpenDevices(), 1u);
  backend.Stop();
}

TEST_F(EvdevTree, WithoutReadableKeyboardsItSaysWhyAndHowToFixIt) {
  {
    // The dev folder is still empty here.
    EvdevCaptureBackend empty(Options());
    std::string why;
    EXPECT_FALSE(empty.Probe(why));
    EXPECT_EQ(why, "no keyboard in " + (root_ / "dev").string() + ".");
  }
  AddMouse("event4");
  // event9 has keyboard capabilities but no node, and the mouse alone does not count. Start
  // therefore fails, suggests the input group and leaves nothing open.
  AddNode("event9", Mask({EV_SYN, EV_KEY}), Mask({KEY_A, KEY_Z, KEY_SPACE}), false);
  EvdevCaptureBackend backend(Options());
  velmora::testing::CollectedInput sink;
  std::string why;
  EXPECT_FALSE(backend.Start(sink, true, why));
  EXPECT_NE(why.find("join the input group (sudo usermod -aG input $USER)"), std::string::npos)
      << why;
  EXPECT_EQ(backend.OpenDevices(), 0u);
}

// The masks sysfs writes, and text that is no mask.
TEST(EvdevCapabilities, MasksReadHighestWordFirstAndAnythingElseIsRefused) {
  struct Case {
    const char* text;
    bool parses;
    std::vector<unsigned> set;    // bits that must be set
    std::vector<unsigned> clear;  // bits that must not be
  };
  // Seventeen hex digits do not fit in a 64-bit word.
  const std::string longest = std::string(17, 'f');
  std::string tooMany;
  // One word more than kMaxCapabilityWords.
  for (size_t i = 0; i <= kMaxCapabilityWords; ++i) tooMany += "1 ";
  const Case cases[] = {
      {"120013\n", true, {EV_SYN, EV_KEY, EV_MSC, EV_LED, EV_REP}, {EV_REL, EV_ABS}},
      {"1f0000 0 0 0 0", true, {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA}, {KEY_A}},
      {"0", true, {}, {0, 63, 64, 5000}},
      {"", false, {}, {}},
      {"  \n", false, {}, {}},
      {"12g4", false, {}, {}},
      {"-1", false, {}, {}},
      {longest.c_str(), false, {}, {}},
      {tooMany.c_str(), false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto words = ParseCapabilityMask(c.text);
    ASSERT_EQ(words.has_value(), c.parses);
    if (!words) continue;
    for (unsigned bit : c.set) EXPECT_TRUE(HasCapability(*words, bit)) << bit;
    for (unsigned bit : c.clear) EXPECT_FALSE(HasCapability(*words, bit)) << bit;
  }
}

// A real virtual keyboard through the kernel, read from the real /dev/input and grabbed with
// EVIOCGRAB; only where the machine lets the test make one.
TEST(EvdevRealDevices, AUinputKeyboardIsReadAndGrabbed) {
  const int uinput = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (uinput < 0) GTEST_SKIP() << "no writable /dev/uinput on this machine";
  ASSERT_EQ(ioctl(uinput, UI_SET_EVBIT, EV_KEY), 0);
  for (int key : {KEY_A, KEY_Z, KEY_SPACE, KEY_Q}) ASSERT_EQ(ioctl(uinput, UI_SET_KEYBIT, key), 0);
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  std::snprintf(setup.name, sizeof setup.name, "velmora capture test keyboard");
  ASSERT_EQ(ioctl(uinput, UI_DEV_SETUP, &setup), 0);
  ASSERT_EQ(ioctl(uinput, UI_DEV_CREATE), 0);
  // Leaves time for udev to create the /dev/input node before the backend scans for it.
  usleep(300000);  // udev makes the node
  EvdevCaptureBackend backend{EvdevOptions{}};
  velmora::testing::CollectedInput sink;
  std::string why;
  ASSERT_TRUE(backend.Start(sink, true, why)) << why;
  // GE, because other keyboards on the machine may be grabbed too.
  EXPECT_GE(backend.GrabbedKeyboards(), 1u);
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = KEY_Q;
  events[0].value = 1;
  events[1].type = EV_SYN;
  ASSERT_EQ(write(uinput, events, sizeof events), static_cast<ssize_t>(sizeof events));
  const std::vector<RawInput> seen = sink.WaitFor(1);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].code, static_cast<uint32_t>(KEY_Q));
  backend.Stop();
  // Stop runs first, so the grab is released before the virtual device is destroyed.
  ioctl(uinput, UI_DEV_DESTROY);
  close(uinput);
}

}  // namespace
}  // namespace velmora::platform
