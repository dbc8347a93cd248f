// The rows of the update list: the states a row goes through, what each state shows, how one
// update target becomes a row by asking the update server, the list's status, and the names the
// downloaded files get.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_data_folder.h"
#include "update/update_reply.h"
#include "update/update_target.h"

namespace velmora::update {

// Row states (UpdateRowState). The numbers are the design's and are kept so that the window,
// the bus and velmora-ctl agree on them.
inline constexpr int32_t kRowUnavailable = 0;  // newer, but the reply names no usable download
inline constexpr int32_t kRowNewer = 1;        // a newer version exists
inline constexpr int32_t kRowNewerToo = 2;     // a newer version exists (kept for the design)
inline constexpr int32_t kRowWaiting = 3;      // chosen, waiting for its download
inline constexpr int32_t kRowDownloading = 4;
inline constexpr int32_t kRowDownloaded = 5;  // firmware kept in the UpdateData folder
inline constexpr int32_t kRowInstalling = 6;  // handed to the desktop's software installer
inline constexpr int32_t kRowNewest = 7;      // newest version, or no answer
inline constexpr int32_t kRowFailed = 8;      // the download or the hand-over failed
inline constexpr int32_t kRowStateCount = 9;

struct RowStateLook {
  std::string_view textId;  // language key of the row's status text
  std::string_view name;    // the state as velmora-ctl prints it
  bool progressShown;
  bool doneShown;
  bool choosable;       // the row's check box is enabled
  uint32_t textColour;  // the check box's text, normal and selected (ARGB)
  uint32_t disabledTextColour;
};

// The look of a state; a state outside 0..8 looks like kRowNewest.
const RowStateLook& LookOfRowState(int32_t state);

// True for a state in which the window may be closed (1, 2, 7 and 8).
bool RowAllowsClosing(int32_t state);

// Status values of the list (what "Update_Status_text" shows).
inline constexpr int32_t kStatusChecking = 0;
inline constexpr int32_t kStatusAvailable = 1;
inline constexpr int32_t kStatusFailed = 2;
inline constexpr int32_t kStatusUpdating = 3;
inline constexpr int32_t kStatusLatest = 4;

// The language key of a status; kStatusChecking's for anything else.
std::string_view StatusTextId(int32_t status);

struct UpdateRow {
  std::string name;
  std::string currentVersionText;
  std::string newVersionText;  // empty while there is nothing newer
  int32_t state = kRowNewest;
  std::string downloadPath;  // the server's download URL
  std::string sha256;        // the server's digest of the download, or empty
  bool firmware = false;
};

// What a row shows before its query: the current version ("V%04x" for firmware, the target's
// version text for the application), no new version, state 7.
UpdateRow PlaceholderRow(const UpdateTarget& target);

// The update query (QueryUpdate, or a stand-in in tests).
using UpdateQueryFunction =
    std::function<UpdateQueryResult(const std::string& appKey, int32_t version, bool firmware)>;

struct CheckedRow {
  UpdateRow row;
  bool failed = false;  // the server was not reached ("NO_LINK_SERVER")
};

// Asks about target with query and makes its row: an unreached server or a reply without a
// name gives the placeholder; otherwise the reply's versions and state, with the new version
// text empty in state 7. A newer version whose download URL cannot be used (see
// IsUsableDownloadUrl) gives state 0.
CheckedRow CheckTarget(const UpdateTarget& target, const UpdateQueryFunction& query);

// The status after a check: kStatusAvailable when some row is newer (state 1 or 2),
// otherwise kStatusFailed when every query failed, otherwise kStatusLatest.
int32_t StatusAfterCheck(const std::vector<UpdateRow>& rows, size_t failures);

// A download URL the updater may fetch: https, or http to a loopback address (for
// development); a host and a path are required.
bool IsUsableDownloadUrl(const std::string& url);

// The file a row's download is stored in: folder + the row name (without surrounding spaces)
// + the extension of the URL's last path segment when it is 1 to 8 letters and digits, else
// ".bin". Never a name the server chose.
std::string LocalFileName(const std::string& folder, const std::string& rowName,
                          const std::string& downloadUrl);

}  // namespace velmora::update
