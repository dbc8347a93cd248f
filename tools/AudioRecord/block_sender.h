// The capture program's spectrum blocks on a session-bus connection of their own, written on
// the thread that sends them.
//
// GDBus writes every message on a worker thread of its own, so each block cost a second
// thread's wake-up and a hand-over besides the capture thread's: at 40 blocks a second that
// was as much as the spectrum itself. libdbus writes a message on the sending thread, so a
// block costs one wake-up. The blocks are the same copy-data method calls the main window
// takes from anyone (its window interface's "CopyData"); the capture program's own name, its
// daemon messages and its name watch stay on its GDBus connection.
#pragma once

#include <memory>
#include <string>

#include "platform/message_bus.h"

struct DBusConnection;

namespace velmora::audio_record {

class BlockSender {
 public:
  // A private connection to the session bus; nullptr without one.
  static std::unique_ptr<BlockSender> Connect();
  ~BlockSender();
  BlockSender(const BlockSender&) = delete;
  BlockSender& operator=(const BlockSender&) = delete;

  // Sends a copy-data message to the window at objectPath of wellKnownName. Without waiting:
  // true once it is written or queued on the connection. Waiting: true once the window
  // answered (at most a second). False for a message that is not copy-data, or a name or path
  // the bus would refuse, or a lost connection.
  bool Send(const std::string& wellKnownName, const std::string& objectPath,
            const platform::BusMessage& message, bool waitForAnswer);

 private:
  explicit BlockSender(DBusConnection* connection) : connection_(connection) {}
  // Drops what the bus sent this connection (its name, answers of calls that expected none):
  // nobody reads them, and they would pile up.
  void DropIncoming();

  DBusConnection* const connection_;
};

}  // namespace velmora::audio_record
