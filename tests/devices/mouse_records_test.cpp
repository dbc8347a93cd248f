// The mouse's DPI scale, button-function map and parameter record, as tables of cases.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "devices/mouse/mouse_button_functions.h"
#include "devices/mouse/mouse_dpi_scale.h"
#include "devices/mouse/mouse_parameter_record.h"

namespace velmora::devices {
namespace {

// Builds a sensor description with 11 buttons; only the four scale fields vary between cases, so
// each table row can change the DPI step, highest position or base figure alone.
MouseSensorInfo Sensor(uint16_t code, uint8_t step, uint16_t highest, uint16_t base) {
  return MouseSensorInfo{.buttons = 11,
                         .sensorCode = code,
                         .dpiStep = step,
                         .highestPosition = highest,
                         .baseDpi = base};
}

// Sensor with the two-step code: positions 0 to 48 rise by the 100 step from a base of 100
// (position 48 is 4900), and later positions rise by 200, so 49 is 5100 and 79 is 4900 + 31 × 200
// = 11100.
const MouseSensorInfo kTwoStep = Sensor(kTwoStepSensorCode, 100, 79, 100);
// Sensor with another code: the scale has no knee, so position 60 is 200 + 60 × 50 = 3200.
const MouseSensorInfo kOneStep = Sensor(0x1234, 50, 100, 200);

TEST(MouseDpiScale, PositionsShowTheirDpiFigure) {
  struct Case {
    const char* what;
    MouseSensorInfo sensor;
    int position;
    int dpi;
  };
  // Out-of-range input is clamped, not rejected: 200 is taken as 79 (11100) and −3 as 0 (the
  // base). A zero step or zero highest position is raised to 1, so step 0 gives 400 + 10 × 1 =
  // 410, and position 5 with highest 0 is read as 1, giving 100 + 100 = 200.
  const Case cases[] = {
      {"two-step, above the knee", kTwoStep, 50, 5300},
      {"two-step, at the knee", kTwoStep, 48, 4900},
      {"two-step, first upper position", kTwoStep, 49, 5100},
      {"two-step, position 0 is the base", kTwoStep, 0, 100},
      {"two-step, beyond the highest position", kTwoStep, 200, 11100},
      {"one step, above 48", kOneStep, 60, 3200},
      {"negative position", kOneStep, -3, 200},
      {"DPI step 0 counts as 1", Sensor(0x1234, 0, 100, 400), 10, 410},
      {"highest position 0 counts as 1", Sensor(0x1234, 100, 0, 100), 5, 200},
  };
  for (const Case& c : cases) EXPECT_EQ(DpiForPosition(c.sensor, c.position), c.dpi) << c.what;
}

TEST(MouseDpiScale, TypedTextBecomesThePositionThatShowsIt) {
  struct Case {
    const char* what;
    MouseSensorInfo sensor;
    const char* text;
    int position;
  };
  // Text is turned into a position by rounding down to the highest figure not above it. Empty,
  // non-numeric or below-base text gives 0. "1234" lands on 11 (1200), "5200" on 49 (5100), and
  // "5000" on the knee 48 (4900). A figure too large to fit clamps to 79, and with highest
  // position 0 even "5000" can only reach position 1.
  const Case cases[] = {
      {"empty text", kTwoStep, "", 0},
      {"below the base", kTwoStep, "50", 0},
      {"not a number", kTwoStep, "abc", 0},
      {"the knee", kTwoStep, "4900", 48},
      {"upper scale", kTwoStep, "5300", 50},
      {"between two upper figures", kTwoStep, "5200", 49},
      {"between knee and first upper figure", kTwoStep, "5000", 48},
      {"lower scale rounds down", kTwoStep, "1234", 11},
      {"above the range", kTwoStep, "999999999999", 79},
      {"one step", kOneStep, "3200", 60},
      {"DPI step 0", Sensor(0x1234, 0, 100, 400), "450", 50},
      {"highest position 0", Sensor(kTwoStepSensorCode, 100, 0, 100), "5000", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PositionForText(c.sensor, c.text), c.position) << c.what;
  // Every position's figure maps back to that position.
  for (int p = 0; p <= kTwoStep.highestPosition; ++p) {
    EXPECT_EQ(PositionForDpi(kTwoStep, DpiForPosition(kTwoStep, p)), p);
  }
}

TEST(MouseDpiScale, NearestFiguresOfADpiTheSensorCannotTake) {
  struct Case {
    int dpi;
    std::vector<int> nearest;
  };
  // A figure the scale holds returns only itself. A figure between two figures returns both
  // neighbours, so 4950 gives 4900 and 5100 across the knee. Figures outside the scale return the
  // single end figure: 50 gives 100 and 20000 gives 11100.
  const Case cases[] = {{5300, {5300}}, {5200, {5100, 5300}}, {1250, {1200, 1300}},
                        {50, {100}},    {4950, {4900, 5100}}, {20000, {11100}}};
  for (const Case& c : cases) EXPECT_EQ(NearestDpis(kTwoStep, c.dpi), c.nearest) << c.dpi;
}

TEST(MouseButtonFunctions, EachFunctionGoesToTheFirstButtonThatHoldsIt) {
  // The key map gives each button 3 bytes, so button n's function code starts at n × 3.
  std::vector<uint8_t> keyMap(kMouseKeyMapBufferSize, 0);
  const auto put = [&](size_t button, size_t function) {
    const auto& code = kMouseButtonFunctions[function].code;
    std::copy(code.begin(), code.end(), keyMap.begin() + button * 3);
  };
  put(0, 1);   // right on button 0
  put(1, 0);   // left on button 1
  put(2, 0);   // left again: the first one counts
  put(3, 10);  // fire key
  put(20, 5);  // beyond the button count: not looked at
  // Button 20 (bytes 60–62) lies beyond the 11 buttons asked for, so function 5 placed there stays
  // unassigned and button 20 has no function.
  const MouseButtonMap map = MapButtonFunctions(keyMap, 11);
  EXPECT_EQ(map.buttonOfFunction[0], 1);
  EXPECT_EQ(map.buttonOfFunction[1], 0);
  EXPECT_EQ(map.buttonOfFunction[10], 3);
  EXPECT_EQ(map.buttonOfFunction[5], kNoButton);
  EXPECT_EQ(map.functionOfButton[1], 0);
  EXPECT_EQ(map.functionOfButton[2], kNoFunction);
  EXPECT_EQ(map.functionOfButton[20], kNoFunction);

  // Zero buttons, and more buttons than the key map holds, never read past it.
  EXPECT_EQ(MapButtonFunctions(keyMap, 0).buttonOfFunction[1], kNoButton);
  // The span holds 6 bytes, so only buttons 0 and 1 are read even though 255 are asked for; left
  // still resolves to button 1.
  EXPECT_EQ(MapButtonFunctions(std::span(keyMap).first(6), 255).buttonOfFunction[0], 1);
}

TEST(MouseParameterRecord, BuiltFromTheProfile) {
  // Mode values by select item: items 3 and 9 store 33 and 39, while items 10 and 12 fall back to
  // entry 0, which stores 30.
  const std::vector<int32_t> values = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
  // Stage bytes are 9 per stage: enabled, xy flag, X and Y as little-endian 16-bit values (0x0130
  // becomes 30 01), then red, green and blue. Bytes 14–58 hold 5 stages, so the 3 stages not in
  // the list are zero.
  const std::vector<profiles::DPIStageRecord> stages = {
      {.enabled = 1, .xyFlag = 0, .dpiX = 0x0130, .dpiY = 0x0130, .red = 1, .green = 2, .blue = 3},
      {.enabled = 0, .xyFlag = 1, .dpiX = 7, .dpiY = 9, .red = 4, .green = 5, .blue = 6}};
  const std::vector<profiles::CorrectInfoEntry> correction = {
      {.pixThresh = 9, .minSq = 8, .select = 0, .name = "a"},
      {.pixThresh = 21, .minSq = 22, .select = 1, .name = "b"}};
  struct Case {
    uint8_t selectItem;
    uint8_t modeByte;
  };
  // A select item of 10 or more is a host-only mode: it stores the list's entry 0.
  for (const Case c : {Case{3, 33}, Case{9, 39}, Case{12, 30}, Case{10, 30}}) {
    profiles::LightInfoRecord light;
    light.selectItem = c.selectItem;
    // Written at bytes 2–13: light 4, then the speed of 1 as 3, fx, multicolour and the colour.
    // These are followed by two zeros, report rate 3, active stage 1 and a zero.
    light.light = 4, light.speed = 1, light.fx = 1, light.multiColor = 1;
    light.red = 0xAA, light.green = 0xBB, light.blue = 0xCC;
    // The tail starts with byte59 = 1, then 2560 and 1440 as little-endian pairs (00 0A, A0 05).
    // It ends with 22 and 21, the minSq and pixThresh of the correction entry whose select is 1.
    const MouseRecordImage r = BuildMouseRecord({.byte0 = 0,
                                                 .byte59 = 1,
                                                 .light = light,
                                                 .modeValues = values,
                                                 .reportRate = 3,
                                                 .activeStage = 1,
                                                 .stages = stages,
                                                 .screenWidth = 2560,
                                                 .screenHeight = 1440,
                                                 .correction = correction});
    EXPECT_EQ(r[kMouseModeByte], c.modeByte) << int{c.selectItem};
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 2, r.begin() + 14),
              (std::vector<uint8_t>{4, 3, 1, 1, 0xAA, 0xBB, 0xCC, 0, 0, 3, 1, 0}));
    EXPECT_EQ(
        std::vector<uint8_t>(r.begin() + 14, r.begin() + 32),
        (std::vector<uint8_t>{1, 0, 0x30, 0x01, 0x30, 0x01, 1, 2, 3, 0, 1, 7, 0, 9, 0, 4, 5, 6}));
    EXPECT_TRUE(std::all_of(r.begin() + 32, r.begin() + 59, [](uint8_t b) { return b == 0; }))
        << "stages the list does not hold stay 0";
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 59, r.end()),
              (std::vector<uint8_t>{1, 0x00, 0x0A, 0xA0, 0x05, 22, 21}));
  }
}

