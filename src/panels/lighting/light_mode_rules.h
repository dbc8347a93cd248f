#pragma once

// The lighting panel's rule tables: for each device kind and effect mode, which groups of
// controls are enabled, which are shown, and what the direction checks say.

#include <cstdint>
#include <optional>
#include <span>

namespace velmora::panels {

// What a rule does with one group: leave it as the kind's common first step left it, enable
// it or disable it.
enum class GroupState : uint8_t { Keep, On, Off };

struct ModeLayoutRule {
  int first = 0;  // the modes first..last take this rule
  int last = 0;
  GroupState multiColour = GroupState::Keep;  // "deng_7color_check"
  GroupState colour = GroupState::Keep;       // "deng_color_layout"
  GroupState palette = GroupState::Keep;      // "colorpallet_layout"
  GroupState fx = GroupState::Keep;           // "deng_fx_layout"
  GroupState brightness = GroupState::Keep;   // "deng_light_layout"
  GroupState speed = GroupState::Keep;        // "deng_speed_layout"
  GroupState lightColour = GroupState::Keep;  // "light_color_layout"
  bool sameMode = false;                      // the mode synchronised lighting can reproduce
  bool hideSpeed = false;                     // "deng_speed_layout" hidden
  bool showSecondary = false;                 // "light_combo_ZZCCmodeSelectLayout" shown
  bool showCustom = false;                    // "lightcustom_layout" shown
  bool showAudio = false;  // "light_combo_AudiomodeSelectLayout" shown, colour tab 1
  // Language keys of "deng_FXL_check" and "deng_FXR_check"; null keeps the first step's.
  const char* leftText = nullptr;
  const char* rightText = nullptr;
};

// The common first step a kind takes before its rule.
enum class FirstStep : uint8_t { None, Keyboard, Other };

struct KindLayout {
  FirstStep firstStep = FirstStep::None;
  std::span<const ModeLayoutRule> rules;
  ModeLayoutRule otherModes;  // modes no rule names
};

// The layout of a device kind (1 keyboard, 2 mouse, 3 mouse pad, 4 and 7 headset, 5 hub);
// nothing for another kind.
std::optional<KindLayout> KindLayoutOf(int kind);
// The rule of mode in a kind's layout.
const ModeLayoutRule& RuleFor(const KindLayout& layout, int mode);

}  // namespace velmora::panels
