// io.github.velmora.Q7Pro.Updates: the settings window's update check for other programs
// (velmora-ctl updates). The targets are read on the UI thread; the queries run on the bus
// thread, so the window is not held while the server is asked.
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/scripting/api_feature.h"
#include "app/windows/set_wnd.h"
#include "update/installed_version.h"
#include "update/update_query.h"
#include "update/update_rows.h"

namespace velmora::app {
namespace {

using platform::BusReply;

// Turns the overall status from StatusAfterCheck into the word sent as the reply's second value,
// and any status other than available or failed reads as "latest".
const char* StatusName(int32_t status) {
  if (status == update::kStatusAvailable) return "available";
  if (status == update::kStatusFailed) return "failed";
  return "latest";
}

// Only the method "Check" is served. The targets are gathered on the UI thread through onUi, then
// each target is queried here in turn, and the reply carries one tab-separated line per target
// (name, current version, new version, state name) followed by the overall status word.
BusReply UpdatesCall(const platform::BusCall& call, const OnUiThread& onUi) {
  if (call.method != "Check")
    return BusReply::Error(kInvalidArgumentError, "no such method: " + call.method);
  std::vector<update::UpdateTarget> targets;
  bool started = false;
  // The lambda captures by reference, and started and targets are read right after onUi returns,
  // so the code relies on the lambda having run by then.
  onUi([&](CMainWnd* window) {
    if (window == nullptr) return;
    started = true;
    targets = TargetsForSettings(window->SelectorEntryVersions(), update::ReadInstalledVersion());
  });
  // The flag stays false when there is no main window.
  if (!started) return BusReply::Error(kDeviceUnreachableError, "the program is not ready");
  std::vector<update::UpdateRow> rows;
  size_t failures = 0;
  std::string lines;
  for (const update::UpdateTarget& target : targets) {
    const update::CheckedRow checked = update::CheckTarget(target, update::QueryUpdate);
    // Failed queries are counted apart from the rows, so that StatusAfterCheck can weigh them with
    // the rows.
    if (checked.failed) ++failures;
    const update::UpdateRow& row = checked.row;
    lines += row.name + "\t" + row.currentVersionText + "\t" + row.newVersionText + "\t" +
             std::string(update::LookOfRowState(row.state).name) + "\n";
    rows.push_back(row);
  }
  BusReply reply;
  // With no targets the first value is the empty string.
  reply.values = {lines, std::string(StatusName(update::StatusAfterCheck(rows, failures)))};
  return reply;
}

}  // namespace

extern const ApiFeature kUpdatesFeature;
const ApiFeature kUpdatesFeature = {.interface = "io.github.velmora.Q7Pro.Updates",
                                    .onManager = true,
                                    .properties = nullptr,
                                    .call = nullptr,
                                    .callOffUi = &UpdatesCall};

}  // namespace velmora::app