TEST(MouseParameterRecord, ReadBackIntoTheLightSettings) {
  const std::vector<int32_t> values = {30, 31, 32};
  profiles::LightInfoRecord previous;
  previous.fx = 1;
  previous.zzccLedMode = 5;
  struct Case {
    uint8_t modeByte, inverseSpeed;
    uint8_t selectItem, speed;
  };
  // A mode byte that no entry holds is taken as the select item itself; an inverse speed above
  // 4 counts as 4.
  for (const Case c : {Case{31, 3, 1, 1}, Case{7, 0, 7, 4}, Case{32, 9, 2, 0}}) {
    MouseParameterRecord record{};
    record[kMouseModeByte] = c.modeByte;
    record[kMouseBrightnessByte] = 2;
    record[kMouseSpeedByte] = c.inverseSpeed;
    record[kMouseDirectionByte] = 0;
    record[kMouseMultiColourByte] = 1;
    record[kMouseRedByte] = 9;
    // Fields the record does not supply, here fx and zzccLedMode, come from the previous settings.
    const profiles::LightInfoRecord light = LightOfMouseRecord(record, values, previous);
    EXPECT_EQ(light.selectItem, c.selectItem);
    EXPECT_EQ(light.speed, c.speed);
    EXPECT_EQ(light.light, 2);
    EXPECT_EQ(light.fx, 1) << "the direction is not taken from the mouse";
    EXPECT_EQ(light.red, 9);
    EXPECT_EQ(light.zzccLedMode, 5);
  }
}

}  // namespace
}  // namespace velmora::devices
