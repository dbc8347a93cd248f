// The update query against the real local update server, over HTTP, HTTPS and a proxy.

#include "update/update_query.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/paths.h"
#include "platform/settings_store.h"
#include "server_process.h"
#include "update/installed_version.h"
#include "update/update_server_config.h"
#include "update/update_target.h"
#include "update_environment.h"

namespace velmora::update {
namespace {

using testing::ServerProcess;
using testing::UpdateScratch;

// How a row reaches the server.
enum class Route {
  // Plain http straight to the server, with no CA and no proxy.
  kHttp,
  kHttps,           // CA file from VELMORA_UPDATE_CA
  kHttpsStoreCa,    // CA file from the settings store
  kHttpsNoCa,       // the self-signed certificate against the system store
  kHttpsProxy,      // https_proxy
  kHttpUpperProxy,  // HTTP_PROXY
  kProxyBypassed,   // HTTPS_PROXY set, NO_PROXY naming the server
};

// The values checked against each field of UpdateQueryResult by ExpectResult.
struct Expected {
  int32_t status;
  const char* name;
  const char* current;
  const char* newText;
  const char* versionName;
  int32_t deviceId;
  const char* path;
};

// One row of the table, run once for each route it lists.
struct QueryCase {
  const char* label;
  UpdateTarget target;
  const char* reply;  // the server's reply for the target's app key; nullptr: none
  std::vector<std::string> serverArgs;
  // False starts no server, and the client is pointed at a port where nothing listens.
  bool listening;
  std::vector<Route> routes;
  const char* body;  // the body the server must receive; nullptr: no request arrives
  Expected expected;
};

// The space in " CC" is kept in the app key, as kFirmwareBody shows. Its version 0x0102 is sent as
// "102" and shown as "V0102".
const UpdateTarget kFirmware{1, 1, 0x0102, "KIVRA", "RX52M31B", " CC", " CC", ""};
// "1.2" becomes 12 and is sent as "version=12" and shown as "V12": decimal, unlike the firmware's
// hexadecimal digits.
const UpdateTarget kApplication{0,    1,      VersionNumberFromText("1.2"), "KIVRA", "ALL", "CC",
                                "AP", "V0102"};
// With version 0 the query sends "app_key=NULL&version=0" in place of the key.
const UpdateTarget kUnknown{0, 1, 0, "KIVRA", "ALL", "CC", "AP", ""};
// The '+' and "%41" reach the server unencoded, as the expected body of its case shows.
const UpdateTarget kPlainTextKey{1, 1, 0x0102, "KIVRA+%41", "RX52M04B", "MS", "MS", ""};

constexpr const char* kFirmwareReply =
    R"({"path": "https://dl.example/j40.bin", "name": "J40 firmware", "version_name": "1.03",
        "version": "0103", "device_id": 12})";
constexpr const char* kFirmwareBody = "app_key=KIVRA_1_RX52M31B_ CC_1&version=102";
constexpr Expected kFirmwareNewer{
    1, "J40 firmware", "V0102", "V0103", "1.03", 12, "https://dl.example/j40.bin"};
// The result when the connection was made but no usable reply came back: status 0 and every text
// empty.
constexpr Expected kNoDocument{0, "", "", "", "", 0, ""};
// The result when no request reached a server at all.
constexpr Expected kNoLink{0, "NO_LINK_SERVER", "", "", "", 0, ""};

const std::vector<Route> kBoth = {Route::kHttp, Route::kHttps};

