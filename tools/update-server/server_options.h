// The command line of velmora-update-server.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::update_server {

// How the server misbehaves, for trying the client against a faulty server.
enum class Fault {
  kNone,
  kDrop,          // the reply's headers, then the connection closes before any body byte
  kGarbage,       // a body that is no JSON document
  kOverlong,      // the right reply followed by more padding than the client's reply buffer
  kWrongContent,  // a JSON document without the reply keys, served as text/html
};

// How a download misbehaves, for seeing every state of the settings window's rows.
enum class DownloadFault {
  kNone,
  kSlow,           // small pieces with a pause between them (--delay, else 10 ms)
  kStall,          // half the file, then nothing while the connection stays open
  kDrop,           // half the file, then the connection closes
  kWrongDigest,    // the whole file with its first byte changed: its digest does not match
  kRedirect,       // a redirect to the same file on the same server, without the fault
  kRedirectHost,   // a redirect to the same server under another host name
  kRedirectPlain,  // a redirect to http on the same host (meant for an https server)
  kOversized,      // a Content-Length above 200 MB
  kUnsized,        // the file without a Content-Length (chunked)
};

struct ServerOptions {
  bool proxy = false;  // run the CONNECT proxy instead of the update server
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, printed at start
  std::string repliesDir = ".";
  std::string logFile;  // empty: requests are logged to stderr
  std::string certFile;
  std::string keyFile;  // both set: HTTPS
  int delayMs = 0;
  Fault fault = Fault::kNone;
  // Set: every request is answered with redirectStatus and this Location, nothing else.
  std::string redirect;
  int redirectStatus = 307;
  std::string filesDir;  // served under /files/; empty: none
  DownloadFault downloadFault = DownloadFault::kNone;
};

// The download fault of a name ("slow", "stall", "drop", "wrong-digest", "redirect",
// "redirect-host", "redirect-plain", "oversized", "unsized", "none").
std::optional<DownloadFault> ReadDownloadFault(const std::string& name);

inline constexpr const char* kServerUsage =
    "usage: velmora-update-server [--host ADDR] [--port N] [--replies DIR] [--log FILE]\n"
    "                             [--cert FILE --key FILE] [--delay MS]\n"
    "                             [--fault drop|garbage|overlong|wrong-content]\n"
    "                             [--redirect LOCATION [--redirect-status 301|302|303|307|308]]\n"
    "                             [--files DIR [--download-fault NAME]]\n"
    "  download faults (also per request: /files/NAME?fault=...): slow stall drop wrong-digest\n"
    "  redirect redirect-host redirect-plain oversized unsized none\n"
    "       velmora-update-server --proxy [--host ADDR] [--port N] [--log FILE]\n";

// nullopt, with a reason in error, when the arguments cannot be used.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error);

}  // namespace velmora::update_server
