/*
 * Sends copy-data method calls on a private libdbus session-bus connection. Connect opens the
 * connection and stops libdbus from ending the process when the bus goes away. Send rejects a bad
 * message, name or path, builds the call with CopyDataCall, then either queues it expecting no
 * answer or blocks for one. After every send, DropIncoming empties the incoming queue. The
 * destructor flushes what is still queued before it closes the connection.
 */
#include "block_sender.h"

#include <dbus/dbus.h>

#include <cstdint>

namespace velmora::audio_record {
namespace {

// The limit on how long a waiting Send blocks on the window's answer.
constexpr int kAnswerTimeoutMs = 1000;

struct MessageRelease {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using MessageHandle = std::unique_ptr<DBusMessage, MessageRelease>;

// The window interface's "CopyData" call: (name, wParam, kind, block), as the main window's
// interface declares it.
MessageHandle CopyDataCall(const std::string& wellKnownName, const std::string& objectPath,
                           const platform::BusMessage& message) {
  MessageHandle call(dbus_message_new_method_call(wellKnownName.c_str(), objectPath.c_str(),
                                                  platform::kWindowInterface, "CopyData"));
  if (!call) return nullptr;
  const char* name = message.name.c_str();
  const dbus_int64_t wParam = message.wParam;
  const dbus_uint32_t kind = message.dataKind;
  const unsigned char* bytes = message.data.data();
  // libdbus takes the array's length as an int, so the byte count is cast here.
  const int size = static_cast<int>(message.data.size());
  if (!dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &name, DBUS_TYPE_INT64, &wParam,
                                DBUS_TYPE_UINT32, &kind, DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE, &bytes,
                                size, DBUS_TYPE_INVALID)) {
    return nullptr;
  }
  // The bus will not start a service for an unowned name, so the call just fails when the main
  // program is not running.
  dbus_message_set_auto_start(call.get(), FALSE);
  return call;
}

}  // namespace

std::unique_ptr<BlockSender> BlockSender::Connect() {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  // The error's details are not used; only a null connection counts as failure.
  dbus_error_free(&error);
  if (connection == nullptr) return nullptr;
  // libdbus ends a process whose bus connection is lost unless told otherwise; the capture
  // program notices the loss on its GDBus connection and ends in order.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  return std::unique_ptr<BlockSender>(new BlockSender(connection));
}

BlockSender::~BlockSender() {
  // A block the socket could not take at once waits in the connection's queue.
  if (dbus_connection_get_is_connected(connection_)) dbus_connection_flush(connection_);
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
}

bool BlockSender::Send(const std::string& wellKnownName, const std::string& objectPath,
                       const platform::BusMessage& message, bool waitForAnswer) {
  // All checks run before anything is built, so libdbus never sees a name or path it would reject.
  if (!platform::IsCopyData(message) ||
      platform::RefusalOf(message.name, message.data.size()) != nullptr ||
      !dbus_validate_bus_name(wellKnownName.c_str(), nullptr) ||
      !dbus_validate_path(objectPath.c_str(), nullptr)) {
    return false;
  }
  if (!dbus_connection_get_is_connected(connection_)) return false;
  const MessageHandle call = CopyDataCall(wellKnownName, objectPath, message);
  if (!call) return false;
  // Without an answer the call is only queued, and any part the socket cannot take now is written
  // later or flushed by the destructor.
  if (!waitForAnswer) {
    dbus_message_set_no_reply(call.get(), TRUE);
    const bool queued = dbus_connection_send(connection_, call.get(), nullptr) != 0;
    DropIncoming();
    return queued;
  }
  DBusError error;
  dbus_error_init(&error);
  const MessageHandle answer(
      dbus_connection_send_with_reply_and_block(connection_, call.get(), kAnswerTimeoutMs, &error));
  // An error reply from the window or a timeout leaves answer null with the error set, so both
  // count as not answered.
  const bool answered = answer != nullptr && !dbus_error_is_set(&error);
  dbus_error_free(&error);
  DropIncoming();
  return answered;
}

// Runs without blocking and pops only what has already arrived, so it returns at once when the
// queue is empty.
void BlockSender::DropIncoming() {
  while (DBusMessage* incoming = dbus_connection_pop_message(connection_))
    dbus_message_unref(incoming);
}

}  // namespace velmora::audio_record
