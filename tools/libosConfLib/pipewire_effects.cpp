/*
 * Runs the equaliser and the voice changer as separate `pipewire` child processes, each reading a
 * generated filter-chain configuration file, and finds a card's PipeWire node in pw-dump output.
 * PipeWireEffects holds one Chain per effect. The first enabled apply writes the file and spawns
 * the process, and a later apply with changed values sends only the controls through pw-cli
 * set-param. Disabling an effect stops its process and deletes its file. Children are started by
 * Spawn, which looks the program up in PATH, silences its output and has it receive SIGTERM when
 * its parent dies.
 */
#include "pipewire_effects.h"

#include <fcntl.h>
#include <json/json.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

#include "platform/input_limits.h"

namespace velmora::osconf {
namespace {

// The same Q is used for every peaking band.
constexpr double kBandQ = 1.41;
// These must match the LADSPA plugin's own names. The control name also forms the set-param key in
// PitchParam, so both paths address the same control.
constexpr const char* kPitchPlugin = "pitch_scale_1193";
constexpr const char* kPitchLabel = "pitchScale";
constexpr const char* kPitchControl = "Pitch co-efficient";
// pw-dump output is capped at 16 MiB, both while it is read and before it is parsed.
constexpr size_t kMaxDumpBytes = 16 * 1024 * 1024;

// An unset variable and an empty one both give "", and callers treat them alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A node name is put into the configuration between quotes: keep only harmless characters.
std::string QuotedName(const std::string& name) {
  // Other characters are dropped, not escaped, so the name my sink"x becomes "mysinkx". An empty
  // name gives "".
  std::string safe;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ||
        c == ':') {
      safe.push_back(c);
    }
  }
  return "\"" + safe + "\"";
}

// The lines every chain process needs to talk to the daemon.
std::string ClientPreamble() {
  // context.modules is left open here, and each configuration appends its filter-chain module and
  // closes the list with "]".
  return "context.properties = { support.dbus = false log.level = 0 }\n"
         "context.spa-libs = { audio.convert.* = audioconvert/libspa-audioconvert "
         "support.* = support/libspa-support }\n"
         "context.modules = [\n"
         "  { name = libpipewire-module-protocol-native }\n"
         "  { name = libpipewire-module-client-node }\n"
         "  { name = libpipewire-module-adapter }\n";
}

