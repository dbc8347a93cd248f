// velmora-audio-record: the capture program of VELMORA Q7 PRO's music lighting. It sends the
// spectrum of what the computer plays to the program's main window.

#include <iostream>
#include <string>
#include <vector>

#include "audio_record.h"

int main(int argc, char** argv) {
  return velmora::audio_record::RunAudioRecord(std::vector<std::string>(argv + 1, argv + argc),
                                               std::cout, std::cerr);
}
