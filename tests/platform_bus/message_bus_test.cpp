// Messages between windows of different connections on a private session bus: what a post,
// a copy-data block and a broadcast carry, who owns the program's name, what is refused on
// the way in and on the way out, and the gdbus lines of the documentation.
#include "platform/message_bus.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "../program_run.h"
#include "bus_client.h"
#include "bus_inbox.h"
#include "platform/debug_output.h"
#include "platform/source_tree.h"
#include "private_bus.h"

namespace velmora::platform {
namespace {

using testing::BusInbox;

const std::string kMainWnd = WindowObjectPath("MainWnd");

std::vector<uint8_t> Block(size_t size) {
  std::vector<uint8_t> block(size);
  for (size_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  return block;
}

// A plain connection of the test's own that sends what MessageBus would never send.
class RawConnection {
 public:
  RawConnection() : connection_(testing::OpenSessionConnection()) {}
  ~RawConnection() {
    if (connection_ == nullptr) return;
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  bool Connected() const { return connection_ != nullptr; }

  // The D-Bus error the window answered with; empty when it took the message.
  std::string Call(const char* method, GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, kProgramBusName, kMainWnd.c_str(),
                                                  kWindowInterface, method, parameters, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (reply != nullptr) {
      g_variant_unref(reply);
      return {};
    }
    gchar* remote = g_dbus_error_get_remote_error(error);
    std::string name = remote != nullptr ? remote : error->message;
    g_free(remote);
    g_error_free(error);
    return name;
  }

  void Emit(const char* signal, GVariant* parameters) {
    ASSERT_TRUE(g_dbus_connection_emit_signal(connection_, nullptr, "/test/raw", kWindowInterface,
                                              signal, parameters, nullptr));
  }

 private:
  GDBusConnection* connection_;
};

TEST(MessageBus, PostsAndCopyDataArriveWithEveryField) {
  BusInbox inbox;
  auto window = MessageBus::Connect(kProgramBusName, kMainWnd, inbox.Handler());
  auto sender = MessageBus::Connect("", WindowObjectPath("Sender"), [](const BusMessage&) {});
  ASSERT_TRUE(window && sender);
  ASSERT_EQ(window->NameState(), BusNameResult::Owned);

  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // Copy-data carries no lParam: those rows leave it 0.
  const std::vector<BusMessage> sent = {
      {.name = "Game_Start", .wParam = 0, .lParam = 4},
      {.name = "VELMORA Q7 PRO", .wParam = 0, .lParam = 1},
      {.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", .wParam = 1, .lParam = 0},
      {.name = "WM_HOOK_KEY_SINGLEKEY_MSG", .wParam = kMin, .lParam = kMax},
      {.name = std::string(kMaxBusMessageName, '~'), .wParam = -1, .lParam = -1},
      {.name = "WM_COPYDATA", .wParam = 7, .dataKind = 1, .data = {0, 1, 0x7F, 0xFF}},
      {.name = "WM_COPYDATA", .wParam = -7, .dataKind = 2, .data = Block(kMaxCopyDataSize)},
      {.name = "WM_COPYDATA", .dataKind = 0xFFFFFFFFu},  // a kind alone is copy-data too
  };
  for (const BusMessage& message : sent) {
    // A post returns once the window's handler has run.
    EXPECT_TRUE(sender->PostTo(kProgramBusName, kMainWnd, message)) << message.name;
  }
  EXPECT_EQ(inbox.Messages(), sent);

  // Without waiting, the same messages arrive the same way, in order.
  for (const BusMessage& message : sent) {
    EXPECT_TRUE(sender->PostWithoutWaiting(kProgramBusName, kMainWnd, message)) << message.name;
  }
  ASSERT_TRUE(inbox.WaitFor(2 * sent.size()));
  const std::vector<BusMessage> all = inbox.Messages();
  EXPECT_EQ(std::vector<BusMessage>(all.begin() + sent.size(), all.end()), sent);
}

TEST(MessageBus, BroadcastReachesEveryOtherConnectionButNotItsSender) {
  BusInbox announcerInbox, ownerInbox, anonymousInbox;
  auto announcer = MessageBus::Connect(kProgramBusName, kMainWnd, announcerInbox.Handler());
  auto other = MessageBus::Connect("io.github.velmora.Q7Pro.AudioRecord",
                                   WindowObjectPath("AudioRecord"), ownerInbox.Handler());
  auto anonymous = MessageBus::Connect("", WindowObjectPath("WorkTool"), anonymousInbox.Handler());
  ASSERT_TRUE(announcer && other && anonymous);

  const BusMessage announce{
      .name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}", .wParam = 1, .lParam = 1};
  ASSERT_TRUE(announcer->Broadcast(announce));
  ASSERT_TRUE(ownerInbox.WaitFor(1));
  ASSERT_TRUE(anonymousInbox.WaitFor(1));
  EXPECT_EQ(ownerInbox.Messages(), std::vector<BusMessage>{announce});
  EXPECT_EQ(anonymousInbox.Messages(), std::vector<BusMessage>{announce});

  // The bus hands the sender its own signal before anything sent after it was received, so
  // once this post arrived an echo of the broadcast would have arrived first.
  const BusMessage marker{.name = "marker"};
  ASSERT_TRUE(other->PostTo(kProgramBusName, kMainWnd, marker));
  EXPECT_EQ(announcerInbox.Messages(), std::vector<BusMessage>{marker});
}

TEST(MessageBus, TheProgramNameHasOneOwnerAndASecondInstanceReachesIt) {
  BusInbox firstInbox, secondInbox;
  auto first = MessageBus::Connect(kProgramBusName, kMainWnd, firstInbox.Handler());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->NameState(), BusNameResult::Owned);
  auto rival = MessageBus::Connect(kProgramBusName, kMainWnd, secondInbox.Handler());
  ASSERT_TRUE(rival);
  EXPECT_EQ(rival->NameState(), BusNameResult::OwnedByOther);

  // The second instance connects without a name and tells the first to come to the front.
  auto second = MessageBus::Connect("", kMainWnd, secondInbox.Handler());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->NameState(), BusNameResult::NotRequested);
  const BusMessage toFront{.name = "VELMORA Q7 PRO", .wParam = 0, .lParam = 1};
  EXPECT_TRUE(second->PostTo(kProgramBusName, kMainWnd, toFront));
  EXPECT_EQ(firstInbox.Messages(), std::vector<BusMessage>{toFront});
  EXPECT_TRUE(secondInbox.Messages().empty());

  // The name is free as soon as its owner is gone; the rival did not queue for it.
  first.reset();
  EXPECT_EQ(rival->NameState(), BusNameResult::OwnedByOther);
  auto next = MessageBus::Connect(kProgramBusName, kMainWnd, firstInbox.Handler());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->NameState(), BusNameResult::Owned);
}

TEST(MessageBus, RefusedMessagesNeverReachTheWindow) {
  BusInbox inbox;
  auto window = MessageBus::Connect(kProgramBusName, kMainWnd, inbox.Handler());
  ASSERT_TRUE(window);
  RawConnection raw;
  ASSERT_TRUE(raw.Connected());

  struct Case {
    const char* what;
    std::string name;
    int dataSize;  // -1: a post; otherwise copy-data with a block of this size
  };
  const Case cases[] = {
      {"non-ASCII name", "Game_Start\xC3\xA9", -1},
      {"65-byte name", std::string(kMaxBusMessageName + 1, 'n'), -1},
      {"empty name", "", -1},
      {"control character in the name", "Game\tStart", -1},
      {"DEL in the name", "Game\x7FStart", -1},
      {"non-ASCII name with a block", "Daten_\xC3\xA4", 4},
      {"block over 64 KiB", "WM_COPYDATA", static_cast<int>(kMaxCopyDataSize) + 1},
  };
  for (const Case& c : cases) {
    GVariant* parameters;
    if (c.dataSize < 0) {
      parameters = g_variant_new("(sxx)", c.name.c_str(), gint64{1}, gint64{2});
    } else {
      const std::vector<uint8_t> block = Block(c.dataSize);
      parameters = g_variant_new(
          "(sxu@ay)", c.name.c_str(), gint64{1}, 1u,
          g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, block.data(), block.size(), 1));
    }
    EXPECT_EQ(raw.Call(c.dataSize < 0 ? "Post" : "CopyData", parameters), kInvalidMessageError)
        << c.what;
  }

