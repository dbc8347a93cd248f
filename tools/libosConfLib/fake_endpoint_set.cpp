/*
 * Builds an EndpointSet from the fake text. The text is split on ';' into items: each item adds
 * endpoints, marks properties as failing, sets the capture feature word or names a filter-chain
 * target. Any unknown item or malformed number rejects the whole text. After all items are read,
 * ids are numbered across the render endpoints and then the capture endpoints, and an in-memory
 * FakeMixer is attached so the mixer path works without a sound card.
 */
#include "fake_endpoint_set.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace velmora::osconf {
namespace {

// Limits that keep a hostile variable from building an unbounded set.
constexpr size_t kMaxFakeEndpoints = 32;

// Every fake control spans this dB range, and ReadDb maps a level onto it linearly: a level of
// 0.75 gives -40 + 0.75 * 50 = -2.5 dB.
constexpr double kFakeMinDb = -40.0;
constexpr double kFakeMaxDb = 10.0;

// The fake card's controls: two stereo levels and two switches held in memory.
class FakeMixer final : public HeadsetMixer {
 public:
  explicit FakeMixer(bool hasMonitor) : hasMonitor_(hasMonitor) {}

  // The microphone side always exists, but the monitor side exists only when the text had no
  // "nomonitor" item. Every other method returns false for a side that Has rejects.
  bool Has(MixerSide side) override { return side == MixerSide::Microphone || hasMonitor_; }
  bool ReadDbRange(MixerSide side, double* minDb, double* maxDb) override {
    if (!Has(side)) return false;
    *minDb = kFakeMinDb;
    *maxDb = kFakeMaxDb;
    return true;
  }
  bool ReadDb(MixerSide side, int channel, double* db) override {
    double scalar = 0;
    if (!ReadLevel(side, channel, &scalar)) return false;
    *db = kFakeMinDb + scalar * (kFakeMaxDb - kFakeMinDb);
    return true;
  }
  bool ReadLevel(MixerSide side, int channel, double* scalar) override {
    // Only channels 0 and 1 exist. Channel -1 answers with the louder of the two, so levels {0.2,
    // 0.6} read as 0.6.
    if (!Has(side) || channel < -1 || channel > 1) return false;
    const auto& levels = Levels(side);
    *scalar = channel < 0 ? std::max(levels[0], levels[1]) : levels[channel];
    return true;
  }
  bool WriteLevel(MixerSide side, int channel, double scalar) override {
    // Non-finite values are refused here because std::clamp would pass a NaN through unchanged.
    // Finite values outside 0 to 1 are clamped, so a write of 1.4 stores 1.0.
    if (!Has(side) || channel < -1 || channel > 1 || !std::isfinite(scalar)) return false;
    auto& levels = Levels(side);
    const double clamped = std::clamp(scalar, 0.0, 1.0);
    // Channel -1 sets both channels to the same level.
    if (channel < 0) {
      levels = {clamped, clamped};
    } else {
      levels[channel] = clamped;
    }
    return true;
  }
  bool ReadMuted(MixerSide side, bool* muted) override {
    if (!Has(side)) return false;
    *muted = side == MixerSide::Microphone ? micMuted_ : monitorMuted_;
    return true;
  }
  bool WriteMuted(MixerSide side, bool muted) override {
    if (!Has(side)) return false;
    (side == MixerSide::Microphone ? micMuted_ : monitorMuted_) = muted;
    return true;
  }

 private:
  std::array<double, 2>& Levels(MixerSide side) {
    return side == MixerSide::Microphone ? micLevels_ : monitorLevels_;
  }

  bool hasMonitor_;
  // The starting state has the microphone at 0.75 on both channels and unmuted, and monitoring at
  // 0.5 and muted.
  std::array<double, 2> micLevels_{0.75, 0.75};
  std::array<double, 2> monitorLevels_{0.5, 0.5};
  bool micMuted_ = false;
  bool monitorMuted_ = true;
};

// Empty pieces are dropped, so "a;;b;" gives {"a", "b"} and an empty text gives no pieces. find's
// npos is capped at the size, so a last piece with no separator after it is still kept.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// Only a whole decimal integer that fits int32_t is accepted. "12x", "" and out-of-range text all
// fail.
bool ParseNumber(std::string_view text, int32_t* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Appends endpoint unless the list is full.
bool AddEndpoint(const OsConfEndpoint& endpoint, std::vector<OsConfEndpoint>* endpoints) {
  // A list that is already full makes the whole text be rejected rather than cut short.
  if (endpoints->size() >= kMaxFakeEndpoints) return false;
  endpoints->push_back(endpoint);
  return true;
}

// "K/S,K/S": appends endpoints of kind K and state S.
bool ParseEndpoints(std::string_view text, std::vector<OsConfEndpoint>* endpoints) {
  // Each piece must be "K/S" with two whole numbers, so "1/4" appends an unplugged headphone
  // endpoint. The id stays 0 until ParseFakeEndpointSet numbers it. An empty value such as
  // "render=" adds nothing and is accepted.
  for (std::string_view piece : Split(text, ',')) {
    const size_t slash = piece.find('/');
    OsConfEndpoint endpoint{};
    if (slash == std::string_view::npos || !ParseNumber(piece.substr(0, slash), &endpoint.kind) ||
        !ParseNumber(piece.substr(slash + 1), &endpoint.state) ||
        !AddEndpoint(endpoint, endpoints)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<EndpointSet> ParseFakeEndpointSet(std::string_view text) {
  EndpointSet set;
  // The mixer is built only after all items are read, so "nomonitor" may appear anywhere in the
  // text.
  bool hasMonitor = true;
  for (std::string_view item : Split(text, ';')) {
    // An item without '=' has the whole item as its key and an empty value.
    const size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    bool ok = true;
    // Bare words are compared with the whole item, so "headset=1" falls through to the key checks
    // and is rejected as unknown.
    if (item == "headset") {
      ok = AddEndpoint({0, kKindHeadphones, 0, kStateActive}, &set.render) &&
           AddEndpoint({0, kKindMicrophone, 0, kStateActive}, &set.capture);
    } else if (item == "nomonitor") {
      hasMonitor = false;
    } else if (key == "render") {
      ok = ParseEndpoints(value, &set.render);
    } else if (key == "capture") {
      ok = ParseEndpoints(value, &set.capture);
    } else if (key == "fail") {
      // Duplicate names collapse in the set, and empty names are already dropped by Split.
      for (std::string_view name : Split(value, ',')) set.failingProperties.emplace(name);
    } else if (key == "features") {
      // When no features item is given, the EndpointSet default stays. A later features item
      // overrides an earlier one, as later sink and source items do.
      ok = ParseNumber(value, &set.captureFeatures);
    } else if (key == "sink") {
      set.sinkTarget = value;
    } else if (key == "source") {
      set.sourceTarget = value;
    } else {
      ok = false;
    }
    // One bad item discards everything read so far, so no partial set is ever returned.
    if (!ok) return std::nullopt;
  }
  // Ids start at 1 and are shared by both lists: "render=1/1,1/4;capture=2/1" gives render ids 1
  // and 2 and capture id 3.
  int32_t id = 1;
  for (auto& endpoint : set.render) endpoint.id = id++;
  for (auto& endpoint : set.capture) endpoint.id = id++;
  // Every parsed set gets a mixer, so a fake set never has a null mixer.
  set.mixer = std::make_unique<FakeMixer>(hasMonitor);
  return set;
}

}  // namespace velmora::osconf
