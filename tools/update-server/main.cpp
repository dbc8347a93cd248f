// velmora-update-server: a local update server (and proxy) for development and tests.

#include <cstdio>
#include <string>
#include <vector>

#include "connect_proxy.h"
#include "server_options.h"
#include "update_routes.h"

int main(int argc, char** argv) {
  using namespace velmora::update_server;
  std::string error;
  const auto options = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), kServerUsage);
    return 2;
  }
  return options->proxy ? RunConnectProxy(*options) : RunUpdateServer(*options);
}
