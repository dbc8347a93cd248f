/*
 * Maps row states and list statuses to their looks and language keys by table lookup, turns an
 * update target into a list row by running the given query and copying its reply, and checks
 * download URLs and local file names. CheckTarget starts from PlaceholderRow and keeps it when the
 * server was not reached or the reply has no name. A newer version drops to kRowUnavailable unless
 * IsUsableDownloadUrl accepts its URL, which SplitUrl and IsLoopbackHost decide. LocalFileName
 * builds the stored file's name from the row name and takes only a short alphanumeric extension
 * from the URL.
 */
#include "update/update_rows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "platform/paths.h"
#include "update/http_request.h"

namespace velmora::update {
namespace {

// ARGB colour pairs for the looks: white on grey for states 0 and 7, blue on dark blue for all the
// others.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF666666;
constexpr uint32_t kBlue = 0xFF0099FF;
constexpr uint32_t kDarkBlue = 0xFF0078C8;

// Indexed by row state, so the entries must stay in the order kRowUnavailable to kRowFailed;
// states 1 and 2 share one look. Only states 1, 2 and 8 are choosable, progress shows in 4 and 6,
// and done shows in 5.
constexpr std::array<RowStateLook, kRowStateCount> kLooks = {{
    {"LessUpdateText", "unavailable", false, false, false, kWhite, kGrey},
    {"NeedUpdateText", "newer", false, false, true, kBlue, kDarkBlue},
    {"NeedUpdateText", "newer", false, false, true, kBlue, kDarkBlue},
    {"DownloadWaitText", "waiting", false, false, false, kBlue, kDarkBlue},
    {"DownloadIngText", "downloading", true, false, false, kBlue, kDarkBlue},
    {"DownloadOkText", "downloaded", false, true, false, kBlue, kDarkBlue},
    {"UpdateIngText", "installing", true, false, false, kBlue, kDarkBlue},
    {"UpdateOkText", "newest", false, false, false, kWhite, kGrey},
    {"UpdateFailText", "failed", false, false, true, kBlue, kDarkBlue},
}};

// Indexed by list status, in the order kStatusChecking to kStatusLatest.
constexpr std::array<std::string_view, 5> kStatusTexts = {"GetUpdateInfoText", "HaveUpdateInfoText",
                                                          "NoUpdateInfoText", "ISUpdateINGText",
                                                          "UpdateIsLastText"};

// Strips only space characters at both ends, so "  CC " gives "CC"; an empty or all-space text
// gives an empty one.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The URL's scheme and host (brackets of an IPv6 address kept), and whether a path follows.
struct UrlParts {
  std::string scheme, host;
  bool hasPath = false;
};
UrlParts SplitUrl(const std::string& url) {
  UrlParts parts;
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return parts;
  for (size_t i = 0; i < colon; ++i)
    parts.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  const size_t hostStart = colon + 3;
  const size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  std::string authority = url.substr(hostStart, hostEnd - hostStart);
  if (authority.find('@') != std::string::npos) authority.clear();  // no user names
  if (!authority.empty() && authority[0] == '[') {
    // "[::1]:80" gives "[::1]"; with no closing bracket, find returns npos, npos + 1 wraps to 0,
    // and the host is empty.
    parts.host = authority.substr(0, authority.find(']') + 1);
  } else {
    parts.host = authority.substr(0, authority.find(':'));
  }
  parts.hasPath = hostEnd < url.size() && url[hostEnd] == '/' && hostEnd + 1 < url.size();
  return parts;
}

// localhost, [::1], or a dotted IPv4 address of 127.0.0.0/8 (four numbers, nothing else).
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  for (size_t start = 0; start <= host.size(); ++parts) {
    const size_t end = std::min(host.find('.', start), host.size());
    const std::string part = host.substr(start, end - start);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
      return false;
    start = end + 1;
  }
  return parts == 4;
}

}  // namespace

const RowStateLook& LookOfRowState(int32_t state) {
  if (state < 0 || state >= kRowStateCount) return kLooks[kRowNewest];
  return kLooks[static_cast<size_t>(state)];
}