const QueryCase kCases[] = {
    {"firmware newer", kFirmware, kFirmwareReply, {}, true, kBoth, kFirmwareBody, kFirmwareNewer},
    {"firmware same",
     kFirmware,
     R"({"name": "J40 firmware", "version_name": "1.02", "version": "0102", "device_id": 12})",
     {},
     true,
     kBoth,
     kFirmwareBody,
     {7, "J40 firmware", "V0102", "V0102", "1.02", 12, ""}},
    {"application newer",
     kApplication,
     R"({"name": "AP", "version_name": "1.3 beta", "version": "13", "path": "https://dl.example/ap.exe"})",
     {},
     true,
     kBoth,
     "app_key=KIVRA_0_ALL_CC_1&version=12",
     {1, "AP", "V12", "1.3 beta", "1.3 beta", 0, "https://dl.example/ap.exe"}},
    {"application older reply",
     kApplication,
     R"({"name": "AP", "version_name": "0.9", "version": "9"})",
     {},
     true,
     kBoth,
     "app_key=KIVRA_0_ALL_CC_1&version=12",
     {7, "AP", "V12", "0.9", "0.9", 0, ""}},
    {"unknown version sends NULL",
     kUnknown,
     R"({"name": "AP", "version_name": "1.0", "version": "1"})",
     {},
     true,
     kBoth,
     "app_key=NULL&version=0",
     {1, "AP", "V0", "1.0", "1.0", 0, ""}},
    {"key and body sent as they are",
     kPlainTextKey,
     kFirmwareReply,
     {},
     true,
     kBoth,
     "app_key=KIVRA+%41_1_RX52M04B_MS_1&version=102",
     kFirmwareNewer},
    {"reply not json",
     kFirmware,
     kFirmwareReply,
     {"--fault", "garbage"},
     true,
     kBoth,
     kFirmwareBody,
     kNoDocument},
    {"json without the keys",
     kFirmware,
     kFirmwareReply,
     {"--fault", "wrong-content"},
     true,
     kBoth,
     kFirmwareBody,
     {7, "", "V0102", "V", "", 0, ""}},
    {"over-long reply refused",
     kFirmware,
     kFirmwareReply,
     {"--fault", "overlong"},
     true,
     kBoth,
     kFirmwareBody,
     kNoDocument},
    {"connection dropped",
     kFirmware,
     kFirmwareReply,
     {"--fault", "drop"},
     true,
     kBoth,
     kFirmwareBody,
     kNoDocument},
    {"slow server waited for",
     kFirmware,
     kFirmwareReply,
     {"--delay", "300"},
     true,
     kBoth,
     kFirmwareBody,
     kFirmwareNewer},
    {"nothing listening", kFirmware, nullptr, {}, false, kBoth, nullptr, kNoLink},
    {"self-signed without a CA refused",
     kFirmware,
     kFirmwareReply,
     {},
     true,
     {Route::kHttpsNoCa},
     nullptr,
     kNoLink},
    {"CA from the settings store",
     kFirmware,
     kFirmwareReply,
     {},
     true,
     {Route::kHttpsStoreCa},
     kFirmwareBody,
     kFirmwareNewer},
    {"through the proxy",
     kFirmware,
     kFirmwareReply,
     {},
     true,
     {Route::kHttpsProxy, Route::kHttpUpperProxy},
     kFirmwareBody,
     kFirmwareNewer},
    {"proxy bypassed by NO_PROXY",
     kFirmware,
     kFirmwareReply,
     {},
     true,
     {Route::kProxyBypassed},
     kFirmwareBody,
     kFirmwareNewer},
};

// Every route uses https except kHttp and kHttpUpperProxy.
bool IsHttps(Route route) { return route != Route::kHttp && route != Route::kHttpUpperProxy; }
// kProxyBypassed counts as not proxied: it starts a proxy, but that proxy must receive nothing.
bool IsProxied(Route route) {
  return route == Route::kHttpsProxy || route == Route::kHttpUpperProxy;
}

