// A tiny HTTP proxy for trying the client's proxy use: CONNECT tunnels and plain requests.
#pragma once

#include "server_options.h"

namespace velmora::update_server {

// Listens like the update server ("listening on HOST:PORT"); for each connection reads the
// request head, logs its method and target, and then either tunnels (CONNECT host:port,
// answered "200 Connection established") or forwards an absolute-form request
// ("POST http://host:port/path") to its origin with the target cut to the path. Runs until
// killed; returns the exit code when it cannot start.
int RunConnectProxy(const ServerOptions& options);

}  // namespace velmora::update_server
