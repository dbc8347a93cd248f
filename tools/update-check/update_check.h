// velmora-update-check's work: one update query from the command line, printed as key=value lines.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "update/update_reply.h"

namespace velmora::update_check {

inline constexpr const char* kUsage =
    "usage: velmora-update-check [--firmware] APP_KEY VERSION\n"
    "  VERSION: decimal, or hexadecimal with 0x\n";

// A version argument: decimal digits, or "0x" and hexadecimal digits, within 32 bits.
std::optional<int32_t> ParseVersionArgument(const std::string& text);

// status, device_id, name, current, new, version_name, path and sha256, one "key=value" line
// each.
void PrintResult(const update::UpdateQueryResult& result, std::ostream& out);

// Runs the query the arguments ask for and prints it; 0 when a reply document was read, 1
// when not, 2 for unusable arguments (usage on err).
int RunUpdateCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora::update_check
