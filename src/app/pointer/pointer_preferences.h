// PointerPreferences: the mouse page's pointer and wheel preferences. Each change is kept in
// the mouse's profile (its system-stage words) and, where the desktop has that preference,
// applied to the desktop at once; the page shows the desktop's current values when it is
// shown, and beside a preference the desktop lacks a note that it stays with the profile.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/dispatch/pointer_preference_routes.h"
#include "platform/desktop_pointer_settings.h"
#include "profiles/stage_words.h"

namespace velmora::devices {
class COrvaneUSBDevice;
class PageControl;
}  // namespace velmora::devices

namespace velmora::app {

// Where a mouse keeps its system-stage words: word 1 = double-click time (low half) and
// pointer speed (high), word 2 = pointer precision and scroll by page, word 3 = wheel lines
// and the report-rate choice.
struct SystemWordsStore {
  // The device's words; nothing for a device that has none (no mouse).
  std::function<std::optional<profiles::StageWords>(devices::COrvaneUSBDevice&)> read;
  // Stores the words in the device and its profile and saves the profile document.
  std::function<void(devices::COrvaneUSBDevice&, const profiles::StageWords&)> write;
};

// The page's control of each preference, and the note shown beside it when the desktop lacks
// it.
struct PointerControlNames {
  const char* control;
  const char* note;
};
PointerControlNames ControlNamesOf(platform::PointerPreference which);

// The preference's value in the words, and the words with it changed (scroll lines clear
// scroll-by-page, as picking a number of lines means scrolling by lines).
int PreferenceFromWords(const profiles::StageWords& words, platform::PointerPreference which);
profiles::StageWords WithPreference(profiles::StageWords words, platform::PointerPreference which,
                                    int value);

class PointerPreferences : public PointerPreferenceRoutes {
 public:
  PointerPreferences(std::unique_ptr<platform::DesktopPointerSettings> desktop,
                     SystemWordsStore store)
      : desktop_(std::move(desktop)), store_(std::move(store)) {}

  void PointerPrecisionChanged(devices::COrvaneUSBDevice& device, bool selected) override;
  void ScrollsPageChanged(devices::COrvaneUSBDevice& device, bool selected) override;
  void PointerSpeedChanged(devices::COrvaneUSBDevice& device, int value) override;
  void ScrollLinesChanged(devices::COrvaneUSBDevice& device, int value) override;
  void DoubleClickTimeChanged(devices::COrvaneUSBDevice& device, int value) override;

  void PointerPageShown(devices::COrvaneUSBDevice& device) override { ShowOnPage(device); }

  // Fills the device page's pointer controls: the desktop's current value for a preference it
  // holds, the profile's value with the note shown for one it lacks. Nothing for a device
  // without system words.
  void ShowOnPage(devices::COrvaneUSBDevice& device);

 private:
  void Change(devices::COrvaneUSBDevice& device, platform::PointerPreference which, int value);

  std::unique_ptr<platform::DesktopPointerSettings> desktop_;
  SystemWordsStore store_;
};

}  // namespace velmora::app
