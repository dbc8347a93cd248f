// The client's parts: installed version, server address, proxy variables and request arguments.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/paths.h"
#include "platform/settings_store.h"
#include "server_process.h"
#include "update/http_request.h"
#include "update/http_settings.h"
#include "update/installed_version.h"
#include "update/proxy_environment.h"
#include "update/update_server_config.h"
#include "update_environment.h"

namespace velmora::update {
namespace {

using testing::ServerProcess;
using testing::UpdateScratch;

// Reading stops at the first character that is neither a digit nor a dot. "2.1-rc1" gives 21,
// "v1.2" gives 0 because it starts with a letter, and a number past the int32 range stops at
// INT_MAX.
TEST(InstalledVersion, DotsRemovedAndTheRestReadAsDecimal) {
  const struct {
    const char* text;
    int32_t number;
  } cases[] = {
      {"1.0.3", 103},          {"1.2", 12}, {"", 0}, {"v1.2", 0}, {"2.1-rc1", 21}, {"..7.", 7},
      {"99999999999", INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(VersionNumberFromText(c.text), c.number) << c.text;
  // The running program must report some installed version above zero.
  EXPECT_GT(ReadInstalledVersion(), 0);
}

// VELMORA_UPDATE_URL or VELMORA_UPDATE_CA wins over the value in the user's settings store, which
// wins over the built-in default. A stored URL without a trailing slash gets one, and no CA
// anywhere gives an empty path.
TEST(UpdateServerConfig, EnvironmentBeforeStoreBeforeDefault) {
  const struct {
    const char* label;
    const char* envUrl;
    const char* storedUrl;
    const char* envCa;
    const char* storedCa;
    const char* url;
    const char* ca;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, kDefaultUpdateBaseUrl, ""},
      {"store", nullptr, "http://store:81/api/", nullptr, "/store/ca.pem", "http://store:81/api/",
       "/store/ca.pem"},
      {"store without slash", nullptr, "http://store:81/api", nullptr, nullptr,
       "http://store:81/api/", ""},
      {"environment wins", "http://env:82/api/", "http://store:81/api/", "/env/ca.pem",
       "/store/ca.pem", "http://env:82/api/", "/env/ca.pem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh scratch for each case gives a new configuration home and an environment without the
    // previous case's variables. The store opened on the next line therefore starts empty.
    UpdateScratch scratch;
    platform::SettingsStore store = platform::SettingsStore::ForUser();
    if (c.envUrl) scratch.env.Set("VELMORA_UPDATE_URL", c.envUrl);
    if (c.envCa) scratch.env.Set("VELMORA_UPDATE_CA", c.envCa);
    // A null stored value means the case writes nothing to the store.
    ASSERT_TRUE(!c.storedUrl || store.SetString(kUpdateSettingsKey, kServerUrlValue, c.storedUrl));
    ASSERT_TRUE(!c.storedCa || store.SetString(kUpdateSettingsKey, kCaFileValue, c.storedCa));
    EXPECT_EQ(UpdateBaseUrl(store), c.url);
    EXPECT_EQ(UpdateCaFile(store), c.ca);
    // The HTTP settings are rebuilt here so that their CA file comes from the same sources as
    // UpdateCaFile.
    ResetHttpSettings();
    EXPECT_EQ(CurrentHttpSettings().caFile, c.ca);
  }
  // The default server address must use https.
  EXPECT_EQ(std::string(kDefaultUpdateBaseUrl).rfind("https://", 0), 0u);
}

// The scheme's own lower-case variable is tried first, then its upper-case form, then ALL_PROXY.
// An empty value is skipped like an unset one, and http_proxy never serves an https request.
TEST(ProxyEnvironment, OwnSchemeThenUpperCaseThenAllProxy) {
  const struct {
    const char* label;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* scheme;
    const char* proxy;
    const char* noProxy;
  } cases[] = {
      {"none", {}, "https", "", ""},
      {"upper-case http", {{"HTTP_PROXY", "http://p:1"}}, "http", "http://p:1", ""},
      {"http proxy is not for https", {{"http_proxy", "http://p:1"}}, "https", "", ""},
      {"lower before upper",
       {{"https_proxy", "http://l:1"}, {"HTTPS_PROXY", "http://u:1"}},
       "https",
       "http://l:1",
       ""},
      {"empty counts as unset",
       {{"https_proxy", ""}, {"HTTPS_PROXY", "http://u:1"}},
       "https",
       "http://u:1",
       ""},
      {"all_proxy last", {{"ALL_PROXY", "socks5://a:1"}}, "http", "socks5://a:1", ""},
      {"no_proxy forms", {{"NO_PROXY", "127.0.0.1,.lan"}}, "http", "", "127.0.0.1,.lan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The constructor unsets every proxy variable, so only the case's own variables are visible to
    // the lookup.
    testing::ScopedEnvironment env;
    for (const auto& [name, value] : c.vars) env.Set(name, value);
    const ProxyChoice choice = ProxyFromEnvironment(c.scheme);
    EXPECT_EQ(choice.proxy, c.proxy);
    EXPECT_EQ(choice.noProxy, c.noProxy);
  }
}

TEST(HttpRequestArguments, AgainstTheLocalServer) {
  UpdateScratch scratch;
  platform::MakeDirectories(scratch.folder.File("replies"));
  // The server answers app_key=K with this two-byte reply.
  std::ofstream(scratch.folder.File("replies/K.json")) << "{}";
  ServerProcess server(scratch.folder.File("server.log"),
                       {"--replies", scratch.folder.File("replies")});
  ASSERT_NE(server.port(), 0);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  // The path is "/" plus 1299 characters, 1300 in all. One more character, the "?" in the next
  // case, is refused before anything is sent.
  const std::string longest = "/" + std::string(1299, 'p');  // path and query at the limit
  const struct {
    const char* label;
    const char* method;
    std::string url;
    int result;
    const char* reply;
    // The test expects 2 for the two-byte reply "{}" and 0 for an empty reply or a failure. Method
    // names match in any case, and PUT or an empty URL gives kHttpRequestUnusable.
    const char* logged;  // method the server logs; nullptr: nothing reaches it
  } cases[] = {
      {"post in any case", "post", "http://" + host + "/api/updates", 2, "{}", "POST"},
      {"get in any case", "Get", "http://" + host + "/elsewhere?q=1", 0, "", "GET"},
      {"empty url", "POST", "", kHttpRequestUnusable, "", nullptr},
      {"other method", "PUT", "http://" + host + "/api/updates", kHttpRequestUnusable, "", nullptr},
      {"other scheme", "GET", "ftp://" + host + "/", 0, kNoLinkServer, nullptr},
      {"path at the limit", "GET", "http://" + host + longest, 0, "", "GET"},
      {"path above the limit", "GET", "http://" + host + longest + "?", 0, kNoLinkServer, nullptr},
  };
  ResetHttpSettings();
  // The server's log grows over all cases, so this counts the requests already checked and each
  // case expects at most one more.
  size_t logged = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The buffer is zero-filled so that EXPECT_STREQ finds a terminator after whatever the request
    // writes.
    std::vector<char> reply(32, '\0');
    EXPECT_EQ(HttpRequest(c.method, c.url, "app_key=K", reply, false), c.result);
    EXPECT_STREQ(reply.data(), c.reply);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), logged + (c.logged ? 1 : 0));
    if (c.logged) {
      EXPECT_EQ(requests[logged++]["method"].asString(), c.logged);
    }
  }
  // This buffer has no zero and room for four bytes only. The failure text arrives cut to "NO_L",
  // and the result is still 0.
  std::vector<char> tiny(4, 'x');
  EXPECT_EQ(HttpRequest("GET", "ftp://" + host + "/", "", tiny, false), 0);
  EXPECT_EQ(std::string(tiny.data(), tiny.size()), "NO_L");
}

TEST(HttpRequestArguments, NamedProxyOnlyWithTheUseProxyFlag) {
  UpdateScratch scratch;
  // No reply file is needed here: only the request counts are checked, not the replies.
  ServerProcess server(scratch.folder.File("server.log"), {"--replies", scratch.folder.Path()});
  ServerProcess proxy(scratch.folder.File("proxy.log"), {"--proxy"});
  ASSERT_NE(server.port(), 0);
  ASSERT_NE(proxy.port(), 0);
  ResetHttpSettings();
  // The proxy set in the settings is used only when the last argument of HttpRequest is true.
  CurrentHttpSettings().proxyServer = "http://127.0.0.1:" + std::to_string(proxy.port());
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/api/updates";
  std::vector<char> reply(32, '\0');
  // The proxy logs this request and passes it on, so the server still receives it.
  HttpRequest("POST", url, "", reply, true);
  EXPECT_EQ(proxy.Requests().size(), 1u);
  // Without the flag the request goes straight to the server: the proxy count stays at 1 while the
  // server's rises to 2.
  HttpRequest("POST", url, "", reply, false);
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(server.Requests().size(), 2u);
  // The proxy setting is cleared again so later tests start from the defaults.
  ResetHttpSettings();
}

// A moved server is followed with the request kept, a redirect loop ends after the bounded
// number of requests, and a request that began over https is never sent on over plain http.
TEST(HttpRequestRedirects, FollowedBoundedAndNeverFromHttpsToHttp) {
  UpdateScratch scratch;
  // Both https servers and the CA file below use this self-signed certificate for 127.0.0.1.
  ASSERT_TRUE(scratch.MakeCertificate());
  const std::string replies = scratch.folder.File("replies");
  platform::MakeDirectories(replies);
  std::ofstream(scratch.folder.File("replies/K.json")) << "{}";
  const std::vector<std::string> tls = {"--cert", scratch.Cert(), "--key", scratch.Key()};
  // Both servers read the same replies folder, so whichever one a redirect ends at answers "{}"
  // for app_key=K.
  ServerProcess plain(scratch.folder.File("plain.log"), {"--replies", replies});
  ServerProcess secured(scratch.folder.File("secured.log"),
                        {"--replies", replies, tls[0], tls[1], tls[2], tls[3]});
  ASSERT_NE(plain.port(), 0);
  ASSERT_NE(secured.port(), 0);
  const std::string plainUrl = "http://127.0.0.1:" + std::to_string(plain.port()) + "/api/updates";
  const std::string securedUrl =
      "https://127.0.0.1:" + std::to_string(secured.port()) + "/api/updates";
  // Each case starts a front server that answers every request with the given status and Location.
  // The case then checks where the POST finally arrived.
  const struct {
    const char* label;
    bool securedFront;  // the moved server answers over https
    std::string location;
    const char* status;
    const ServerProcess* target;  // where the request ends; nullptr: nowhere
    int result;
    const char* reply;
    size_t frontRequests;
  } cases[] = {
      {"307 to another server", false, plainUrl, "307", &plain, 2, "{}", 1},
      {"301 keeps the post", false, plainUrl, "301", &plain, 2, "{}", 1},
      {"303 keeps the post", false, plainUrl, "303", &plain, 2, "{}", 1},
      {"http on to https", false, securedUrl, "308", &secured, 2, "{}", 1},
      {"https on to https", true, securedUrl, "302", &secured, 2, "{}", 1},
      {"https never on to http", true, plainUrl, "301", nullptr, 0, "", 1},
      {"a loop ends", false, "/api/updates", "302", nullptr, 0, "",
       static_cast<size_t>(kMaxHttpRedirects) + 1},
  };
  ResetHttpSettings();
  // With the test certificate as the CA file, the https servers pass verification.
  CurrentHttpSettings().caFile = scratch.Cert();
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"--redirect", c.location, "--redirect-status", c.status};
    if (c.securedFront) args.insert(args.end(), tls.begin(), tls.end());
    // A new front per case, with its own numbered log, so its request count holds only this case's
    // requests.
    ServerProcess front(scratch.folder.File("front" + std::to_string(run++) + ".log"), args);
    ASSERT_NE(front.port(), 0);
    // Counts taken before the request. The plain and secured logs keep growing across cases, so
    // only the difference belongs to this case.
    const size_t before[] = {plain.Requests().size(), secured.Requests().size()};
    std::vector<char> reply(32, '\0');
    const std::string url = std::string(c.securedFront ? "https" : "http") +
                            "://127.0.0.1:" + std::to_string(front.port()) + "/api/updates";
    EXPECT_EQ(HttpRequest("POST", url, "app_key=K", reply, false), c.result);
    EXPECT_STREQ(reply.data(), c.reply);
    EXPECT_EQ(front.Requests().size(), c.frontRequests);
    for (const ServerProcess* server : {&plain, &secured}) {
      const auto requests = server->Requests();
      // Index 1 holds the secured server's earlier count and index 0 the plain server's.
      const size_t added = requests.size() - before[server == &secured ? 1 : 0];
      // Only the case's target may gain a request, and exactly one. With a null target both
      // servers must stay unchanged.
      ASSERT_EQ(added, server == c.target ? 1u : 0u);
      if (added == 0) continue;
      EXPECT_EQ(requests.back()["method"].asString(), "POST");
      EXPECT_EQ(requests.back()["body"].asString(), "app_key=K");
    }
  }
  ResetHttpSettings();
}

}  // namespace
}  // namespace velmora::update
