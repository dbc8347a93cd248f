// Reliability of the profile list under sudden ends: a child process runs random profile
// operations (add, copy, rename, delete, switch, import, export, reset) on a real data folder
// and is killed with SIGKILL at a random moment every N operations. After each kill the folder
// is checked as the program would find it on its next start, before any repair: the list reads
// as a list, it names only documents that exist and parse, every document parses, and every
// profile that was complete before the kill is still listed unless the killed child had deleted
// it (or was deleting it). A second run without kills times the operations.
//
//   velmora-bench-profile-reliability [OPS] [KILL_EVERY] [SEED]   (500 20 1 by default)
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/source_tree.h"
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "profiles/profile_store.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

enum class Op { Add, Copy, Rename, Delete, Switch, Import, Export, Reset, Count };

struct Folder {
  std::string data;
  std::string defaults;
  std::string exported;
};

// The next random operation on the list as it is: which, on which profile, and the uuid a
// delete removes.
struct Choice {
  Op op = Op::Add;
  int index = 0;
  std::string deleting;
};

Choice Choose(const profiles::ProfileStore& store, std::mt19937& random) {
  const profiles::ProfileList list = store.Load();
  const int count = static_cast<int>(list.entries.size());
  Choice choice;
  choice.index = std::uniform_int_distribution<int>(0, count - 1)(random);
  choice.op = static_cast<Op>(std::uniform_int_distribution<int>(0, int(Op::Count) - 1)(random));
  // The list stays below 40 profiles.
  if (count >= 40 && (choice.op == Op::Add || choice.op == Op::Copy || choice.op == Op::Import))
    choice.op = Op::Delete;
  if (choice.op == Op::Delete)
    choice.deleting = list.entries[static_cast<size_t>(choice.index)].uuid;
  return choice;
}

void Run(profiles::ProfileStore& store, const Folder& folder, const Choice& choice,
         std::mt19937& random) {
  switch (choice.op) {
    case Op::Add:
      std::ignore = store.Add();
      break;
    case Op::Copy:
      std::ignore = store.Copy(choice.index);
      break;
    case Op::Rename:
      std::ignore = store.Rename(choice.index, "name " + std::to_string(random() % 100000));
      break;
    case Op::Delete:
      std::ignore = store.Delete(choice.index);
      break;
    case Op::Switch:
      std::ignore = store.Select(choice.index);
      break;
    case Op::Import:
      if (!fs::exists(folder.exported)) std::ignore = store.Export(choice.index, folder.exported);
      std::ignore = store.Import(folder.exported);
      break;
    case Op::Export:
      std::ignore = store.Export(choice.index, folder.exported);
      break;
    case Op::Reset:
      std::ignore = store.Reset(choice.index);
      break;
    case Op::Count:
      break;
  }
}

// The child: ops operations, each announced on the pipe before it starts ("<n> <uuid it
// deletes, or ->") and after it ends ("<n> done").
[[noreturn]] void Child(const Folder& folder, int ops, unsigned seed, int out) {
  std::mt19937 random(seed);
  profiles::ProfileStore store(folder.data, folder.defaults, 1);
  for (int n = 0; n < ops; ++n) {
    const Choice choice = Choose(store, random);
    const std::string start = std::to_string(n) + " " +
                              (choice.deleting.empty() ? std::string("-") : choice.deleting) + "\n";
    std::ignore = ::write(out, start.data(), start.size());
    Run(store, folder, choice, random);
    const std::string done = std::to_string(n) + " done\n";
    std::ignore = ::write(out, done.data(), done.size());
  }
  ::_exit(0);
}

// The profiles whose entries and documents are complete now, by uuid.
std::set<std::string> CompleteProfiles(const Folder& folder) {
  std::set<std::string> complete;
  const profiles::ParsedProfileList parsed =
      profiles::ParseProfileList(profiles::ReadJsonFile(profiles::ProfileListPath(folder.data)));
  for (const profiles::ProfileEntry& entry : parsed.list.entries) {
    if (!entry.uuid.empty() &&
        profiles::ReadJsonFile(profiles::ProfileDocumentPath(folder.data, entry.uuid)).isObject())
      complete.insert(entry.uuid);
  }
  return complete;
}

struct Faults {
  int brokenList = 0;       // the list did not read as a list
  int missingDocument = 0;  // an entry named a document that is missing or does not parse
  int brokenDocument = 0;   // a .Json file of the folder did not parse
  int lostProfile = 0;      // a complete profile vanished without being deleted
  int strayTempFiles = 0;   // half-written temporary files left by a kill
  int Total() const { return brokenList + missingDocument + brokenDocument + lostProfile; }
};

