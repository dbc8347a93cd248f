// io.github.velmora.Q7Pro.Shooting: a mouse's four shooting patterns: listed, shown bullet by
// bullet, imported from and exported to files with the page's checks, and written to the
// mouse as the page's "shootdate_save_btn" writes them.
#include <string>
#include <tuple>

#include "app/scripting/api_feature.h"
#include "devices/mouse/mouse_device.h"
#include "platform/document_file.h"
#include "profiles/shoot_pattern_file.h"

namespace velmora::app {
namespace {

using devices::COrvaneMouseDevice;
using platform::BusProperties;
using platform::BusReply;
using profiles::kShootPatternCount;
using profiles::ShootFileProblem;

// Serves as the feature's appliesTo test. ShootingCall's static_cast is sound only for devices
// this dynamic_cast accepts.
bool IsMouse(const devices::COrvaneUSBDevice& device) {
  return dynamic_cast<const COrvaneMouseDevice*>(&device) != nullptr;
}

// Reports fixed counts, the same for every mouse.
BusProperties ShootingProperties(devices::COrvaneUSBDevice&) {
  return {{"PatternCount", static_cast<uint32_t>(kShootPatternCount)},
          {"BulletCount", static_cast<uint32_t>(profiles::kShootBulletCount)}};
}

// Marks a fault in the caller's arguments, as opposed to kDeviceUnreachableError.
BusReply Invalid(const std::string& message) {
  return BusReply::Error(kInvalidArgumentError, message);
}

// Builds a reply whose single value is the text.
BusReply Text(std::string text) { return {.values = {std::move(text)}}; }

// The pattern number of argument 0; nullopt when it is not 0-3.
std::optional<int> PatternArgument(const platform::BusCall& call) {
  const std::optional<uint32_t> n = call.args.empty() ? std::nullopt : WholeNumberOf(call.args[0]);
  // With four patterns, 4 and above give nullopt, as does a missing or unreadable argument 0.
  if (!n || *n >= static_cast<uint32_t>(kShootPatternCount)) return std::nullopt;
  return static_cast<int>(*n);
}

// A path of argument 1; only absolute paths, as the program's working folder is not the
// caller's.
std::optional<std::string> PathArgument(const platform::BusCall& call) {
  // Only a string at argument 1 counts. Relative or empty paths give nullopt.
  const auto* path = call.args.size() > 1 ? std::get_if<std::string>(&call.args[1]) : nullptr;
  if (path == nullptr || path->empty() || path->front() != '/') return std::nullopt;
  return *path;
}

// Gives the pattern's state: "broken: " and the reason when the user's copy fails to read as a
// pattern; otherwise "default" or "changed".
std::string StateOf(const COrvaneMouseDevice& mouse, int n) {
  const std::string path = profiles::ShootPatternPath(mouse.UserDataFolder(), n);
  Json::Value document;
  const ShootFileProblem problem = profiles::ReadShootPatternFile(path, document);
  if (problem != ShootFileProblem::None)
    return "broken: " + std::string(profiles::ShootProblemDescription(problem));
  std::string mine, shipped;
  // Compares the raw bytes of the user's copy with the shipped copy in DefaultDataFolder. A file
  // with the same values but different formatting counts as "changed", and so does a failed read
  // of either file.
  const bool same = platform::ReadDocumentFile(path, mine) &&
                    platform::ReadDocumentFile(
                        profiles::ShootPatternPath(mouse.DefaultDataFolder(), n), shipped) &&
                    mine == shipped;
  return same ? "default" : "changed";
}

// List() -> s: "N<TAB>file<TAB>state" per pattern, state "default", "changed" or "broken: why".
BusReply List(const COrvaneMouseDevice& mouse) {
  std::string text;
  // Writes one line per pattern, each ending in "\n".
  for (int n = 0; n < kShootPatternCount; ++n) {
    text += std::to_string(n) + "\t" + profiles::ShootPatternFileName(n) + "\t" +
            StateOf(mouse, n) + "\n";
  }
  return Text(text);
}

// Show(u pattern) -> s: "bullet<TAB>x<TAB>y<TAB>delay" per bullet, x below 0 to the left and y
// below 0 upwards.
BusReply Show(const ApiCall& api, const COrvaneMouseDevice& mouse) {
  const std::optional<int> n = PatternArgument(api.call);
  if (!n) return Invalid("pattern: 0 to 3");
  Json::Value document;
  // Reads the user's copy, the one that Import replaces and Upload sends.
  const ShootFileProblem problem = profiles::ReadShootPatternFile(
      profiles::ShootPatternPath(mouse.UserDataFolder(), *n), document);
  if (problem != ShootFileProblem::None)
    return Invalid("pattern " + std::to_string(*n) + ": " +
                   std::string(profiles::ShootProblemDescription(problem)));
  std::string text;
  for (int b = 0; b < profiles::kShootBulletCount; ++b) {
    const profiles::ShootBullet bullet = profiles::BulletOf(document, b);
    // Turns the left and up flags into signs. For example, x = 3 with left set is shown as -3.
    text += std::to_string(b) + "\t" + std::to_string(bullet.left ? -bullet.x : bullet.x) + "\t" +
            std::to_string(bullet.up ? -bullet.y : bullet.y) + "\t" + std::to_string(bullet.delay) +
            "\n";
  }
  return Text(text);
}

// Import(u pattern, s path): the file's checks as the page's; a refused file changes nothing.
BusReply Import(const ApiCall& api, COrvaneMouseDevice& mouse) {
  const std::optional<int> n = PatternArgument(api.call);
  if (!n) return Invalid("pattern: 0 to 3");
  const std::optional<std::string> path = PathArgument(api.call);
  if (!path) return Invalid("path: an absolute file path");
  // ImportShootPattern checks the file against the user's data folder for pattern n; a refusal
  // leaves nothing changed.
  const ShootFileProblem problem = profiles::ImportShootPattern(mouse.UserDataFolder(), *n, *path);
  if (problem != ShootFileProblem::None)
    return Invalid(*path + ": " + std::string(profiles::ShootProblemDescription(problem)));
  // Only when the page's shoot panel exists is it told to reload pattern n.
  if (devices::ShootPanelLink* panel = mouse.GetShootPanel()) panel->PatternFileChanged(*n);
  return {};
}

// Export(u pattern, s path).
BusReply Export(const ApiCall& api, const COrvaneMouseDevice& mouse) {
  const std::optional<int> n = PatternArgument(api.call);
  if (!n) return Invalid("pattern: 0 to 3");
  const std::optional<std::string> path = PathArgument(api.call);
  if (!path) return Invalid("path: an absolute file path");
  // Writes out the user's copy of the pattern.
  if (!profiles::ExportShootPattern(mouse.UserDataFolder(), *n, *path))
    return Invalid(*path + ": the pattern cannot be written there");
  return {};
}

// Upload(): the four patterns to the mouse.
BusReply Upload(COrvaneMouseDevice& mouse) {
  const devices::ShootUploadResult upload = mouse.UploadShootPatterns();
  // A pattern refused by the checks is reported as an argument error, before the send result is
  // looked at.
  if (upload.refusedPattern >= 0)
    return Invalid("pattern " + std::to_string(upload.refusedPattern) + ": " +
                   std::string(profiles::ShootProblemDescription(upload.problem)));
  if (!transport::Succeeded(upload.result))
    return BusReply::Error(kDeviceUnreachableError, "the mouse did not take the patterns");
  return {};
}

BusReply ShootingCall(const ApiCall& api) {
  // The static_cast relies on IsMouse having accepted the device. Unknown methods get an
  // invalid-argument reply.
  auto& mouse = static_cast<COrvaneMouseDevice&>(*api.device);
  if (api.call.method == "List") return List(mouse);
  if (api.call.method == "Show") return Show(api, mouse);
  if (api.call.method == "Import") return Import(api, mouse);
  if (api.call.method == "Export") return Export(api, mouse);
  if (api.call.method == "Upload") return Upload(mouse);
  return Invalid("no such method: " + api.call.method);
}

}  // namespace

// The extern declaration gives the const object external linkage so other files can use it.
extern const ApiFeature kShootingFeature;
// onManager is false: the interface is per device, with properties read per mouse and only devices
// passing IsMouse included.
const ApiFeature kShootingFeature = {.interface = "io.github.velmora.Q7Pro.Shooting",
                                     .onManager = false,
                                     .properties = &ShootingProperties,
                                     .managerProperties = nullptr,
                                     .call = &ShootingCall,
                                     .appliesTo = &IsMouse};

}  // namespace velmora::app