bool RowAllowsClosing(int32_t state) {
  return state == kRowNewer || state == kRowNewerToo || state == kRowNewest || state == kRowFailed;
}

std::string_view StatusTextId(int32_t status) {
  if (status < 0 || static_cast<size_t>(status) >= kStatusTexts.size()) return kStatusTexts[0];
  return kStatusTexts[static_cast<size_t>(status)];
}

UpdateRow PlaceholderRow(const UpdateTarget& target) {
  UpdateRow row;
  row.name = target.rowName;
  row.firmware = target.kind != kApplicationTarget;
  if (row.firmware) {
    char text[16];
    // At least four lower-case hex digits: 0x102 gives "V0102" and 0x12345 gives "V12345". A
    // 32-bit value has at most eight digits, so 16 bytes always fit.
    std::snprintf(text, sizeof text, "V%04x", static_cast<uint32_t>(target.currentVersion));
    row.currentVersionText = text;
  } else {
    row.currentVersionText = target.versionText;
  }
  return row;
}

CheckedRow CheckTarget(const UpdateTarget& target, const UpdateQueryFunction& query) {
  CheckedRow checked{PlaceholderRow(target), false};
  UpdateQueryResult result =
      query(MakeAppKey(target), target.currentVersion, target.kind != kApplicationTarget);
  // Only this name counts as a failure; an empty name keeps the placeholder without the failed
  // flag.
  if (result.name == kNoLinkServer) {
    checked.failed = true;
    return checked;
  }
  if (result.name.empty()) return checked;
  UpdateRow& row = checked.row;
  row.currentVersionText = result.currentVersionText;
  // Any status other than kUpdateAvailable shows as newest.
  row.state = result.status == kUpdateAvailable ? kRowNewer : kRowNewest;
  row.newVersionText = row.state == kRowNewest ? std::string() : result.newVersionText;
  row.downloadPath = result.downloadPath;
  row.sha256 = result.sha256;
  // The new version text is kept in state 0, so the row still names the version it cannot fetch.
  if (row.state == kRowNewer && !IsUsableDownloadUrl(row.downloadPath)) row.state = kRowUnavailable;
  return checked;
}

int32_t StatusAfterCheck(const std::vector<UpdateRow>& rows, size_t failures) {
  for (const UpdateRow& row : rows) {
    if (row.state == kRowNewer || row.state == kRowNewerToo) return kStatusAvailable;
  }
  // Every query must have failed: with 4 rows, 4 failures give kStatusFailed and 3 give
  // kStatusLatest. An empty list gives kStatusLatest.
  if (!rows.empty() && failures == rows.size()) return kStatusFailed;
  return kStatusLatest;
}

bool IsUsableDownloadUrl(const std::string& url) {
  if (url.empty() || url.find_first_of(" \t\r\n") != std::string::npos) return false;
  const UrlParts parts = SplitUrl(url);
  if (parts.host.empty() || !parts.hasPath) return false;
  if (parts.scheme == "https") return true;
  return parts.scheme == "http" && IsLoopbackHost(parts.host);
}

std::string LocalFileName(const std::string& folder, const std::string& rowName,
                          const std::string& downloadUrl) {
  // Query and fragment are cut off first, so a '/' or '.' inside them cannot choose the segment or
  // the extension.
  std::string path = downloadUrl.substr(0, downloadUrl.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = segment.rfind('.');
  std::string extension = ".bin";
  if (dot != std::string::npos) {
    const std::string candidate = segment.substr(dot + 1);
    bool plain = !candidate.empty() && candidate.size() <= 8;
    // "fw.BIN" keeps ".BIN" and "fw.tar.gz" gives ".gz"; "fw", "fw." and "fw.v1-2" all fall back
    // to ".bin".
    for (char c : candidate) plain = plain && std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (plain) extension = "." + candidate;
  }
  std::string name = Trimmed(rowName);
  for (char& c : name) {
    // Replacing '/' and NUL keeps the name a single path component. Together with "." and ".."
    // becoming "update", this keeps the file inside folder.
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "update";
  return platform::JoinPath(folder, name + extension);
}

}  // namespace velmora::update
