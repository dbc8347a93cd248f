// velmora-ctl updates: the settings window's update check, its rows printed as a table or JSON.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "ctl.h"

namespace velmora::ctl {
namespace {

// The check waits for the server, four queries with their own time-outs at most.
constexpr int kCheckTimeoutMs = 300000;

bool NoArguments(const Args& args) { return args.empty(); }

using Row = std::array<std::string, 4>;  // name, current, new, state

// Splits each line into four fields at its first three tabs; the last field keeps any further
// tabs, and missing fields stay empty. For example, "mouse\t1.2" gives {mouse, 1.2, "", ""}. Empty
// lines are dropped.
std::vector<Row> SplitRows(const std::string& lines) {
  std::vector<Row> rows;
  size_t start = 0;
  while (start < lines.size()) {
    // When the text has no final newline, find returns npos, so the line runs to the end and start
    // then passes the size, ending the loop.
    const size_t end = std::min(lines.find('\n', start), lines.size());
    const std::string line = lines.substr(start, end - start);
    Row row;
    size_t from = 0;
    for (size_t i = 0; i < row.size(); ++i) {
      const size_t tab = i + 1 < row.size() ? line.find('\t', from) : std::string::npos;
      row[i] = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
      from = tab == std::string::npos ? line.size() : tab + 1;
    }
    if (!line.empty()) rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

int Updates(Ctl& ctl, const Args&) {
  GVariant* reply = ctl.Call(kManagerPath, kUpdatesInterface, "Check", nullptr, kCheckTimeoutMs);
  if (reply == nullptr) return ctl.ExitCode();
  const gchar* lines = nullptr;
  const gchar* status = nullptr;
  // The &s format borrows the strings from reply, so rows and statusText must be copied out before
  // the unref below.
  g_variant_get(reply, "(&s&s)", &lines, &status);
  const std::vector<Row> rows = SplitRows(lines);
  const std::string statusText = status;
  g_variant_unref(reply);
  if (ctl.Json()) {
    std::string json = "{\"status\": " + JsonString(statusText) + ", \"rows\": [";
    for (size_t i = 0; i < rows.size(); ++i) {
      json += std::string(i == 0 ? "" : ", ") + "{\"name\": " + JsonString(rows[i][0]) +
              ", \"current\": " + JsonString(rows[i][1]) + ", \"new\": " + JsonString(rows[i][2]) +
              ", \"state\": " + JsonString(rows[i][3]) + "}";
    }
    std::printf("%s]}\n", json.c_str());
    return kExitDone;
  }
  const Row header = {"NAME", "CURRENT", "NEW", "STATE"};
  // Each column is as wide as its longest cell, header included. The last column is printed
  // unpadded, so only the first three widths matter.
  std::array<size_t, 4> widths{};
  for (const Row& row : rows)
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  for (size_t i = 0; i < header.size(); ++i) widths[i] = std::max(widths[i], header[i].size());
  const auto print = [&](const Row& row) {
    for (size_t i = 0; i + 1 < row.size(); ++i)
      std::printf("%-*s  ", static_cast<int>(widths[i]), row[i].c_str());
    std::printf("%s\n", row[3].c_str());
  };
  print(header);
  for (const Row& row : rows) print(row);
  std::printf("status: %s\n", statusText.c_str());
  return kExitDone;
}

constexpr Verb kVerbs[] = {
    {"updates",
     "velmora-ctl updates [--json]\n"
     "  asks the update server about the program and each connected device model, as the\n"
     "  settings window does: name, current and new version, state (newer, newest,\n"
     "  unavailable), and the status (available, failed, latest)\n",
     &NoArguments, &Updates},
};

}  // namespace

extern const Feature kUpdateVerbs;
const Feature kUpdateVerbs = {.verbs = kVerbs, .completions = {}};

}  // namespace velmora::ctl