void Check(const Folder& folder, const std::set<std::string>& before,
           const std::set<std::string>& mayBeDeleted, Faults& faults) {
  const profiles::ParsedProfileList parsed =
      profiles::ParseProfileList(profiles::ReadJsonFile(profiles::ProfileListPath(folder.data)));
  if (parsed.broken || parsed.list.entries.empty() || !parsed.newDocuments.empty())
    ++faults.brokenList;
  std::set<std::string> listed;
  for (const profiles::ProfileEntry& entry : parsed.list.entries) {
    listed.insert(entry.uuid);
    if (!profiles::ReadJsonFile(profiles::ProfileDocumentPath(folder.data, entry.uuid)).isObject())
      ++faults.missingDocument;
  }
  for (const fs::directory_entry& item : fs::directory_iterator(folder.data)) {
    const std::string name = item.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) {
      ++faults.strayTempFiles;  // the next start removes it
    } else if (name.ends_with(".Json") &&
               !profiles::ReadJsonFile(item.path().string()).isObject()) {
      ++faults.brokenDocument;
    }
  }
  for (const std::string& uuid : before) {
    if (!listed.contains(uuid) && !mayBeDeleted.contains(uuid)) ++faults.lostProfile;
  }
}

struct Tally {
  int started = 0;
  int completed = 0;
  int kills = 0;
};

// Runs count operations in a child, killed with SIGKILL delayUs into operation killAt (none for
// -1); the uuids it deleted or was deleting go to mayBeDeleted. Returns the operations it
// started.
int RunChild(const Folder& folder, int count, unsigned seed, int killAt, int delayUs, Tally& tally,
             std::set<std::string>& mayBeDeleted) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return count;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    Child(folder, count, seed, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  int started = 0;
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    size_t line;
    while ((line = pending.find('\n')) != std::string::npos) {
      const std::string text = pending.substr(0, line);
      pending.erase(0, line + 1);
      const size_t space = text.find(' ');
      const int number = std::atoi(text.substr(0, space).c_str());
      const std::string rest = text.substr(space + 1);
      if (rest == "done") {
        ++tally.completed;
        continue;
      }
      ++started;
      ++tally.started;
      if (rest != "-") mayBeDeleted.insert(rest);
      if (number == killAt) {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
      }
    }
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) ++tally.kills;
  return started;
}

double TimedRun(const Folder& folder, int ops, unsigned seed) {
  std::mt19937 random(seed);
  profiles::ProfileStore store(folder.data, folder.defaults, 1);
  std::ignore = store.Load();
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < ops; ++n) Run(store, folder, Choose(store, random), random);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count() / ops;
}

}  // namespace

int main(int argc, char** argv) {
  const int ops = argc > 1 ? std::atoi(argv[1]) : 500;
  const int killEvery = argc > 2 ? std::atoi(argv[2]) : 20;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  if (ops <= 0 || killEvery <= 0) {
    std::fprintf(stderr, "usage: %s [OPS] [KILL_EVERY] [SEED]\n", argv[0]);
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "velmora-reliability-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  Folder folder{(root / "data").string(), platform::SourceTreeDir() + "/DefaultData/keyboard.Json",
                (root / "exported.json").string()};
  fs::create_directories(folder.data);
  std::ignore = profiles::LoadProfileList(folder.data, folder.defaults);

  std::mt19937 random(seed);
  Faults faults;
  Tally tally;
  unsigned childSeed = seed * 7919u;
  while (tally.started < ops) {
    // One window of killEvery operations: a child killed at a random moment of one of them,
    // then a child that runs the rest of the window.
    const int window = std::min(killEvery, ops - tally.started);
    const int killAt = std::uniform_int_distribution<int>(0, window - 1)(random);
    const int delayUs = std::uniform_int_distribution<int>(0, 3000)(random);
    const std::set<std::string> before = CompleteProfiles(folder);
    std::set<std::string> mayBeDeleted;
    const int started = RunChild(folder, window, ++childSeed, killAt, delayUs, tally, mayBeDeleted);
    Check(folder, before, mayBeDeleted, faults);
    if (started < window) {
      std::set<std::string> deleted;
      std::ignore = RunChild(folder, window - started, ++childSeed, -1, 0, tally, deleted);
    }
  }
  const size_t profilesLeft = CompleteProfiles(folder).size();
  std::ignore = profiles::LoadProfileList(folder.data, folder.defaults);
  int tempFilesLeft = 0;
  for (const fs::directory_entry& item : fs::directory_iterator(folder.data))
    tempFilesLeft += item.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
  const double msPerOp = TimedRun(folder, ops, seed + 1);
  std::printf(
      "profile reliability: %d operations started, %d completed, %d SIGKILLs (one at a random "
      "moment of every %d operations)\n",
      tally.started, tally.completed, tally.kills, killEvery);
  std::printf(
      "  broken lists %d, entries without a document %d, broken documents %d, "
      "complete profiles lost %d\n",
      faults.brokenList, faults.missingDocument, faults.brokenDocument, faults.lostProfile);
  std::printf(
      "  temporary files seen after kills %d (never named by the list), left after the next "
      "start %d\n",
      faults.strayTempFiles, tempFilesLeft);
  std::printf("  profiles at the end %zu; without kills %.3f ms per operation (%d operations)\n",
              profilesLeft, msPerOp, ops);
  fs::remove_all(root);
  return faults.Total() == 0 && tempFilesLeft == 0 ? 0 : 1;
}
