/*
 * Keeps one process-wide AudioEndpoints. SelectAudioEndpoints lists the library's render and
 * capture endpoints and picks one of each. ReadAudioFeatures then asks each chosen record for its
 * feature answer, splits it with SplitFeatureText and keeps three of its numbers. A record whose
 * kind was not found keeps its earlier endpoint and is read again.
 */
#include "devices/headset/audio_endpoints.h"

#include <charconv>
#include <cstring>
#include <memory>

namespace velmora::devices {
namespace {

using platform::kOsConfBufferBytes;

// The render kinds in priority order. The outer loop of SelectAudioEndpoints walks this array, so
// a kind earlier here wins whatever order the library lists its endpoints in.
constexpr int32_t kRenderKindOrder[] = {1, 12, 7, 4};
constexpr int32_t kCaptureKind = 2;
constexpr int32_t kActiveState = 1;
constexpr size_t kFeaturePieces = 7;

// The decimal value at the start of the piece, 0 when it has none.
int32_t Decimal(std::string_view piece) {
  int32_t value = 0;
  // from_chars skips no blanks and accepts a leading minus. So "12x" gives 12, while " 5" and ""
  // leave value at 0.
  std::ignore = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  return value;
}

}  // namespace

// Built on its first call, and C++ makes that initialisation thread-safe. Every caller shares this
// one object.
AudioEndpoints& ProcessAudioEndpoints() {
  static AudioEndpoints endpoints;
  return endpoints;
}

std::vector<std::string_view> SplitFeatureText(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // Example: "1,,2," gives "1" and "2". The empty piece and the trailing empty piece are dropped.
  // An empty text gives no pieces.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void ReadAudioFeatures(const platform::AudioConfigLibrary& library, AudioEndpointRecord& record,
                       const AudioNotice& notice) {
  // A kind of 0 or below marks a record for which no endpoint was chosen, such as a
  // value-initialised one, so nothing is asked.
  if (record.endpoint.kind <= 0) return;
  // Twice the contract's buffer, its first half zeroed: an answer always ends inside it.
  auto buffer = std::make_unique<char16_t[]>(kOsConfBufferBytes);
  void* value = buffer.get();
  // If the call fails, the function returns without a notice and the feature words stay as they
  // were.
  if (library.PropertyControl(record.endpoint, u"GetSupportFeature", &value, nullptr,
                              platform::kOsConfRead) != platform::kOsConfOk) {
    return;
  }
  std::string text;
  // Copying stops at the first zero unit. Units outside ASCII become '?'.
  for (size_t i = 0; i < kOsConfBufferBytes / 2 && buffer[i] != u'\0'; ++i) {
    text.push_back(buffer[i] < 0x80 ? static_cast<char>(buffer[i]) : '?');
  }
  const auto pieces = SplitFeatureText(text);
  if (pieces.size() < kFeaturePieces) {
    if (notice) notice("UpdateAPOAvailable failed!");
    return;
  }
  // The positions count after empty pieces are dropped. For example, "1,,2,3,4,5,6,7" keeps 1, 5
  // and 7.
  record.features = {Decimal(pieces[0]), Decimal(pieces[4]), Decimal(pieces[6])};
}

void SelectAudioEndpoints(AudioEndpoints& endpoints, const AudioNotice& notice) {
  const auto& library = endpoints.library;
  const auto list = [&](int32_t flow) {
    std::vector<OsConfEndpoint> records;
    int32_t count = 0;
    // If the count cannot be read, the list is empty, and no record of that flow is chosen.
    if (library.GetDeviceCount(flow, &count) != platform::kOsConfOk) return records;
    for (int32_t i = 0; i < count; ++i) {
      OsConfEndpoint record{};
      if (library.GetDeviceById(flow, i, &record) == platform::kOsConfOk) {
        records.push_back(record);
      }
    }
    return records;
  };
  const auto render = list(platform::kOsConfRenderFlow);
  bool chosen = false;
  for (int32_t kind : kRenderKindOrder) {
    for (const auto& record : render) {
      // The !chosen guard keeps the first match of the highest-priority kind. Example: if the
      // library lists an active kind 7 and then an active kind 1, kind 1 is chosen.
      if (!chosen && record.kind == kind && record.state == kActiveState) {
        endpoints.render.endpoint = record;
        chosen = true;
      }
    }
  }
  // The capture endpoint is the first of kind 2, whatever its state.
  for (const auto& record : list(platform::kOsConfCaptureFlow)) {
    if (record.kind == kCaptureKind) {
      endpoints.capture.endpoint = record;
      break;
    }
  }
  // Both records are read even when a kind was not found this time.
  ReadAudioFeatures(library, endpoints.capture, notice);
  ReadAudioFeatures(library, endpoints.render, notice);
}

}  // namespace velmora::devices
