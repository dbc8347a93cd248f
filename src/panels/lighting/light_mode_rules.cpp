/*
 * Holds the lighting panel's constant rule tables and looks up the rule for a device kind and a
 * mode. Each table row comes from Row, which sets a mode range and six group states, and is then
 * adjusted by With, Texts, ColourOff or a small lambda for the flags Row takes no parameters for.
 * KindLayoutOf pairs a kind with its table, its first step and a fallback rule. RuleFor scans that
 * table in order and returns the first row whose range holds the mode, or the fallback when no row
 * does.
 */
#include "panels/lighting/light_mode_rules.h"

namespace velmora::panels {
namespace {

// One-letter names for enabling and disabling a group, so each table row reads as a line of
// columns.
constexpr GroupState E = GroupState::On;
constexpr GroupState D = GroupState::Off;

// A rule with the six columns every table has.
constexpr ModeLayoutRule Row(int first, int last, GroupState multiColour, GroupState colour,
                             GroupState palette, GroupState fx, GroupState brightness,
                             GroupState speed) {
  // Only the range and the six common groups are set; lightColour stays Keep, the flags stay false
  // and the direction texts stay null until a wrapper or lambda changes them.
  return ModeLayoutRule{.first = first,
                        .last = last,
                        .multiColour = multiColour,
                        .colour = colour,
                        .palette = palette,
                        .fx = fx,
                        .brightness = brightness,
                        .speed = speed};
}

// Marks whether synchronised lighting can reproduce the mode.
constexpr ModeLayoutRule With(ModeLayoutRule rule, bool sameMode) {
  rule.sameMode = sameMode;
  return rule;
}

// Replaces the language keys of the two direction checks; rows without it keep what the kind's
// first step set.
constexpr ModeLayoutRule Texts(ModeLayoutRule rule, const char* left, const char* right) {
  rule.leftText = left;
  rule.rightText = right;
  return rule;
}

// Also disables "light_color_layout", which every Row leaves as Keep.
constexpr ModeLayoutRule ColourOff(ModeLayoutRule rule) {
  rule.lightColour = D;
  return rule;
}

constexpr GroupState K = GroupState::Keep;
// The fallback for keyboard, mouse, pad and headset modes that no row names, such as keyboard mode
// 19 or pad mode 5: every group is off. Its 0..0 range is never matched, because RuleFor returns
// it only through otherModes.
constexpr ModeLayoutRule kAllOff = Row(0, 0, D, D, D, D, D, D);

constexpr const char* kClockwise = "light_set_clockwise_text";
constexpr const char* kAnticlockwise = "light_set_anticlockwise_text";
constexpr const char* kDownToUp = "light_set_down_to_up_text";
constexpr const char* kUpToDown = "light_set_up_to_down_text";
constexpr const char* kOutsideIn = "light_set_outside_to_inside_text";
constexpr const char* kInsideOut = "light_set_inside_to_outside_text";

// Example: keyboard mode 8 falls in the 7..10 row, which enables multi-colour, colour, palette,
// brightness and speed and disables the direction group.
constexpr ModeLayoutRule kKeyboardRules[] = {
    Row(1, 2, E, E, E, K, E, E),
    Texts(Row(3, 3, E, E, E, K, E, E), kClockwise, kAnticlockwise),
    Texts(Row(24, 24, E, E, E, K, E, E), kClockwise, kAnticlockwise),
    Texts(Row(12, 12, E, E, E, K, E, E), kDownToUp, kUpToDown),
    Texts(Row(21, 21, E, E, E, K, E, E), kUpToDown, kDownToUp),
    With(ColourOff(Row(4, 4, D, D, D, D, E, E)), true),
    With(Row(5, 5, E, E, E, D, E, E), true),
    With(Row(23, 23, E, E, E, D, E, E), true),
    With(Row(6, 6, E, E, E, D, E, D), true),
    Row(7, 10, E, E, E, D, E, E),
    Row(13, 15, E, E, E, D, E, E),
    Row(22, 22, E, E, E, D, E, E),
    Row(25, 25, E, E, E, D, E, E),
    ColourOff(Row(11, 11, D, D, D, D, E, E)),
    ColourOff(Row(26, 26, D, D, D, D, E, E)),
    Row(16, 16, E, E, E, D, E, D),
    [] {
      // A lambda keeps the row a constant expression while setting flags Row has no parameters
      // for: mode 17 hides the speed group and shows the secondary-mode combo.
      ModeLayoutRule rule = ColourOff(Row(17, 17, D, D, D, D, E, E));
      rule.hideSpeed = true;
      rule.showSecondary = true;
      return rule;
    }(),
    Texts(ColourOff(Row(18, 18, D, D, D, E, E, D)), kOutsideIn, kInsideOut),
    [] {
      // Mode 20 shows the custom layout and hides speed, with colour and palette on but
      // multi-colour off.
      ModeLayoutRule rule = Row(20, 20, D, E, E, D, E, D);
      rule.showCustom = true;
      rule.hideSpeed = true;
      return rule;
    }(),
    Row(27, 27, D, D, D, D, E, E),
    With(Row(28, 28, D, D, D, D, D, D), true),
    [] {
      // Mode 29 is the audio mode: it shows the audio-mode combo, hides speed and leaves the
      // direction group as the first step set it.
      ModeLayoutRule rule = Row(29, 29, E, E, E, K, E, D);
      rule.hideSpeed = true;
      rule.showAudio = true;
      return rule;
    }(),
    ColourOff(Row(30, 30, D, D, D, D, E, D)),
};

// Mouse modes; modes 7 and 8 share one row.
constexpr ModeLayoutRule kMouseRules[] = {
    Row(0, 0, E, E, E, K, E, E),
    Row(5, 5, E, E, E, K, E, E),
    With(Row(1, 1, D, D, D, D, E, E), true),
    With(Row(2, 2, E, E, E, D, E, E), true),
    With(Row(4, 4, E, E, E, D, E, E), true),
    // Synchronised lighting has no mouse mode 6, so it does not offer "deng_same_mode".
    Row(6, 6, E, E, E, D, E, E),
    With(Row(3, 3, D, E, E, D, E, D), true),
    Row(7, 8, D, D, D, D, E, E),
    With(Row(9, 9, D, D, D, D, D, D), true),
};

// Mouse pads and headsets.
constexpr ModeLayoutRule kPadRules[] = {
    Row(0, 0, E, E, E, K, E, E),
    With(Row(1, 1, D, D, D, D, E, E), true),
    With(Row(2, 2, E, E, E, D, E, E), true),
    With(Row(4, 4, E, E, E, D, E, E), true),
    With(Row(3, 3, D, E, E, D, E, D), true),
    With(Row(8, 8, D, D, D, D, D, D), true),
};

// Hubs have no direction group.
constexpr ModeLayoutRule kHubRules[] = {
    Row(0, 0, E, E, E, K, E, E),
    Row(2, 3, E, E, E, K, E, E),
    Row(1, 1, D, E, E, K, E, D),
    Row(4, 4, D, D, D, K, E, E),
};

}  // namespace

// Kind 5 (hub) takes no first step, and its fallback keeps the direction group where the other
// kinds' fallback turns every group off. An unknown kind gives nullopt.
std::optional<KindLayout> KindLayoutOf(int kind) {
  switch (kind) {
    case 1:
      return KindLayout{
          .firstStep = FirstStep::Keyboard, .rules = kKeyboardRules, .otherModes = kAllOff};
    case 2:
      return KindLayout{.firstStep = FirstStep::Other, .rules = kMouseRules, .otherModes = kAllOff};
    case 3:
    case 4:
    case 7:
      return KindLayout{.firstStep = FirstStep::Other, .rules = kPadRules, .otherModes = kAllOff};
    case 5:
      return KindLayout{.firstStep = FirstStep::None,
                        .rules = kHubRules,
                        .otherModes = Row(0, 0, D, D, D, K, D, D)};
    default:
      return std::nullopt;
  }
}

// Linear scan with the first match winning. Example: keyboard mode 14 matches the 13..15 row,
// while mode -1 matches no row and gets otherModes.
const ModeLayoutRule& RuleFor(const KindLayout& layout, int mode) {
  for (const ModeLayoutRule& rule : layout.rules) {
    if (mode >= rule.first && mode <= rule.last) return rule;
  }
  return layout.otherModes;
}

}  // namespace velmora::panels
