/*
 * Parses the options in one pass; a repeated option, --wav without a non-empty name after it, or
 * an unknown word stops the scan at once and returns with usable still false and error set.
 */
#include "record_arguments.h"

namespace velmora::audio_record {

RecordArguments ParseRecordArguments(const std::vector<std::string>& args) {
  RecordArguments result;
  bool wavGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      result.help = true;
    } else if (arg == "--print") {
      if (result.print) {
        result.error = "--print is given twice";
        return result;
      }
      result.print = true;
    } else if (arg == "--wav") {
      if (wavGiven) {
        result.error = "--wav is given twice";
        return result;
      }
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        result.error = "--wav needs a file name";
        return result;
      }
      wavGiven = true;
      result.wavPath = args[++i];
    } else {
      result.error = "unknown argument: " + arg;
      return result;
    }
  }
  // Also reached for an empty list; --help does not stop the scan, so a later bad argument still
  // makes the result unusable.
  result.usable = true;
  return result;
}

}  // namespace velmora::audio_record
