// The program's link to other processes over the session bus, where the Windows program used
// registered window messages: a message posted to another program's window, a copy-data block
// and a broadcast to every listening program. Each process owns a well-known name under
// io.github.velmora.Q7Pro and exports each addressable window as an object named after its
// window class.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

class BusObjectTree;

inline constexpr char kProgramBusName[] = "io.github.velmora.Q7Pro";
inline constexpr char kWindowInterface[] = "io.github.velmora.Q7Pro.Window";
// The error a window answers a message with that it refuses to carry.
inline constexpr char kInvalidMessageError[] = "io.github.velmora.Q7Pro.Error.InvalidMessage";
// Limits of what crosses: a name is printable ASCII of 1 to kMaxBusMessageName bytes, a
// copy-data block at most kMaxCopyDataSize bytes.
inline constexpr size_t kMaxBusMessageName = 64;
inline constexpr size_t kMaxCopyDataSize = 64 * 1024;

// The object path of a window class: "/io/github/velmora/Q7Pro/" + windowClass, e.g.
// "/io/github/velmora/Q7Pro/MainWnd".
std::string WindowObjectPath(std::string_view windowClass);

struct BusMessage {
  std::string name = {};  // registered message name, e.g. "Game_Start"
  int64_t wParam = 0;
  int64_t lParam = 0;
  uint32_t dataKind = 0;           // copy-data kind
  std::vector<uint8_t> data = {};  // copy-data block; a message with a block or a kind is copy-data

  bool operator==(const BusMessage&) const = default;
};

// Why a message may not cross (its name or block is outside the limits above), or null when
// it may.
const char* RefusalOf(std::string_view name, size_t dataSize);
// Whether a message carries a copy-data block (a block or a kind): such messages go as the
// window interface's "CopyData" call, the others as its "Post".
bool IsCopyData(const BusMessage& message);

enum class BusNameResult {
  Owned,         // this connection owns the well-known name
  OwnedByOther,  // another connection owned it already (another instance runs)
  NotRequested,  // connected without a name: reachable only through broadcasts
  NoBus,         // the bus refused the name or the connection to it was lost
};

class MessageBus {
 public:
  using Handler = std::function<void(const BusMessage&)>;

  // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS), exports objectPath with the
  // window interface and asks for wellKnownName without replacing an owner (an empty name asks
  // for none). onMessage runs on the bus thread for every message that arrives (posts,
  // copy-data and broadcasts of other connections) and should only hand it on. Null when there
  // is no session bus (logged once through DebugOutput), or when the name or the path is not
  // a valid bus name or object path. objects, when given, is exported on the same connection
  // (under the same name) and must outlive the bus.
  static std::unique_ptr<MessageBus> Connect(const std::string& wellKnownName,
                                             const std::string& objectPath, Handler onMessage,
                                             BusObjectTree* objects = nullptr);

  // Stops the bus thread and gives the name back; waits at most about a second for the bus.
  ~MessageBus();
  MessageBus(const MessageBus&) = delete;
  MessageBus& operator=(const MessageBus&) = delete;

  // Whether Connect got the well-known name (and the connection still stands).
  BusNameResult NameState() const;

  // Hands the message to a window of another process: "CopyData" for a message with a block
  // or a data kind, "Post" otherwise. True once the window took it (its handler has run);
  // false when the message is outside the limits, nobody owns the name, the window refused it
  // or did not answer within a second.
  [[nodiscard]] bool PostTo(const std::string& wellKnownName, const std::string& objectPath,
                            const BusMessage& message);

  // Hands the message to a window of another process as PostTo does, without waiting: the
  // call goes out marked as needing no answer, so a window that is gone or refuses it goes
  // unnoticed. For a steady stream of messages, where waiting for each answer would cost
  // more than the message; false only when the message is outside the limits or the names
  // are not valid.
  [[nodiscard]] bool PostWithoutWaiting(const std::string& wellKnownName,
                                        const std::string& objectPath, const BusMessage& message);

  // Waits until some connection owns wellKnownName, at most timeoutMs; true once it does
  // (also when it did already). The calling thread runs a context of its own meanwhile.
  [[nodiscard]] bool WaitForOwner(const std::string& wellKnownName, int timeoutMs);

  // Sends the message to every listening connection except this one, as the signal
  // "Broadcast" of this connection's window object. False when the message is outside the
  // limits or carries copy-data (a broadcast has no block), or the bus is gone.
  [[nodiscard]] bool Broadcast(const BusMessage& message);

 private:
  struct State;
  explicit MessageBus(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace velmora::platform
