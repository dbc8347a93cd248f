// velmora-updater: downloads an update file for the settings window, or hands downloaded
// packages over to the desktop's software installer.

#include <iostream>
#include <string>
#include <vector>

#include "updater.h"

int main(int argc, char** argv) {
  return velmora::updater::RunUpdater(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                      std::cerr);
}