// A loopback port nobody listens on (bound, read and closed again).
int ClosedPort() {
  // Binding to port 0 makes the kernel pick a free loopback port. getsockname reads it back, and
  // after close nothing listens there, so a connection to it is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The logged headers are [name, value] pairs compared by exact name. A missing header returns
// "<absent>", so a failed check shows what was wrong.
std::string Header(const Json::Value& request, const std::string& name) {
  for (const Json::Value& header : request["headers"]) {
    if (header[0].asString() == name) return header[1].asString();
  }
  return "<absent>";
}

// A null body means the server must have logged no request.
void ExpectRequest(const std::vector<Json::Value>& requests, const char* body) {
  if (body == nullptr) {
    EXPECT_TRUE(requests.empty());
    return;
  }
  ASSERT_EQ(requests.size(), 1u);
  const Json::Value& r = requests[0];
  EXPECT_EQ(r["method"].asString(), "POST");
  EXPECT_EQ(r["target"].asString(), "/api/updates");
  // Content-Length must equal the byte length of the expected body.
  EXPECT_EQ(Header(r, "Content-Length"), std::to_string(std::strlen(body)));
  EXPECT_EQ(Header(r, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(Header(r, "Accept"), "application/prs.Kivra.v1+json");
  EXPECT_EQ(Header(r, "User-Agent"), "WinHttpClient");
  EXPECT_EQ(r["body"].asString(), body);
}

void ExpectResult(const UpdateQueryResult& result, const Expected& e) {
  EXPECT_EQ(result.status, e.status);
  EXPECT_EQ(result.name, e.name);
  EXPECT_EQ(result.currentVersionText, e.current);
  EXPECT_EQ(result.newVersionText, e.newText);
  EXPECT_EQ(result.versionName, e.versionName);
  EXPECT_EQ(result.deviceId, e.deviceId);
  EXPECT_EQ(result.downloadPath, e.path);
  // spare is expected to be empty in every case.
  EXPECT_EQ(result.spare, "");
}

class UpdateQueryTest : public ::testing::Test {
 protected:
  // Each test gets a new scratch and so a new certificate and an empty replies folder.
  void SetUp() override {
    ASSERT_TRUE(scratch_.MakeCertificate());
    platform::MakeDirectories(scratch_.folder.File("replies"));
  }

  // Starts what the route needs and points the client at the server; returns the proxy.
  std::unique_ptr<ServerProcess> Prepare(Route route, int port, testing::ScopedEnvironment& env,
                                         const std::string& run) {
    const std::string scheme = IsHttps(route) ? "https" : "http";
    // The base URL ends in "/api/", and ExpectRequest expects the request target "/api/updates".
    env.Set("VELMORA_UPDATE_URL", scheme + "://127.0.0.1:" + std::to_string(port) + "/api/");
    // kHttpsStoreCa puts the CA only in the settings store, and the other https routes except
    // kHttpsNoCa put it in the environment. kHttpsNoCa gets neither, so the self-signed
    // certificate fails against the system store.
    if (route == Route::kHttpsStoreCa) {
      platform::SettingsStore::ForUser().SetString(kUpdateSettingsKey, kCaFileValue,
                                                   scratch_.Cert());
    } else if (IsHttps(route) && route != Route::kHttpsNoCa) {
      env.Set("VELMORA_UPDATE_CA", scratch_.Cert());
    }
    // kHttp, kHttps, kHttpsStoreCa and kHttpsNoCa need no proxy.
    if (!IsProxied(route) && route != Route::kProxyBypassed) return nullptr;
    auto proxy = std::make_unique<ServerProcess>(scratch_.folder.File(run + "-proxy.log"),
                                                 std::vector<std::string>{"--proxy"});
    const std::string address = "http://127.0.0.1:" + std::to_string(proxy->port());
    if (route == Route::kHttpsProxy) env.Set("https_proxy", address);
    if (route == Route::kHttpUpperProxy) env.Set("HTTP_PROXY", address);
    // HTTPS_PROXY is set, but NO_PROXY names 127.0.0.1. The proxy must then see no request while
    // the server still gets one.
    if (route == Route::kProxyBypassed) {
      env.Set("HTTPS_PROXY", address);
      env.Set("NO_PROXY", "127.0.0.1");
    }
    return proxy;
  }

  void RunCase(const QueryCase& c, Route route, const std::string& run) {
    // The reply file is named by the app key, so the server answers only the key the client sends.
    const std::string appKey = MakeAppKey(c.target);
    if (c.reply != nullptr)
      std::ofstream(scratch_.folder.File("replies/" + appKey + ".json")) << c.reply;
    std::vector<std::string> args = {"--replies", scratch_.folder.File("replies")};
    if (IsHttps(route))
      args.insert(args.end(), {"--cert", scratch_.Cert(), "--key", scratch_.Key()});
    args.insert(args.end(), c.serverArgs.begin(), c.serverArgs.end());
    std::unique_ptr<ServerProcess> server;
    // For a row that does not listen no server is started, so the next call uses ClosedPort and
    // the row expects kNoLink.
    if (c.listening) {
      server = std::make_unique<ServerProcess>(scratch_.folder.File(run + ".log"), args);
      ASSERT_NE(server->port(), 0);
    }
    testing::ScopedEnvironment env;  // clears the proxies and the CA for this run
    std::unique_ptr<ServerProcess> proxy =
        Prepare(route, server ? server->port() : ClosedPort(), env, run);
    ASSERT_TRUE(!proxy || proxy->port() != 0);

    // The last argument is true for every target that is not an application.
    ExpectResult(QueryUpdate(appKey, c.target.currentVersion, c.target.kind != kApplicationTarget),
                 c.expected);
    if (server) ExpectRequest(server->Requests(), c.body);
    if (proxy) {
      // Only the routes that go through the proxy may log a request there, and exactly one.
      EXPECT_EQ(proxy->Requests().size(), IsProxied(route) ? 1u : 0u);
    }
  }

  UpdateScratch scratch_;
};

TEST_F(UpdateQueryTest, EdgeCasesAgainstTheLocalServer) {
  int run = 0;
  for (const QueryCase& c : kCases) {
    for (Route route : c.routes) {
      SCOPED_TRACE(std::string(c.label) + " / route " + std::to_string(static_cast<int>(route)));
      // The settings store file is removed before each run so that a CA stored by kHttpsStoreCa
      // does not carry over to later routes.
      std::remove(platform::SettingsStore::ForUser().Path().c_str());
      // The run counter gives every server and proxy its own log file.
      RunCase(c, route, "server" + std::to_string(run++));
    }
  }
}

}  // namespace
}  // namespace velmora::update
