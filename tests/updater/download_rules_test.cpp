// The download's rules on their own: which addresses and redirects are allowed, digests and
// the updater's arguments.

#include <gtest/gtest.h>

#include "update/file_download.h"
#include "update/update_reply.h"
#include "updater_arguments.h"

namespace velmora::update {
namespace {

TEST(DownloadRules, AddressesAndRedirects) {
  const struct {
    const char* url;
    bool allowed;
  } addresses[] = {
      {"https://dl.velmora.example/ap.deb", true},
      {"HTTPS://dl.velmora.example/ap.deb", true},
      {"http://127.0.0.1:8080/ap.deb", true},
      {"http://127.8.9.10/ap.deb", true},
      {"http://localhost/ap.deb", true},
      {"http://LocalHost:1/ap.deb", true},
      {"http://[::1]:8080/ap.deb", true},
      {"http://dl.velmora.example/ap.deb", false},
      {"http://128.0.0.1/ap.deb", false},
      {"http://localhost.velmora.example/ap.deb", false},
      {"http://[::2]/ap.deb", false},
      {"ftp://127.0.0.1/ap.deb", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1/ap.deb", false},
      {"", false},
  };
  for (const auto& a : addresses)
    EXPECT_EQ(AllowedDownloadUrl(a.url).has_value(), a.allowed) << a.url;

  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } redirects[] = {
      {"https://dl.velmora.example/a", "https://dl.velmora.example/b?x=1", true},
      {"https://dl.velmora.example/a", "https://DL.velmora.example:8443/b", true},
      {"https://dl.velmora.example/a", "https://cdn.velmora.example/b", false},
      {"https://dl.velmora.example/a", "http://dl.velmora.example/b", false},
      {"https://127.0.0.1/a", "http://127.0.0.1/b", false},
      {"http://127.0.0.1:1/a", "https://127.0.0.1:2/b", true},
      {"http://127.0.0.1:1/a", "http://localhost:1/b", false},
      {"http://127.0.0.1:1/a", "ftp://127.0.0.1/b", false},
  };
  for (const auto& r : redirects) {
    SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
    const auto first = AllowedDownloadUrl(r.from);
    ASSERT_TRUE(first.has_value());
    // AllowedRedirect takes the parsed value of the starting address, so every `from` in the table
    // must itself be an allowed address, which the ASSERT above enforces.
    EXPECT_EQ(AllowedRedirect(*first, r.to), r.allowed);
  }
}

// ParseSha256 takes exactly 64 hex digits and returns them in lower case. 63 or 65 characters, a
// 'g', a trailing space or the empty string are refused.
TEST(DownloadRules, DigestTextAndTheReplyKey) {
  const std::string digest(64, 'a');
  const struct {
    std::string text;
    const char* parsed;  // nullptr: refused
  } cases[] = {
      {digest, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
      {"0123456789ABCDEF" + std::string(48, 'F'),
       "0123456789abcdefffffffffffffffffffffffffffffffffffffffffffffffff"},
      {digest.substr(1), nullptr},
      {digest + "a", nullptr},
      {std::string(63, 'a') + "g", nullptr},
      {std::string(63, 'a') + " ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseSha256(c.text);
    // The sentinel from value_or lets one EXPECT_EQ compare refused and accepted parses alike.
    EXPECT_EQ(parsed.value_or("<refused>"), c.parsed ? c.parsed : "<refused>") << c.text;
    // The reply's "sha256" follows the same rule; a refused digest reads as none.
    UpdateQueryResult result;
    // Each case's text goes unescaped into the reply's sha256 string, so ReadUpdateReply sees the
    // same characters ParseSha256 did; the empty case gives "sha256": "".
    const std::string reply = R"({"version": "1", "sha256": ")" + c.text + "\"}";
    ReadUpdateReply(reply, 0, false, result);
    EXPECT_EQ(result.sha256, c.parsed ? c.parsed : "") << c.text;
  }
  UpdateQueryResult number;
  // A sha256 given as a JSON number instead of a string also reads as no digest.
  ReadUpdateReply(std::string_view(R"({"sha256": 12})"), 0, false, number);
  EXPECT_EQ(number.sha256, "");
}

// The handover is recognised as the single argument "On the upgrade" or as its three words, and
// letter case matters. A download needs --url and --output; a repeated option, a short digest, a
// zero stall limit, a size one above 209715200 or an unknown option gives kUsage.
TEST(UpdaterArguments, CommandsAndTheirChecks) {
  using updater::ParseUpdaterArguments;
  using updater::UpdaterCommand;
  const std::string digest(64, 'B');
  const struct {
    std::vector<std::string> args;
    UpdaterCommand command;
  } cases[] = {
      {{"On the upgrade"}, UpdaterCommand::kHandOver},
      {{"On", "the", "upgrade"}, UpdaterCommand::kHandOver},
      {{"on the upgrade"}, UpdaterCommand::kUsage},
      {{}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o"}, UpdaterCommand::kDownload},
      {{"download", "--url", "u", "--output", "o", "--sha256", digest, "--stall-limit", "2",
        "--max-size", "209715200"},
       UpdaterCommand::kDownload},
      {{"download", "--url", "u"}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output"}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o", "--url", "v"}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o", "--sha256", "abc"}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o", "--stall-limit", "0"}, UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o", "--max-size", "209715201"},
       UpdaterCommand::kUsage},
      {{"download", "--url", "u", "--output", "o", "--other", "x"}, UpdaterCommand::kUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto parsed = ParseUpdaterArguments(c.args);
    EXPECT_EQ(parsed.command, c.command);
    // Every kUsage result carries an error text and every other command none.
    EXPECT_EQ(parsed.error.empty(), c.command != UpdaterCommand::kUsage);
  }
  // cases[5] is the download with every option. Parsed again, the upper-case digest comes back in
  // lower case, and 209715200 equals kMaxDownloadBytes, the bound the 209715201 case exceeds.
  const auto full = ParseUpdaterArguments(cases[5].args);
  EXPECT_EQ(full.download.sha256, std::string(64, 'b'));
  EXPECT_EQ(full.download.stallSeconds, 2);
  EXPECT_EQ(full.download.maxBytes, kMaxDownloadBytes);
}

}  // namespace
}  // namespace velmora::update
