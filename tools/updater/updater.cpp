/*
 * Runs the command the parsed arguments name. A download first checks the output path and prepares
 * the folder. A termination-signal watcher can then cancel the FileDownload, and progress goes to
 * a WindowReport. EndingOf maps the outcome to an exit code and a closing wParam. Each branch of
 * Download queues exactly one closing message through Finish.
 */
#include "updater.h"

#include "hand_over.h"
#include "platform/termination_signals.h"
#include "update/update_data_folder.h"
#include "updater_arguments.h"
#include "window_report.h"

namespace velmora::updater {
namespace {

struct Ending {
  int exitCode;
  int64_t wParam;
};

// kFailed and kCancelled, the result of a signal, share exit 1 and wParam 2, and so does any
// result the switch does not name.
Ending EndingOf(update::DownloadResult result) {
  switch (result) {
    case update::DownloadResult::kDone:
      return {kExitDone, kReportDone};
    case update::DownloadResult::kRefused:
    case update::DownloadResult::kDigestMismatch:
      return {kExitRefused, kReportRefused};
    case update::DownloadResult::kFailed:
    case update::DownloadResult::kCancelled:
      break;
  }
  return {kExitFailed, kReportFailed};
}

int Download(const update::DownloadRequest& request, std::ostream& err) {
  // Created first so that even the early refusals reach the window.
  WindowReport report;
  if (!update::IsUpdateDataFile(request.outputPath)) {
    err << "refused: the output must be a file name in " << update::UpdateDataFolder() << "\n";
    report.Finish(kReportRefused);
    return kExitRefused;
  }
  std::string error;
  if (!update::PrepareUpdateDataFolder(error)) {
    err << "refused: " << error << "\n";
    report.Finish(kReportRefused);
    return kExitRefused;
  }
  update::FileDownload download;
  platform::TerminationSignals signals;
  // The handler holds download by reference; signals is declared after download, so it is
  // destroyed first and no handler outlives the object it cancels.
  if (!signals.Start([&download](int) { download.Cancel(); })) {
    err << "cannot watch for the end signals\n";
    report.Finish(kReportFailed);
    return kExitFailed;
  }
  const update::DownloadOutcome outcome =
      download.Run(request, [&report](int percent) { report.Progress(percent); });
  const Ending ending = EndingOf(outcome.result);
  if (outcome.result != update::DownloadResult::kDone) err << outcome.message << "\n";
  report.Finish(ending.wParam);
  return ending.exitCode;
}

}  // namespace

int RunUpdater(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const UpdaterArguments arguments = ParseUpdaterArguments(args);
  switch (arguments.command) {
    case UpdaterCommand::kHandOver:
      return HandOverUpdateFiles(out, err);
    case UpdaterCommand::kDownload:
      // Blocked before Download creates the report thread, because a new thread inherits the
      // signal mask of the one that starts it.
      platform::TerminationSignals::BlockInProcess();
      return Download(arguments.download, err);
    case UpdaterCommand::kUsage:
      break;
  }
  err << arguments.error << "\n" << kUpdaterUsage;
  // The settings window waits for the row it started; a download it asked for with
  // unusable arguments is answered as refused.
  if (!args.empty() && args[0] == "download") {
    platform::TerminationSignals::BlockInProcess();
    WindowReport report;
    report.Finish(kReportRefused);
  }
  return kExitUsage;
}

}  // namespace velmora::updater
