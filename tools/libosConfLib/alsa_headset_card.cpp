/*
 * Finds the headset's ALSA card and wraps its mixer. FindUsbCard scans the card folders of an
 * asound root for a usbid file naming the vendor and product, and keeps the lowest matching card
 * number. OpenAlsaEndpointSet opens that card's mixer through AlsaMixer and, on success, lists one
 * render and one capture endpoint that share it. AlsaMixer maps the microphone side to a capture
 * volume element and the monitor side to a playback volume element. It converts ALSA's raw volumes
 * to a 0 to 1 scale and its hundredths of a dB to dB.
 */
#include "alsa_headset_card.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace velmora::osconf {
namespace {

// A card's usbid file holds "vvvv:pppp" in hexadecimal.
bool UsbIdMatches(const std::filesystem::path& file, uint16_t vendor, uint16_t product) {
  std::ifstream in(file);
  std::string line;
  // Only the first line is read, and an overlong line is rejected before parsing.
  if (!std::getline(in, line) || line.size() > 32) return false;
  unsigned v = 0, p = 0;
  char tail = 0;
  // Fewer than two converted numbers fail, and anything after the pair is not checked. For
  // example, "0c76:1630" matches vendor 0x0C76 and product 0x1630.
  if (std::sscanf(line.c_str(), "%4x:%4x%c", &v, &p, &tail) < 2) return false;
  return v == vendor && p == product;
}

// The mixer elements of one USB headset: the microphone's capture control and the microphone
// playback control the card uses for monitoring (USB audio names both "Mic" in most headsets;
// some name the monitoring one "Sidetone").
class AlsaMixer final : public HeadsetMixer {
 public:
  ~AlsaMixer() override {
    if (mixer_ != nullptr) snd_mixer_close(mixer_);
  }

  // Opens the mixer of card "hw:N" and picks the two elements it serves. Returns false when
  // alsa-lib fails at any step, leaving any handle already open for the destructor to close.
  bool Open(int card) {
    const std::string name = "hw:" + std::to_string(card);
    if (snd_mixer_open(&mixer_, 0) < 0) return false;
    if (snd_mixer_attach(mixer_, name.c_str()) < 0 ||
        snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 || snd_mixer_load(mixer_) < 0) {
      return false;
    }
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
      const std::string element = snd_mixer_selem_get_name(e);
      // The first element with any capture volume becomes the microphone control, whatever its
      // name.
      if (capture_ == nullptr && snd_mixer_selem_has_capture_volume(e)) capture_ = e;
      const bool micLike =
          element.find("Mic") != std::string::npos || element.find("Sidetone") != std::string::npos;
      // The monitor control is the first element whose name contains "Mic" or "Sidetone" and that
      // has a playback volume.
      if (monitor_ == nullptr && micLike && snd_mixer_selem_has_playback_volume(e)) monitor_ = e;
    }
    return true;
  }

  bool Has(MixerSide side) override { return Element(side) != nullptr; }

  // alsa-lib reports dB in hundredths, so a range of -1200..0 becomes -12.0..0.0.
  bool ReadDbRange(MixerSide side, double* minDb, double* maxDb) override {
    snd_mixer_elem_t* e = Element(side);
    long lo = 0, hi = 0;
    if (e == nullptr ||
        (side == MixerSide::Microphone ? snd_mixer_selem_get_capture_dB_range(e, &lo, &hi)
                                       : snd_mixer_selem_get_playback_dB_range(e, &lo, &hi)) < 0) {
      return false;
    }
    *minDb = lo / 100.0;
    *maxDb = hi / 100.0;
    return true;
  }

  bool ReadDb(MixerSide side, int channel, double* db) override {
    snd_mixer_elem_t* e = Element(side);
    long value = 0;
    if (e == nullptr || (side == MixerSide::Microphone
                             ? snd_mixer_selem_get_capture_dB(e, Channel(channel), &value)
                             : snd_mixer_selem_get_playback_dB(e, Channel(channel), &value)) < 0) {
      return false;
    }
    *db = value / 100.0;
    return true;
  }

  // Maps the raw volume to 0 to 1: with range 0..127, a value of 64 gives 64/127 ≈ 0.504. An empty
  // or inverted range reads as 0.
  bool ReadLevel(MixerSide side, int channel, double* scalar) override {
    snd_mixer_elem_t* e = Element(side);
    long lo = 0, hi = 0, value = 0;
    if (e == nullptr || !Range(side, e, &lo, &hi) ||
        (side == MixerSide::Microphone
             ? snd_mixer_selem_get_capture_volume(e, Channel(channel), &value)
             : snd_mixer_selem_get_playback_volume(e, Channel(channel), &value)) < 0) {
      return false;
    }
    *scalar = hi > lo ? static_cast<double>(value - lo) / static_cast<double>(hi - lo) : 0.0;
    return true;
  }

