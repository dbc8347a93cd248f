// velmora-update-check: asks the configured update server about one target, for packagers and
// support.

#include <iostream>
#include <string>
#include <vector>

#include "update_check.h"

int main(int argc, char** argv) {
  return velmora::update_check::RunUpdateCheck(std::vector<std::string>(argv + 1, argv + argc),
                                               std::cout, std::cerr);
}
