// The registry of named messages: the program's whole set of names gets one number per name
// whatever the letter case and whichever thread asks first, and the number names its message.
#include "platform/registered_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmora::platform {
namespace {

// Every name the program and the programs it talks to register.
const std::vector<std::string> kProgramMessages = {
    "VELMORA Q7 PRO",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}",
    "WM_HOOK_KEY_SINGLEKEY_MSG",
    "WM_HOOK_KEY_HITKEY_MSG",
    "WM_HOOK_KEY_KBMACRO_MSG",
    "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_KBMACROSINGLE_MSG",
    "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",
    "WM_HOOK_MOU_SINGLEKEY_MSG",
    "WM_HOOK_MOU_HITKEY_MSG",
    "WM_HOOK_MOU_KBMACRO_MSG",
    "WM_HOOK_MOU_MSMACRO_MSG",
    "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_MSMACROLATER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSELBUTTONDOWN_USER_MSG",
    "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",  // registered twice in the hook set: the same number
    "UWM_MOUSEMOVE_USER_MSG",
    "Game_Start",
    "Game_End",
    "Game_Kill",
    "Game_Death",
};

// Walks the whole list once. idByName keeps each name's first number, so a repeated name (the
// doubled mouse-button entry) must get that same number back. A name seen for the first time must
// add a number that ids does not hold yet, which proves that no two names share one.
TEST(RegisteredMessages, EachNameHasOneNumberOfItsOwnAboveTheFixedMessages) {
  std::map<std::string, uint32_t> idByName;
  std::set<uint32_t> ids;
  for (const std::string& name : kProgramMessages) {
    const uint32_t id = RegisterWindowMessage(name);
    // Every number must lie between kFirstRegisteredMessage and 0xFFFF inclusive, so it fits in 16
    // bits and stays clear of the fixed messages below the first registered one.
    EXPECT_GE(id, kFirstRegisteredMessage) << name;
    EXPECT_LE(id, 0xFFFFu) << name;
    auto [known, added] = idByName.emplace(name, id);
    if (!added) {
      EXPECT_EQ(id, known->second) << name;
    } else {
      EXPECT_TRUE(ids.insert(id).second) << name << " shares " << id;
    }
    // Registering the name again must return the same number, and the reverse look-up must return
    // the name as spelt in the list.
    EXPECT_EQ(RegisterWindowMessage(name), id) << name;
    EXPECT_EQ(RegisteredMessageName(id), name);
  }
}

TEST(RegisteredMessages, LetterCaseIsIgnoredInAsciiOnly) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"Game_Start", "GAME_START", true},
      {"Game_Start", "game_start", true},
      {"{4695579F-999A-41d4-9FAF-EFFCE93EBF16}", "{4695579f-999a-41D4-9faf-effce93ebf16}", true},
      {"velmora q7 pro", "VELMORA Q7 PRO", true},
      // Non-ASCII letters stay as they are, so these differ.
      {"Spiel_\xC3\x84nde", "Spiel_\xC3\xA4nde", false},
      {"Game_Start", "Game_Start ", false},
      {"EBF19", "EBE19", false},
  };
  for (const Case& c : cases) {
    // Only whether the two calls give equal numbers is compared. The UTF-8 pair differs only in
    // the case of a non-ASCII letter, while the trailing space and the single changed letter show
    // that no other difference is folded away.
    EXPECT_EQ(RegisterWindowMessage(c.first) == RegisterWindowMessage(c.second), c.same)
        << c.first << " / " << c.second;
  }
  // The number keeps the spelling it was first registered with.
  const uint32_t id = RegisterWindowMessage("Mixed_Case_Once");
  EXPECT_EQ(RegisterWindowMessage("MIXED_CASE_ONCE"), id);
  // The upper-case call did not replace the stored spelling: the reverse look-up still gives the
  // first one.
  EXPECT_EQ(RegisteredMessageName(id), "Mixed_Case_Once");
}

TEST(RegisteredMessages, NamesOutsideTheLimitsAndUnknownNumbersGiveNothing) {
  // An empty name and a 256-character name both get 0, the answer for no number. Since 255
  // characters still gets a number, 255 is the longest name accepted.
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(RegisterWindowMessage(std::string(256, 'n')), 0u);
  EXPECT_NE(RegisterWindowMessage(std::string(255, 'n')), 0u);
  // The reverse look-up of each of these numbers must give an empty name: zero, a number in the
  // fixed range, the one just below the registered range, the top of the 16-bit range and one
  // beyond 16 bits.
  for (uint32_t id : {0u, 0x0400u, kFirstRegisteredMessage - 1, 0xFFFFu, 0x10000u}) {
    EXPECT_EQ(RegisteredMessageName(id), "") << id;
  }
}

// Four threads register the same 200 names at the same time. Even threads go forward with the
// names as spelt; odd threads go backward in upper case. The registry thus meets both the race for
// first registration and case folding under contention.
TEST(RegisteredMessages, ThreadsRegisteringTheSameNamesAtOnceAgree) {
  constexpr int kThreads = 4;
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("Concurrent_" + std::to_string(i));
  std::vector<std::vector<uint32_t>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Half the threads go through the list backwards and in upper case.
      for (size_t i = 0; i < names.size(); ++i) {
        // For odd t the index counts down: i = 0 picks names[199] and i = 199 picks names[0].
        const size_t index = t % 2 == 0 ? i : names.size() - 1 - i;
        std::string name = names[index];
        if (t % 2 != 0) {
          for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        seen[t].push_back(RegisterWindowMessage(name));
      }
      // Reversing an odd thread's results puts them back in list order, so position k of every
      // seen vector belongs to names[k] and whole vectors can be compared.
      if (t % 2 != 0) std::reverse(seen[t].begin(), seen[t].end());
    });
  }
  for (std::thread& thread : threads) thread.join();
  // 200 distinct numbers from thread 0 show that no two names collapsed into one. Each other
  // thread's vector equalling thread 0's shows that every thread, whatever its order and spelling,
  // got the same number per name.
  const std::set<uint32_t> distinct(seen[0].begin(), seen[0].end());
  EXPECT_EQ(distinct.size(), names.size());
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
}

}  // namespace
}  // namespace velmora::platform
