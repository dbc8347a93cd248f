/*
 * Parses the text form of a hot-plug script into HotplugSteps. ParseHotplugSteps skips blank and #
 * lines and hands every other line to ParseStep. ParseStep reads the time, matches the action
 * against one table and the normalised remaining words against another, reading a percent first
 * for battery steps. The first bad line stops parsing with its number and reason.
 */
#include "sim/hotplug_script_file.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace velmora::sim {
namespace {

struct ActionName {
  const char* name;
  HotplugAction action;
};
// The actions a script file names; a misdeclared plug needs usages a line does not carry.
constexpr ActionName kActionNames[] = {
    {"plug", HotplugAction::Plug},
    {"unplug", HotplugAction::Unplug},
    {"move-to-receiver", HotplugAction::MoveToReceiver},
    {"move-to-cable", HotplugAction::MoveToCable},
    {"link-lost", HotplugAction::LinkLost},
    {"link-regained", HotplugAction::LinkRegained},
    {"charge", HotplugAction::Charge},
    {"discharge", HotplugAction::Discharge},
    {"battery", HotplugAction::BatteryLevel},
};

// A battery level: 0-100, a percent sign allowed after it.
std::optional<int> ParsePercent(std::string word) {
  // Only one trailing % is dropped; "50%%" then fails the digit check.
  if (!word.empty() && word.back() == '%') word.pop_back();
  // Three digits at most keeps stoi in range; "100" passes and "101" is refused below.
  if (word.empty() || word.size() > 3 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int percent = std::stoi(word);
  if (percent > 100) return std::nullopt;
  return percent;
}

struct ProductName {
  const char* name;
  ProductKind kind;
};
constexpr ProductName kProductNames[] = {
    {"keyboard", ProductKind::Keyboard},  {"keyboard receiver", ProductKind::KeyboardReceiver},
    {"mouse", ProductKind::Mouse},        {"mouse receiver", ProductKind::MouseReceiver},
    {"mouse pad", ProductKind::MousePad}, {"headset", ProductKind::Headset},
};

// Blanks and dashes between words become one blank: "mouse-pad" and "mouse  pad" are
// "mouse pad".
std::string Words(std::string_view text) {
  std::string out;
  bool gap = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '-') {
      // A gap counts only after some word, so leading separators vanish, and a blank is written
      // only before a following character, so trailing ones add none: " -mouse--pad " gives "mouse
      // pad".
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

std::optional<HotplugStep> ParseStep(const std::string& line, std::string& what) {
  std::istringstream words(line);
  std::string at, action;
  words >> at >> action;
  std::string rest;
  // rest holds everything after the action, leading blank included; Words drops that blank later.
  std::getline(words, rest);
  HotplugStep step;
  // Nine digits at most, so stoull cannot overflow.
  if (at.empty() || at.size() > 9 ||
      !std::all_of(at.begin(), at.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    what = "a time in milliseconds first";
    return std::nullopt;
  }
  step.atMs = std::stoull(at);
  const auto named = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                  [&](const ActionName& a) { return action == a.name; });
  if (named == std::end(kActionNames)) {
    what = "unknown action \"" + action + "\"";
    return std::nullopt;
  }
  step.action = named->action;
  if (step.action == HotplugAction::BatteryLevel) {
    std::istringstream tail(rest);
    std::string level;
    tail >> level;
    const std::optional<int> percent = ParsePercent(level);
    if (!percent) {
      what = "a battery level of 0-100 after \"battery\"";
      return std::nullopt;
    }
    step.percent = *percent;
    // What follows the level becomes the product words; with nothing left, getline fails, rest is
    // cleared, and the lookup below reports the empty product as unknown.
    if (!std::getline(tail, rest)) rest.clear();  // nothing after the level
  }
  const std::string product = Words(rest);
  const auto kind = std::find_if(std::begin(kProductNames), std::end(kProductNames),
                                 [&](const ProductName& p) { return product == p.name; });
  if (kind == std::end(kProductNames)) {
    what = "unknown product \"" + product + "\"";
    return std::nullopt;
  }
  step.product = kind->kind;
  return step;
}

}  // namespace

std::optional<std::vector<HotplugStep>> ParseHotplugSteps(std::string_view text,
                                                          std::string& error) {
  std::vector<HotplugStep> steps;
  std::istringstream lines{std::string(text)};
  size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // Dropping a trailing carriage return lets files with CRLF line ends parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // number also counts skipped lines, so error line numbers match the file.
    if (first == std::string::npos || line[first] == '#') continue;
    std::string what;
    const std::optional<HotplugStep> step = ParseStep(line, what);
    if (!step) {
      error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    }
    steps.push_back(*step);
  }
  return steps;
}

}  // namespace velmora::sim
