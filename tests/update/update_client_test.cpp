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

TEST(InstalledVersion, DotsRemovedAndTheRestReadAsDecimal) {
  const struct {
    const char* text;
    int32_t number;
  } cases[] = {
      {"1.0.3", 103},          {"1.2", 12}, {"", 0}, {"v1.2", 0}, {"2.1-rc1", 21}, {"..7.", 7},
      {"99999999999", INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(VersionNumberFromText(c.text), c.number) << c.text;
  EXPECT_GT(ReadInstalledVersion(), 0);
}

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
    UpdateScratch scratch;
    platform::SettingsStore store = platform::SettingsStore::ForUser();
    if (c.envUrl) scratch.env.Set("VELMORA_UPDATE_URL", c.envUrl);
    if (c.envCa) scratch.env.Set("VELMORA_UPDATE_CA", c.envCa);
    ASSERT_TRUE(!c.storedUrl || store.SetString(kUpdateSettingsKey, kServerUrlValue, c.storedUrl));
    ASSERT_TRUE(!c.storedCa || store.SetString(kUpdateSettingsKey, kCaFileValue, c.storedCa));
    EXPECT_EQ(UpdateBaseUrl(store), c.url);
    EXPECT_EQ(UpdateCaFile(store), c.ca);
    ResetHttpSettings();
    EXPECT_EQ(CurrentHttpSettings().caFile, c.ca);
  }
  EXPECT_EQ(std::string(kDefaultUpdateBaseUrl).rfind("https://", 0), 0u);
}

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
  std::ofstream(scratch.folder.File("replies/K.json")) << "{}";
  ServerProcess server(scratch.folder.File("server.log"),
                       {"--replies", scratch.folder.File("replies")});
  ASSERT_NE(server.port(), 0);
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  const std::string longest = "/" + std::string(1299, 'p');  // path and query at the limit
  const struct {
    const char* label;
    const char* method;
    std::string url;
    int result;
    const char* reply;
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
  size_t logged = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<char> reply(32, '\0');
    EXPECT_EQ(HttpRequest(c.method, c.url, "app_key=K", reply, false), c.result);
    EXPECT_STREQ(reply.data(), c.reply);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), logged + (c.logged ? 1 : 0));
    if (c.logged) {
      EXPECT_EQ(requests[logged++]["method"].asString(), c.logged);
    }
  }
  std::vector<char> tiny(4, 'x');
  EXPECT_EQ(HttpRequest("GET", "ftp://" + host + "/", "", tiny, false), 0);
  EXPECT_EQ(std::string(tiny.data(), tiny.size()), "NO_L");
}

TEST(HttpRequestArguments, NamedProxyOnlyWithTheUseProxyFlag) {
  UpdateScratch scratch;
  ServerProcess server(scratch.folder.File("server.log"), {"--replies", scratch.folder.Path()});
  ServerProcess proxy(scratch.folder.File("proxy.log"), {"--proxy"});
  ASSERT_NE(server.port(), 0);
  ASSERT_NE(proxy.port(), 0);
  ResetHttpSettings();
  CurrentHttpSettings().proxyServer = "http://127.0.0.1:" + std::to_string(proxy.port());
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/api/updates";
  std::vector<char> reply(32, '\0');
  HttpRequest("POST", url, "", reply, true);
  EXPECT_EQ(proxy.Requests().size(), 1u);
  HttpRequest("POST", url, "", reply, false);
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(server.Requests().size(), 2u);
  ResetHttpSettings();
}

}  // namespace
}  // namespace velmora::update