  // Broadcasts have nobody to answer: the bad ones are dropped and the good one that follows
  // them from the same sender arrives alone.
  raw.Emit("Broadcast", g_variant_new("(sxx)", "Spiel\xC3\xA9", gint64{1}, gint64{1}));
  raw.Emit("Broadcast", g_variant_new("(sxx)", std::string(65, 'b').c_str(), gint64{1}, gint64{1}));
  raw.Emit("Broadcast", g_variant_new("(s)", "Game_Start"));  // wrong argument types
  raw.Emit("Broadcast", g_variant_new("(sxx)", "Game_End", gint64{1}, gint64{2}));
  ASSERT_TRUE(inbox.WaitFor(1));
  EXPECT_EQ(inbox.Messages(),
            std::vector<BusMessage>({{.name = "Game_End", .wParam = 1, .lParam = 2}}));
}

TEST(MessageBus, WhatCannotCrossIsNotSent) {
  BusInbox inbox;
  auto window = MessageBus::Connect(kProgramBusName, kMainWnd, inbox.Handler());
  auto sender = MessageBus::Connect("", WindowObjectPath("Sender"), [](const BusMessage&) {});
  ASSERT_TRUE(window && sender);

  struct Case {
    const char* what;
    std::string busName;
    std::string path;
    BusMessage message;
  };
  const Case posts[] = {
      {"non-ASCII name", kProgramBusName, kMainWnd, {.name = "Game_\xC3\xA9nd"}},
      {"65-byte name", kProgramBusName, kMainWnd, {.name = std::string(65, 'n')}},
      {"empty name", kProgramBusName, kMainWnd, {.name = ""}},
      {"block over 64 KiB",
       kProgramBusName,
       kMainWnd,
       {.name = "WM_COPYDATA", .dataKind = 1, .data = Block(kMaxCopyDataSize + 1)}},
      {"nobody owns the name", "io.github.velmora.Q7Pro.Nobody", kMainWnd, {.name = "Game_Start"}},
      {"no window at the path", kProgramBusName, WindowObjectPath("Nowhere"), {.name = "Game_End"}},
      {"not a bus name", "not a bus name", kMainWnd, {.name = "Game_Start"}},
      {"not an object path", kProgramBusName, "MainWnd", {.name = "Game_Start"}},
  };
  for (const Case& c : posts) {
    EXPECT_FALSE(sender->PostTo(c.busName, c.path, c.message)) << c.what;
  }
  // Without waiting nothing is noticed at the other end, but what cannot cross is not sent.
  for (const Case& c : posts) {
    const std::string what = c.what;
    if (what != "nobody owns the name" && what != "no window at the path") {
      EXPECT_FALSE(sender->PostWithoutWaiting(c.busName, c.path, c.message)) << c.what;
    }
  }
  EXPECT_FALSE(sender->Broadcast({.name = std::string(65, 'b')}));
  EXPECT_FALSE(sender->Broadcast({.name = "WM_COPYDATA", .dataKind = 1, .data = {1, 2}}));

  // Whatever went out would have arrived before this.
  ASSERT_TRUE(sender->PostTo(kProgramBusName, kMainWnd, {.name = "marker"}));
  EXPECT_EQ(inbox.Messages(), std::vector<BusMessage>({{.name = "marker"}}));
}

TEST(MessageBus, AWindowWithoutAHandlerTakesMessagesAndDropsThem) {
  const std::string otherName = "io.github.velmora.Q7Pro.WorkTool";
  const std::string otherPath = WindowObjectPath("WorkTool");
  auto window = MessageBus::Connect(kProgramBusName, kMainWnd, nullptr);
  auto other = MessageBus::Connect(otherName, otherPath, nullptr);
  ASSERT_TRUE(window && other);
  EXPECT_TRUE(other->PostTo(kProgramBusName, kMainWnd, {.name = "Game_Start", .lParam = 4}));
  EXPECT_TRUE(other->PostTo(kProgramBusName, kMainWnd,
                            {.name = "WM_COPYDATA", .dataKind = 1, .data = {1}}));
  EXPECT_TRUE(window->Broadcast({.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}"}));
  // The broadcast is handled on the other side before this post that follows it.
  EXPECT_TRUE(window->PostTo(otherName, otherPath, {.name = "marker"}));
}

TEST(MessageBus, TheGdbusLinesOfTheDocumentationReachTheMainWindow) {
  BusInbox inbox;
  auto window = MessageBus::Connect(kProgramBusName, kMainWnd, inbox.Handler());
  ASSERT_TRUE(window);

  std::ifstream docs(velmora::platform::SourceTreeDir() + "/docs/dbus.md");
  ASSERT_TRUE(docs) << "docs/dbus.md";
  std::vector<std::string> commands;
  for (std::string line; std::getline(docs, line);) {
    // The window's lines; the device API's have a test of their own.
    if (line.rfind("gdbus call ", 0) == 0 && line.find("/MainWnd ") != std::string::npos)
      commands.push_back(line);
  }
  // In the order the documentation lists them.
  const std::vector<BusMessage> expected = {
      {.name = "VELMORA Q7 PRO", .wParam = 0, .lParam = 1},
      {.name = "Game_Start", .wParam = 0, .lParam = 4},
      {.name = "Game_End", .wParam = 1, .lParam = 4},
      {.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", .wParam = 1, .lParam = 0},
      {.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}", .wParam = 1, .lParam = 1},
  };
  ASSERT_EQ(commands.size(), expected.size());
  for (const std::string& command : commands) {
    // gdbus runs as a process of its own, against the test's bus named in the environment.
    const test_support::ProgramRun run = test_support::RunCommand(command + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
  }
  EXPECT_EQ(inbox.Messages(), expected);
}

TEST(MessageBus, WithoutASessionBusConnectGivesNullAndSaysSoOnce) {
  testing::ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", testing::kNoBusAddress);
  DebugCapture capture;
  EXPECT_EQ(MessageBus::Connect(kProgramBusName, kMainWnd, [](const BusMessage&) {}), nullptr);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(MessageBus, ConnectRefusesNamesAndPathsTheBusWouldNotTake) {
  struct Case {
    std::string busName;
    std::string path;
  };
  const Case cases[] = {
      {"not a bus name", kMainWnd},
      {":1.42", kMainWnd},  // a connection's unique name cannot be asked for
      {kProgramBusName, "MainWnd"},
      {kProgramBusName, "/io/github/velmora/Q7Pro/Main Wnd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBus::Connect(c.busName, c.path, [](const BusMessage&) {}), nullptr)
        << c.busName << " " << c.path;
  }
}

}  // namespace
}  // namespace velmora::platform
