/*
 * Runs a threaded HTTP proxy. RunConnectProxy accepts connections and hands each to Serve on its
 * own detached thread. Serve reads the head with ReadHead, logs it to the shared RequestLog, opens
 * the upstream connection with ConnectTo and lets Relay copy bytes both ways. Plain requests have
 * their absolute target rewritten to a path, while CONNECT requests are answered locally and then
 * tunnelled untouched. Socket closes each descriptor when its scope ends, including on every early
 * return in Serve.
 */
#include "connect_proxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "request_log.h"

namespace velmora::update_server {
namespace {

constexpr size_t kMaxHead = 16 * 1024;

// Closes the socket when it goes out of scope.
struct Socket {
  int fd = -1;
  explicit Socket(int f) : fd(f) {}
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
};

bool SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL turns a write to a peer that has closed into an error return instead of a
    // SIGPIPE that would end the whole process.
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Bytes up to and including the empty line that ends the request head, and whatever came
// after it in the same reads; nullopt when the head is cut short or too long.
std::optional<std::string> ReadHead(int fd) {
  std::string data;
  char block[4096];
  while (data.find("\r\n\r\n") == std::string::npos) {
    // The limit is checked before each read, so the returned head can exceed kMaxHead by up to one
    // block.
    if (data.size() > kMaxHead) return std::nullopt;
    const ssize_t n = ::recv(fd, block, sizeof block, 0);
    if (n <= 0) return std::nullopt;
    data.append(block, static_cast<size_t>(n));
  }
  return data;
}

int ConnectTo(const std::string& hostPort) {
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos) return -1;
  std::string host = hostPort.substr(0, colon);
  // An IPv6 literal such as "[::1]:8080" is split at its last colon and then loses its brackets,
  // so getaddrinfo gets "::1".
  if (host.size() > 1 && host.front() == '[') host = host.substr(1, host.size() - 2);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), hostPort.substr(colon + 1).c_str(), &hints, &found) != 0)
    return -1;
  // Only the first address getaddrinfo returns is tried; any failure gives -1.
  int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
    ::close(fd);
    fd = -1;
  }
  ::freeaddrinfo(found);
  return fd;
}

// Copies bytes both ways until either side closes.
void Relay(int a, int b) {
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  char block[16384];
  while (::poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = ::recv(fds[i].fd, block, sizeof block, 0);
      if (n <= 0 || !SendAll(fds[1 - i].fd, std::string(block, static_cast<size_t>(n)))) return;
    }
  }
}

// "http://host[:port]/path" split into "host:port" and "/path".
bool SplitAbsoluteTarget(const std::string& target, std::string& hostPort, std::string& path) {
  const std::string scheme = "http://";
  if (target.rfind(scheme, 0) != 0) return false;
  const size_t slash = target.find('/', scheme.size());
  hostPort = target.substr(scheme.size(), slash - scheme.size());
  path = slash == std::string::npos ? "/" : target.substr(slash);
  // A bracketed IPv6 host without a port ends in ']', so "[::1]" still gets ":80" although it
  // contains colons.
  if (hostPort.find(':') == std::string::npos || hostPort.back() == ']') hostPort += ":80";
  return true;
}

void Serve(int clientFd, RequestLog* log) {
  Socket client(clientFd);
  const std::optional<std::string> head = ReadHead(client.fd);
  if (!head) return;
  std::istringstream firstLine(head->substr(0, head->find("\r\n")));
  std::string method, target, version;
  firstLine >> method >> target >> version;
  log->Write({method, target, {}, {}});
  std::string hostPort = target, path;
  const bool tunnel = method == "CONNECT";
  if (!tunnel && !SplitAbsoluteTarget(target, hostPort, path)) {
    SendAll(client.fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  Socket upstream(ConnectTo(hostPort));
  if (upstream.fd < 0) {
    SendAll(client.fd, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  // A tunnel passes on any bytes the client sent after the head. A plain request sends everything
  // after the request line (header lines, blank line, body bytes already read) after the rebuilt
  // "METHOD /path VERSION".
  const std::string rest =
      tunnel ? head->substr(head->find("\r\n\r\n") + 4) : head->substr(head->find("\r\n"));
  const bool ok = tunnel ? SendAll(client.fd, "HTTP/1.1 200 Connection established\r\n\r\n")
                         : SendAll(upstream.fd, method + " " + path + " " + version);
  if (ok && SendAll(upstream.fd, rest)) Relay(client.fd, upstream.fd);
}

}  // namespace

int RunConnectProxy(const ServerOptions& options) {
  RequestLog log(options.logFile);
  // Listens on IPv4 only, and options.host must be a dotted address because inet_pton does no name
  // lookup.
  Socket listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(options.port));
  const int yes = 1;
  ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  socklen_t length = sizeof address;
  if (!log.IsOpen() || listener.fd < 0 ||
      ::inet_pton(AF_INET, options.host.c_str(), &address.sin_addr) != 1 ||
      ::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.fd, 16) != 0 ||
      ::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 2;
  }
  std::printf("listening on %s:%d\n", options.host.c_str(), ntohs(address.sin_port));
  // Flushed so that a process reading this output through a pipe sees the line before any
  // connection is made.
  std::fflush(stdout);
  while (true) {
    const int client = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    // All threads share log, which lives for the whole endless loop; a failed accept is ignored
    // and the loop goes on.
    if (client >= 0) std::thread(Serve, client, &log).detach();
  }
}

}  // namespace velmora::update_server