std::string FindInPath(const std::string& program) {
  // An unset or empty PATH falls back to /usr/bin:/bin, and the first executable match in PATH
  // order wins.
  std::stringstream path(Env("PATH").empty() ? "/usr/bin:/bin" : Env("PATH"));
  std::string dir;
  while (std::getline(path, dir, ':')) {
    const std::string candidate = dir + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Starts `argv` with its output discarded; it ends when this process does. 0 when not started.
pid_t Spawn(const std::vector<std::string>& argv) {
  // argv[0] must be a bare program name. execv gets the resolved path, while the child's own
  // argv[0] stays the bare name.
  const std::string program = FindInPath(argv[0]);
  if (program.empty()) return 0;
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The pid is taken before fork because PR_SET_PDEATHSIG only covers deaths after it is set. If
  // the parent already died in between, getppid differs and the child exits at once.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    // The child's standard streams all point at /dev/null, so it neither writes to the host
    // program's terminal nor reads its input.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(program.c_str(), args.data());
    // This exit is reached only when execv fails, and the parent sees it as an ordinary exit
    // status of 127.
    _exit(127);
  }
  // A failed fork is reported as 0, the same as a program that was not found.
  return child > 0 ? child : 0;
}

void Stop(pid_t* child) {
  // waitpid reaps the child so no zombie remains, and the zeroed pid makes Running report false.
  if (*child <= 0) return;
  kill(*child, SIGTERM);
  waitpid(*child, nullptr, 0);
  *child = 0;
}

// Runs `argv` to its end; its exit status, or −1.
int RunToEnd(const std::vector<std::string>& argv) {
  pid_t child = Spawn(argv);
  int status = 0;
  // -1 covers a child that was not started, a failed waitpid and a child ended by a signal.
  if (child <= 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ChainFile(const char* node) {
  std::string dir = Env("XDG_RUNTIME_DIR");
  if (dir.empty()) dir = "/tmp";
  // Adding the pid keeps two processes using the library from overwriting each other's file, e.g.
  // "$XDG_RUNTIME_DIR/velmora_headset_equaliser-4242.conf".
  return dir + "/" + node + "-" + std::to_string(getpid()) + ".conf";
}

// One running filter chain: its configuration file and the pipewire process that runs it.
class Chain {
 public:
  explicit Chain(const char* node) : node_(node), file_(ChainFile(node)) {}
  ~Chain() { End(); }

  bool Running() const { return child_ > 0; }
  void Start(const std::string& config) {
    // Any previous process is stopped and its file removed first. The temporary ofstream is
    // flushed and closed at the end of its statement, before pipewire reads the file. If spawning
    // fails, child_ stays 0, so the next apply calls Start again.
    End();
    std::ofstream(file_) << config;
    child_ = Spawn({"pipewire", "-c", file_});
  }
  // Changes controls of the running chain: `params` is "name:Control" value pairs.
  void SetParams(const std::string& params) {
    // The exit status is not used. The running chain's node is addressed by its node name.
    std::ignore =
        RunToEnd({"pw-cli", "set-param", node_, "Props", "{ params = [ " + params + "] }"});
  }
  void End() {
    // The destructor also runs End, so destroying PipeWireEffects stops both processes and removes
    // both files.
    Stop(&child_);
    std::remove(file_.c_str());
  }

 private:
  std::string node_;
  std::string file_;
  pid_t child_ = 0;
};

std::string BandParams(const EqBands& bandsDb) {
  std::string params;
  for (int i = 0; i < kEqBands; ++i) {
    // Parameter names follow the node names band1, band2 and so on that EqualiserChainConfig gives
    // the bands.
    params += "\"band" + std::to_string(i + 1) + ":Gain\" " + std::to_string(bandsDb[i]) + " ";
  }
  return params;
}

std::string PitchParam(int preset) {
  std::ostringstream out;
  // Out-of-range presets take the nearest one: -1 gives 0.75 and 7 gives 0.55.
  out << "\"pitch:" << kPitchControl << "\" " << kVoicePitch[std::clamp(preset, 0, 3)] << " ";
  return out.str();
}

class PipeWireEffects final : public SoundEffects {
 public:
  PipeWireEffects(std::string sink, std::string source)
      : sink_(std::move(sink)), source_(std::move(source)) {}

  bool Available() override { return PipeWireRuns(); }

  // There are three cases. Disabled stops the chain. Not running starts it with a full
  // configuration that already holds the current gains. Running with changed bands sends only the
  // gains, so the sound does not stop.
  void ApplyEqualiser(bool enabled, const EqBands& bandsDb) override {
    if (!enabled) {
      equaliser_.End();
    } else if (!equaliser_.Running()) {
      equaliser_.Start(EqualiserChainConfig(bandsDb, sink_));
    } else if (bandsDb != lastBands_) {
      equaliser_.SetParams(BandParams(bandsDb));
    }
    lastBands_ = bandsDb;
  }

  // Follows the same three cases as ApplyEqualiser, with the pitch factor in place of the gains.
  void ApplyVoice(bool enabled, int preset) override {
    if (!enabled) {
      voice_.End();
    } else if (!voice_.Running()) {
      voice_.Start(VoiceChainConfig(preset, source_));
    } else if (preset != lastPreset_) {
      voice_.SetParams(PitchParam(preset));
    }
    lastPreset_ = preset;
  }

 private:
  std::string sink_;
  std::string source_;
  Chain equaliser_{kEqualiserNode};
  Chain voice_{kVoiceNode};
  EqBands lastBands_{};
  int lastPreset_ = -1;
};

}  // namespace

// This only checks that the socket file exists and is a socket. If both runtime variables are
// unset, it answers false.
bool PipeWireRuns() {
  std::string dir = Env("PIPEWIRE_RUNTIME_DIR");
  if (dir.empty()) dir = Env("XDG_RUNTIME_DIR");
  std::string name = Env("PIPEWIRE_REMOTE");
  if (name.empty()) name = "pipewire-0";
  struct stat info {};
  return !dir.empty() && stat((dir + "/" + name).c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::unique_ptr<SoundEffects> MakeSoundEffects(const std::string& sinkTarget,
                                               const std::string& sourceTarget) {
  // The choice is fixed when the object is made. A PipeWireEffects checks the socket again on each
  // Available call.
  if (!PipeWireRuns()) return std::make_unique<NoSoundEffects>();
  return std::make_unique<PipeWireEffects>(sinkTarget, sourceTarget);
}

std::string EqualiserChainConfig(const EqBands& bandsDb, const std::string& sinkTarget) {
  std::ostringstream out;
  out << ClientPreamble()
      << "  { name = libpipewire-module-filter-chain args = {\n"
         "      node.description = \"Headset equaliser\"\n"
         "      filter.graph = { nodes = [\n";
  // Each band becomes a builtin bq_peaking node with its centre frequency, the shared Q and its
  // starting gain.
  for (int i = 0; i < kEqBands; ++i) {
    out << "        { type = builtin name = band" << i + 1
        << " label = bq_peaking control = { \"Freq\" = " << kBandFrequencies[i]
        << " \"Q\" = " << kBandQ << " \"Gain\" = " << bandsDb[i] << " } }\n";
  }
  out << "      ] links = [\n";
  // The links chain the bands in series, band1:Out to band2:In and so on, leaving band1's input
  // and the last band's output as the ends of the graph.
  for (int i = 1; i < kEqBands; ++i) {
    out << "        { output = \"band" << i << ":Out\" input = \"band" << i + 1 << ":In\" }\n";
  }
  out << "      ] }\n"
         "      audio.channels = 2 audio.position = [ FL FR ]\n"
         "      capture.props = { node.name = "
      << QuotedName(kEqualiserNode)
      << " media.class = Audio/Sink }\n"
         "      playback.props = { node.name = "
      << QuotedName(std::string(kEqualiserNode) + ".output") << " node.passive = true";
  // Without a target, no target.object is written for the passive playback side.
  if (!sinkTarget.empty()) out << " target.object = " << QuotedName(sinkTarget);
  out << " }\n  } }\n]\n";
  return out.str();
}

std::string VoiceChainConfig(int preset, const std::string& sourceTarget) {
  std::ostringstream out;
  out << ClientPreamble()
      << "  { name = libpipewire-module-filter-chain args = {\n"
         "      node.description = \"Headset voice changer\"\n"
         "      filter.graph = { nodes = [\n"
         "        { type = ladspa name = pitch plugin = "
      << kPitchPlugin << " label = " << kPitchLabel << " control = { \"" << kPitchControl
      << "\" = " << kVoicePitch[std::clamp(preset, 0, 3)]
      << " } }\n"
         "      ] }\n"
         "      audio.channels = 1 audio.position = [ MONO ]\n"
         "      capture.props = { node.name = "
      << QuotedName(kVoiceNode) << " node.passive = true";
  // The recording side is passive and is tied to the headset's source only when a target is known.
  // The result is offered as an Audio/Source named kVoiceNode plus ".source".
  if (!sourceTarget.empty()) out << " target.object = " << QuotedName(sourceTarget);
  out << " }\n      playback.props = { node.name = "
      << QuotedName(std::string(kVoiceNode) + ".source")
      << " media.class = Audio/Source }\n  } }\n]\n";
  return out.str();
}

std::string FindCardNode(std::string_view dumpJson, int card, const std::string& mediaClass) {
  // Oversized text is rejected before any parsing.
  if (dumpJson.size() > kMaxDumpBytes) return "";
  // Parsed here rather than by the program's document reader: that one cuts arrays to the
  // length documents use, and a busy graph lists more objects than that. The nesting is
  // bounded all the same, and JsonCpp's exceptions stay inside the library.
  Json::CharReaderBuilder builder;
  // stackLimit bounds how deeply the dump may nest, and a dump deeper than that fails to parse.
  builder["stackLimit"] = platform::kMaxJsonDepth;
  Json::Value dump;
  try {
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(dumpJson.data(), dumpJson.data() + dumpJson.size(), &dump, nullptr)) {
      return "";
    }
  } catch (const std::exception&) {
    return "";
  }
  if (!dump.isArray()) return "";
  // Entries without an info object, props, a string media.class or a string node.name are skipped.
  // The first match in dump order wins.
  for (const auto& object : dump) {
    if (!object.isObject() || !object["info"].isObject()) continue;
    const Json::Value& props = object["info"]["props"];
    if (!props.isObject() || !props["media.class"].isString() ||
        props["media.class"].asString() != mediaClass || !props["node.name"].isString()) {
      continue;
    }
    // The card number may appear under either key, as a number or as decimal text: card 2 matches
    // 2 or "2", but not "02".
    for (const char* key : {"alsa.card", "api.alsa.pcm.card"}) {
      const Json::Value& value = props[key];
      const bool same = (value.isInt() && value.asInt() == card) ||
                        (value.isString() && value.asString() == std::to_string(card));
      if (same) return props["node.name"].asString();
    }
  }
  return "";
}

std::string PipeWireNodeOfCard(int card, const std::string& mediaClass) {
  if (!PipeWireRuns()) return "";
  const std::string program = FindInPath("pw-dump");
  if (program.empty()) return "";
  std::string text;
  // If popen fails, the text stays empty, and FindCardNode answers that with "". pclose also waits
  // for pw-dump to end.
  if (FILE* pipe = popen((program + " 2>/dev/null").c_str(), "r")) {
    char chunk[4096];
    size_t n = 0;
    // Reading stops once the text reaches kMaxDumpBytes, and FindCardNode refuses any text over
    // that limit.
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0 && text.size() < kMaxDumpBytes) {
      text.append(chunk, n);
    }
    pclose(pipe);
  }
  return FindCardNode(text, card, mediaClass);
}

}  // namespace velmora::osconf