  bool WriteLevel(MixerSide side, int channel, double scalar) override {
    snd_mixer_elem_t* e = Element(side);
    long lo = 0, hi = 0;
    if (e == nullptr || !std::isfinite(scalar) || !Range(side, e, &lo, &hi)) return false;
    // The inverse of ReadLevel, clamped to the range: 0.5 over 0..127 gives lround(63.5) = 64.
    const long value =
        lo + std::lround(std::clamp(scalar, 0.0, 1.0) * static_cast<double>(hi - lo));
    const bool capture = side == MixerSide::Microphone;
    // A negative channel sets every channel of the element at once.
    if (channel < 0) {
      return (capture ? snd_mixer_selem_set_capture_volume_all(e, value)
                      : snd_mixer_selem_set_playback_volume_all(e, value)) >= 0;
    }
    return (capture ? snd_mixer_selem_set_capture_volume(e, Channel(channel), value)
                    : snd_mixer_selem_set_playback_volume(e, Channel(channel), value)) >= 0;
  }

  // The card's switch is "on" while sound passes; muted is its opposite.
  bool ReadMuted(MixerSide side, bool* muted) override {
    snd_mixer_elem_t* e = Element(side);
    int on = 1;
    if (e == nullptr) return false;
    const bool capture = side == MixerSide::Microphone;
    if (capture ? !snd_mixer_selem_has_capture_switch(e)
                : !snd_mixer_selem_has_playback_switch(e)) {
      return false;
    }
    // Only the front-left switch is read, and it stands for the whole element.
    if ((capture ? snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on)
                 : snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &on)) < 0) {
      return false;
    }
    *muted = on == 0;
    return true;
  }

  bool WriteMuted(MixerSide side, bool muted) override {
    snd_mixer_elem_t* e = Element(side);
    if (e == nullptr) return false;
    // Writes the switch on all channels; muting writes it off.
    return (side == MixerSide::Microphone
                ? snd_mixer_selem_set_capture_switch_all(e, !muted)
                : snd_mixer_selem_set_playback_switch_all(e, !muted)) >= 0;
  }

 private:
  snd_mixer_elem_t* Element(MixerSide side) {
    // Pending mixer events are handled first, so the element's cached values are current before
    // each access.
    if (mixer_ != nullptr) snd_mixer_handle_events(mixer_);
    return side == MixerSide::Microphone ? capture_ : monitor_;
  }
  static snd_mixer_selem_channel_id_t Channel(int channel) {
    // For reads, a negative channel means front left; any other number is taken as an ALSA channel
    // id.
    return channel < 0 ? SND_MIXER_SCHN_FRONT_LEFT
                       : static_cast<snd_mixer_selem_channel_id_t>(channel);
  }
  static bool Range(MixerSide side, snd_mixer_elem_t* e, long* lo, long* hi) {
    return (side == MixerSide::Microphone
                ? snd_mixer_selem_get_capture_volume_range(e, lo, hi)
                : snd_mixer_selem_get_playback_volume_range(e, lo, hi)) >= 0;
  }

  snd_mixer_t* mixer_ = nullptr;
  snd_mixer_elem_t* capture_ = nullptr;
  snd_mixer_elem_t* monitor_ = nullptr;
};

}  // namespace

std::optional<int> FindUsbCard(const std::string& asoundRoot, uint16_t vendor, uint16_t product) {
  std::error_code error;
  std::optional<int> found;
  for (const auto& entry : std::filesystem::directory_iterator(asoundRoot, error)) {
    const std::string name = entry.path().filename().string();
    // Only names of "card" followed by one or two characters pass, and these must then be digits,
    // so cards 0 to 99 are considered.
    if (name.rfind("card", 0) != 0 || name.size() > 6) continue;
    const std::string digits = name.substr(4);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
    const int card = std::stoi(digits);
    // The usbid file is read only for a card lower than the best found so far, since directory
    // order is not sorted.
    if ((!found || card < *found) && UsbIdMatches(entry.path() / "usbid", vendor, product)) {
      found = card;
    }
  }
  return found;
}

EndpointSet OpenAlsaEndpointSet(int card) {
  EndpointSet set;
  auto mixer = std::make_unique<AlsaMixer>();
  // When the mixer cannot be opened the returned set is empty, and the unique_ptr frees the partly
  // opened mixer.
  if (!mixer->Open(card)) return set;
  // Render gets id 1 and capture gets id 2, both naming the card; ConfLibrary finds endpoints by
  // these ids.
  set.render.push_back({1, kKindHeadphones, card, kStateActive});
  set.capture.push_back({2, kKindMicrophone, card, kStateActive});
  set.mixer = std::move(mixer);
  return set;
}

}  // namespace velmora::osconf
