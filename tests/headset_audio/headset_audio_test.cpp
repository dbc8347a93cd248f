// The headset's sound operations against the real audio library and its fake endpoint set:
// endpoint choice, the state read over the profile's values, the panels' operations and what
// they store, and a library that cannot be loaded.
#include "devices/headset/headset_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "devices/headset/equaliser_band_text.h"
#include "profile_fixture.h"

namespace velmora::devices {
namespace {

using platform::kOsConfOk;

// The voice and equaliser panel and the voice-changer panel as plain state.
struct FakePanels : HeadsetVoicePanel, HeadsetVoiceChangerPanel {
  // Each override only stores into or returns one of the fields below, or edits names. A test sets
  // what the audio reads from the panels, such as micSlider, bands, selected, nameText and
  // changerChecked, and then checks what the audio showed.
  void ShowMicrophoneOn(bool on) override { micOn = on; }
  void SetMicrophoneSlider(int position) override { micSlider = position; }
  int GetMicrophoneSlider() override { return micSlider; }
  void ShowMonitorOn(bool on) override { monitorOn = on; }
  void SetMonitorSlider(int position) override { monitorSlider = position; }
  int GetMonitorSlider() override { return monitorSlider; }
  void ShowEqualiserType(int type) override { eqType = type; }
  void SetCustomMode(bool on) override { customMode = on; }
  // bands is a std::array indexed without a check, so band must lie in 0 to kEqualiserBands - 1.
  void SetBandValue(int band, int value) override { bands[band] = value; }
  int GetBandValue(int band) override { return bands[band]; }
  void ClearCustomNames() override { names.clear(); }
  void AddCustomName(const std::string& name) override { names.push_back(name); }
  // A negative slot stands for no selection and also empties the typed name, so a later save has
  // neither a slot to update nor a name to add.
  void SelectCustom(int slot) override {
    selected = slot;
    if (slot < 0) nameText.clear();
  }
  int GetSelectedCustom() override { return selected; }
  int GetCustomCount() override { return static_cast<int>(names.size()); }
  // at() throws on a slot outside names, and RemoveCustom's erase needs a valid slot as well.
  std::string GetCustomNameAt(int slot) override { return names.at(slot); }
  void RemoveCustom(int slot) override { names.erase(names.begin() + slot); }
  std::string GetCustomNameText() override { return nameText; }
  void ShowVoiceChangerOn(bool on) override { changerOn = on; }
  void ShowVoiceChangerType(int preset) override { changerType = preset; }
  bool IsVoiceChangerChecked() override { return changerChecked; }
  void SetOptionsEnabled(bool enabled) override { optionsEnabled = enabled; }

  bool micOn = false, monitorOn = false, customMode = false;
  // selected starts at -1, meaning no custom equaliser is chosen; the other fields start off or
  // zero.
  int micSlider = 0, monitorSlider = 0, eqType = 0, selected = -1, changerType = 0;
  bool changerOn = false, changerChecked = false, optionsEnabled = false;
  std::array<int, kEqualiserBands> bands{};
  std::vector<std::string> names;
  std::string nameText;
};

// Each test loads a headset profile through the fixture's LoadEntry and reads the stored values
// back through profile_.
class HeadsetAudioTest : public profiles::testing::ProfileFixture<profiles::CHd7720Profiledata> {
 protected:
  // Starts the audio with the fake set `fakeSet` over a profile whose "SystemSetStages" is
  // `stages` (JSON members).
  void Start(const char* fakeSet, const std::string& stages = "") {
    // The fake endpoint set and a runtime folder that does not exist are both put in the
    // environment before StartAudio, the call that loads the library.
    setenv(platform::kOsConfFakeVariable, fakeSet, 1);
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);  // no PipeWire: the effects are only kept
    // stages is spliced into the object, so "\"EqType\": 3" gives {"SystemSetStages": {"EqType":
    // 3}}, and the default gives an empty section.
    LoadEntry(R"({"SystemSetStages": {)" + stages + "}}");
    // The profile's values are taken and the panels are bound before the start, so the state read
    // at the start is laid over the profile's values.
    audio_.TakeProfileValues();
    audio_.SetPanels(&panels_, &panels_);
    audio_.StartAudio(VELMORA_OSCONF_LIBRARY);
  }
  // The library's answer for a property, read as the program reads it.
  std::string LibraryValue(bool render, const char16_t* name, int32_t channel = -2) {
    // The answer buffer is kOsConfBufferBytes long, counted in char16_t units; channelBytes holds
    // the channel in its first element and zero after it.
    std::vector<char16_t> value(platform::kOsConfBufferBytes / 2);
    int32_t channelBytes[256] = {channel};
    void* v = value.data();
    void* c = channelBytes;
    const auto& record = render ? endpoints_.render : endpoints_.capture;
    // A channel of -2 passes no channel pointer at all, for properties read without a channel; -1
    // and 0 are passed as given.
    if (endpoints_.library.PropertyControl(record.endpoint, name, &v, channel == -2 ? nullptr : &c,
                                           platform::kOsConfRead) != kOsConfOk) {
      return "failed";
    }
    // Each unit up to the first zero becomes one char, so numbers such as "0.37" compare as plain
    // text; with no zero unit the whole buffer is taken.
    return std::string(value.begin(), std::find(value.begin(), value.end(), u'\0'));
  }
  // Reads what was written into the profile, unlike audio_.Settings(), which also holds values
  // kept only in memory.
  int32_t Stored(HeadsetSetting setting) { return profile_.GetSystemSetStages()[setting]; }

  AudioEndpoints endpoints_;
  int saves_ = 0;
  std::vector<std::string> notices_;
  FakePanels panels_;
  // audio_ is declared last so that endpoints_, saves_, notices_ and panels_ exist before it is
  // built around them. Each save call adds one to saves_, and each notice is recorded.
  HeadsetAudio audio_{endpoints_, profile_, [this] { ++saves_; },
                      [this](const std::string& text) { notices_.push_back(text); }};
};

// As the rows show, ids count from 1 through the render entries and then on through the capture
// entries. In the second row the lone capture entry follows three render entries and is id 4; in
// the first row, id 5 is the second capture entry.
TEST_F(HeadsetAudioTest, ChoosesTheRenderEndpointByKindOrderAndTheFirstMicrophone) {
  struct Row {
    const char* set;
    int32_t renderId, renderKind, captureId;
  } rows[] = {
      {"render=12/1,1/4,1/1;capture=3/1,2/4,2/1", 3, 1, 5},  // kind 1 only when active
      {"render=4/1,7/1,12/1;capture=2/1", 3, 12, 4},
      {"render=4/1,7/1;capture=2/1", 2, 7, 3},
      {"render=4/1,1/0;capture=3/1", 1, 4, 0},  // no microphone: capture record stays zero
      {"render=3/1,1/4;capture=2/1", 0, 0, 3},  // nothing qualifies: render record stays zero
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    // Both records are cleared before each row because Start reuses endpoints_. Without this, the
    // rows that expect a zero record would see the previous row's choice.
    endpoints_.render = {};
    endpoints_.capture = {};
    Start(row.set);
    EXPECT_EQ(endpoints_.render.endpoint.id, row.renderId);
    EXPECT_EQ(endpoints_.render.endpoint.kind, row.renderKind);
    EXPECT_EQ(endpoints_.capture.endpoint.id, row.captureId);
  }
  // Even the rows where nothing qualifies raise no notice.
  EXPECT_TRUE(notices_.empty());
}

TEST(FeatureText, DropsEmptyPieces) {
  struct Row {
    const char* text;
    size_t pieces;
  } rows[] = {{"1,2,3,4,5,6,7", 7}, {"1,,2,3,4,5,6,7", 7}, {",1,2,", 2}, {"", 0}, {",,", 0}};
  // Empty pieces are dropped wherever they fall, so ",1,2," gives two pieces and ",," gives none.
  for (const Row& row : rows) EXPECT_EQ(SplitFeatureText(row.text).size(), row.pieces) << row.text;
  // With the empty piece between 1 and 2 dropped, the pieces are 1 to 7 in order, so index 4 holds
  // "5" and index 6 holds "7".
  const auto pieces = SplitFeatureText("1,,2,3,4,5,6,7");
  EXPECT_EQ(pieces[4], "5");
  EXPECT_EQ(pieces[6], "7");
}

TEST_F(HeadsetAudioTest, TheStateReadOverTheProfileTakesWhatTheLibraryAnswers) {
  // The profile's values differ from the plain fake set's answers, so each expectation shows whose
  // value won.
  Start("headset", R"("MagicEnable": 1, "MagicType": 2, "MicInSelect": 0, "MicMoniterValue": 9)");
  EXPECT_EQ(endpoints_.capture.features[0], 0x20000);
  // Settings() is the state in memory; saves_ shows that the profile is left as loaded.
  const auto& s = audio_.Settings();
  EXPECT_EQ(s[kMicInSelect], 1);       // the fake microphone is on
  EXPECT_EQ(s[kMicInValue], 75);       // 0.75 × 100
  EXPECT_EQ(s[kMicMonitorSelect], 0);  // monitoring muted
  EXPECT_EQ(s[kMicMonitorValue], 50);
  EXPECT_EQ(s[kMagicEnable], 0);  // readable: the library's off wins
  EXPECT_EQ(s[kMagicType], 1);    // selection 0
  EXPECT_EQ(saves_, 0);           // reading stores nothing
}

TEST_F(HeadsetAudioTest, FailedReadsAndAnUnreadableVoiceChangerKeepTheProfilesValues) {
  // The voice changer cannot be read here, and the mute and volume reads fail. Each setting
  // therefore keeps the profile's value: MicInValue stays 33 where the plain fake set gives 75.
  Start("headset;features=0;nomonitor;fail=MuteControl,VolumeScalarControl",
        R"("MagicEnable": 1, "MicInSelect": 0, "MicInValue": 33, "MicMoniterValue": 9)");
  const auto& s = audio_.Settings();
  EXPECT_EQ(s[kMagicEnable], 1);
  EXPECT_EQ(s[kMicInSelect], 0);
  EXPECT_EQ(s[kMicInValue], 33);
  EXPECT_EQ(s[kMicMonitorValue], 9);
}

TEST_F(HeadsetAudioTest, LevelsAndSwitchesReachTheLibraryAndAreStored) {
  Start("headset");
  // A slider position p is written as p / 100, so 37 reaches the library as "0.37" and is stored
  // as 37.
  panels_.micSlider = 37;
  audio_.SetMicrophoneLevel();
  EXPECT_EQ(LibraryValue(false, u"VolumeScalarControl", -1), "0.37");
  EXPECT_EQ(Stored(kMicInValue), 37);
  panels_.monitorSlider = 64;
  audio_.SetMonitorLevel();
  // The monitor level is read on channel 0, while the microphone level uses channel -1.
  EXPECT_EQ(LibraryValue(false, u"AAVolumeScalarControl", 0), "0.64");
  EXPECT_EQ(Stored(kMicMonitorValue), 64);
  audio_.ToggleMicrophone();  // on → muted
  EXPECT_EQ(LibraryValue(false, u"MuteControl"), "1");
  // A stored 0 means muted and 1 means on, as the monitor toggle below shows.
  EXPECT_EQ(Stored(kMicInSelect), 0);
  EXPECT_FALSE(panels_.micOn);
  audio_.ToggleMonitor();  // muted → on
  EXPECT_EQ(LibraryValue(false, u"AAMuteControl"), "0");
  EXPECT_EQ(Stored(kMicMonitorSelect), 1);
  // Each of the four operations saved the profile once.
  EXPECT_EQ(saves_, 4);
}

TEST_F(HeadsetAudioTest, AFailedLevelOrSwitchWriteStoresNothing) {
  // Both the volume write and the mute write are made to fail, over stored values of 20 and 1.
  Start("headset;fail=VolumeScalarControl,MuteControl", R"("MicInValue": 20, "MicInSelect": 1)");
  panels_.micSlider = 80;
  audio_.SetMicrophoneLevel();
  EXPECT_EQ(Stored(kMicInValue), 20);
  const int32_t before = audio_.MicrophoneMuted();
  audio_.ToggleMicrophone();
  EXPECT_NE(audio_.MicrophoneMuted(), before);  // the flipped state stays in memory
  // Only the in-memory mute flag moved: the setting in Settings() and the profile keep 1, and
  // nothing is saved.
  EXPECT_EQ(audio_.Settings()[kMicInSelect], 1);
  EXPECT_EQ(saves_, 0);
}

TEST_F(HeadsetAudioTest, PresetEqualisersWriteTheirBandsAndOutOfRangeChoicesDoNothing) {
  Start("headset", R"("EqType": 3)");
  // Choices 0 and 14 lie outside the presets and change neither the type nor the profile.
  audio_.SelectEqualiser(0);
  audio_.SelectEqualiser(14);
  EXPECT_EQ(audio_.Settings()[kEqType], 3);
  EXPECT_EQ(saves_, 0);
  audio_.SelectEqualiser(12);
  EXPECT_EQ(LibraryValue(true, u"Enable_EQ_GFX"), "1");
  // Library slider names count from 1 (band 6 is EQ_Slider7 in the next test), so EQ_Slider9 is
  // band 8, not the band 9 that the panel check reads.
  EXPECT_EQ(LibraryValue(true, u"EQ_Slider9"), "18");
  EXPECT_EQ(panels_.bands[9], 15);
  EXPECT_EQ(Stored(kEqType), 12);
  EXPECT_EQ(profile_.GetEQValues(12)[0], 2);
  // Preset 5 writes zero to every slider checked here and leaves custom mode off.
  audio_.SelectEqualiser(5);
  for (const char16_t* band : {u"EQ_Slider1", u"EQ_Slider9", u"EQ_Slider10"}) {
    EXPECT_EQ(LibraryValue(true, band), "0");
  }
  EXPECT_FALSE(panels_.customMode);
}

TEST_F(HeadsetAudioTest, MovingABandUnderAPresetSwitchesToCustomWithoutStoring) {
  Start("headset");
  audio_.SelectEqualiser(4);
  const int saves = saves_;
  // A custom slot is selected first, to show that moving a band deselects it.
  panels_.selected = 2;
  panels_.bands[6] = 11;
  audio_.SetEqualiserBand(6);
  EXPECT_EQ(audio_.Settings()[kEqType], kCustomEqualiserType);
  EXPECT_EQ(panels_.eqType, kCustomEqualiserType);
  EXPECT_EQ(panels_.selected, -1);
  EXPECT_TRUE(panels_.customMode);
  EXPECT_EQ(LibraryValue(true, u"EQ_Slider7"), "11");
  // The switch to custom lives only in memory and in the panels: nothing is saved, and the profile
  // still holds preset 4.
  EXPECT_EQ(saves_, saves);
  EXPECT_EQ(Stored(kEqType), 4);
}

TEST_F(HeadsetAudioTest, CustomEqualisersAreSavedByNameAtMostTwentyAndDeletedBackToPresetOne) {
  Start("headset");
  // The first save adds "Bass" as slot 0 with the ten panel bands and selects it.
  panels_.nameText = "Bass";
  panels_.bands = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::Saved);
  EXPECT_EQ(panels_.selected, 0);
  EXPECT_EQ(profile_.GetCustomEQNames(), std::vector<std::string>{"Bass"});
  EXPECT_EQ(profile_.GetCustomEQValues(0)[9], 10);
  // A name that matches an existing one without regard to case is refused, as is a name holding a
  // line break or a tab, and one a byte over kMaxCustomNameBytes.
  for (const char* unusable : {"bASS", "two\nlines", "tab\there"}) {
    panels_.nameText = unusable;
    EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::NameUnusable) << unusable;
  }
  panels_.nameText = std::string(kMaxCustomNameBytes + 1, 'x');
  EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::NameUnusable);
  EXPECT_EQ(profile_.GetCustomEQNames(), std::vector<std::string>{"Bass"});
  // With no name typed and slot 0 selected, the save updates that slot instead of adding a new
  // one.
  panels_.nameText = "";
  panels_.bands[0] = -5;
  EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::Saved);  // updates slot 0
  EXPECT_EQ(profile_.GetCustomEQValues(0)[0], -5);
  // With no selection and no typed name, there is nothing to save.
  panels_.selected = -1;
  EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::Refused);
  // Slots 1 to kMaxCustomEqualisers - 1 are filled, bringing the list to 20; after that, a further
  // name is refused.
  for (int i = 1; i < kMaxCustomEqualisers; ++i) {
    panels_.nameText = "eq" + std::to_string(i);
    ASSERT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::Saved) << i;
  }
  panels_.nameText = "one too many";
  EXPECT_EQ(audio_.SaveCustomEqualiser(), CustomEqualiserSave::Refused);
  EXPECT_EQ(profile_.GetCustomEQNames().size(), 20u);

  // Delete all but one: each deletion selects slot 0; then the last returns to preset 1.
  while (panels_.names.size() > 1) {
    // Deleting slot 0 each time removes the oldest first, so "eq19", saved last, is the one left.
    panels_.selected = 0;
    audio_.DeleteCustomEqualiser();
    EXPECT_EQ(panels_.selected, 0);
  }
  EXPECT_EQ(profile_.GetCustomEQNames(), std::vector<std::string>{"eq19"});
  panels_.selected = 0;
  audio_.DeleteCustomEqualiser();
  // Deleting the last custom equaliser falls back to preset 1 in both the panel and the profile,
  // and leaves custom mode.
  EXPECT_EQ(panels_.eqType, 1);
  EXPECT_EQ(Stored(kEqType), 1);
  EXPECT_TRUE(profile_.GetCustomEQNames().empty());
  EXPECT_FALSE(panels_.customMode);
}

TEST_F(HeadsetAudioTest, AppliedCustomEqualiserReachesTheLibrary) {
  Start("headset");
  // The values are put into the profile directly, so slot 1 has values even though no name was
  // saved for it.
  profile_.SetCustomEQValues(1, {3, 3, 3, 3, 3, 3, 3, 3, 3, -9});
  panels_.selected = 1;
  audio_.ApplyCustomEqualiser();
  EXPECT_EQ(LibraryValue(true, u"EQ_Slider10"), "-9");
  EXPECT_EQ(panels_.bands[0], 3);
  EXPECT_EQ(Stored(kCustomEqSelectIndex), 1);
}

TEST_F(HeadsetAudioTest, TheVoiceChangerSwitchAndPresetReachTheLibrary) {
  Start("headset");
  panels_.changerChecked = true;
  // The toggle reads the panel's check box rather than keeping a value of its own; turning it on
  // writes MAGICVOICE 1 and MICECHO 0.
  audio_.ToggleVoiceChanger();
  EXPECT_TRUE(panels_.optionsEnabled);
  EXPECT_EQ(LibraryValue(false, u"Enable_MAGICVOICE"), "1");
  EXPECT_EQ(LibraryValue(false, u"Enable_MICECHO"), "0");
  EXPECT_EQ(Stored(kMagicEnable), 1);
  audio_.SelectVoiceChanger(3);
  // The library's selection is one less than the stored type: type 3 is selection 2, and the plain
  // fake set's selection 0 was read as type 1 earlier.
  EXPECT_EQ(LibraryValue(false, u"MagicVoice_Selection"), "2");
  EXPECT_EQ(Stored(kMagicType), 3);
  EXPECT_EQ(panels_.changerType, 3);
  // Type 0 is not taken, so 3 stays stored.
  audio_.SelectVoiceChanger(0);
  EXPECT_EQ(Stored(kMagicType), 3);
}

TEST_F(HeadsetAudioTest, WithoutTheLibraryThePanelsStillWorkOnTheProfilesValues) {
  // The start is done by hand with a library path that does not exist, so the library never loads
  // and its problem text is set.
  setenv(platform::kOsConfFakeVariable, "headset", 1);
  LoadEntry(R"({"SystemSetStages": {"MicInValue": 42}})");
  audio_.TakeProfileValues();
  audio_.SetPanels(&panels_, &panels_);
  audio_.StartAudio("/nonexistent/SDK/linux/libosConfLib.so");
  EXPECT_FALSE(audio_.LibraryUsable());
  EXPECT_NE(endpoints_.library.Problem(), "");
  audio_.ReadAudioState();
  EXPECT_EQ(audio_.Settings()[kMicInValue], 42);
  panels_.micSlider = 10;
  audio_.SetMicrophoneLevel();  // the write fails: nothing stored
  EXPECT_EQ(saves_, 0);
  audio_.SelectEqualiser(2);  // equaliser choices are stored whatever the library says
  EXPECT_EQ(Stored(kEqType), 2);
  // No notice is raised for the missing library either.
  EXPECT_TRUE(notices_.empty());
}

}  // namespace
}  // namespace velmora::devices

namespace velmora::devices {
namespace {

// The operations given their values, as the bus drives them: with no panel bound, then with
// the panels bound (they follow).
class HeadsetAudioValuesTest : public HeadsetAudioTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(HeadsetAudioValuesTest, ValuesReachTheLibraryTheProfileAndThePanelsThatAreBound) {
  // Only the monitor level write fails. The rows run in order, and each leaves library and profile
  // state that later rows rely on.
  Start("headset;fail=AAVolumeScalarControl");
  const int32_t monitorBefore = Stored(kMicMonitorValue);
  const bool bound = GetParam();
  // With false, the panels are unbound after the start, so every operation must work without them;
  // the final panel checks run only when they are bound.
  if (!bound) audio_.SetPanels(nullptr, nullptr);
  using R = HeadsetAudioResult;
  struct Row {
    const char* what;
    std::function<R()> run;
    R result;
    const char16_t* property;  // its value in the library afterwards ("" when not checked)
    bool render;
    // A channel of -2 reads without a channel, as in LibraryValue.
    int32_t channel;
    const char* value;
  };
  // "mic 101" is refused, so the library still holds the 0.37 of the row before. "band 21" is
  // refused as a whole, so EQ_Slider5 keeps the value preset 12 wrote.
  const std::vector<Row> rows = {
      {"mic 37", [&] { return audio_.SetMicrophoneLevelTo(37); }, R::Done, u"VolumeScalarControl",
       false, -1, "0.37"},
      {"mic 101", [&] { return audio_.SetMicrophoneLevelTo(101); }, R::BadValue,
       u"VolumeScalarControl", false, -1, "0.37"},
      {"mic -1", [&] { return audio_.SetMicrophoneLevelTo(-1); }, R::BadValue, nullptr, false, -2,
       ""},
      {"mute mic", [&] { return audio_.SetMicrophoneMuted(true); }, R::Done, u"MuteControl", false,
       -2, "1"},
      {"monitor refused", [&] { return audio_.SetMonitorLevelTo(20); }, R::LibraryFailed, nullptr,
       false, -2, ""},
      {"monitor on", [&] { return audio_.SetMonitorMuted(false); }, R::Done, u"AAMuteControl",
       false, -2, "0"},
      {"preset 0", [&] { return audio_.SelectEqualiserPreset(0); }, R::BadValue, nullptr, false, -2,
       ""},
      {"preset 13", [&] { return audio_.SelectEqualiserPreset(13); }, R::BadValue, nullptr, false,
       -2, ""},
      {"preset 12", [&] { return audio_.SelectEqualiserPreset(12); }, R::Done, u"EQ_Slider9", true,
       -2, "18"},
      {"nine bands", [&] { return audio_.SetEqualiserBands(std::vector<int32_t>(9, 1)); },
       R::BadValue, nullptr, false, -2, ""},
      {"band 21",
       [&] {
         return audio_.SetEqualiserBands(std::vector<int32_t>{0, 0, 0, 0, 21, 0, 0, 0, 0, 0});
       },
       R::BadValue, u"EQ_Slider5", true, -2, "-8"},
      {"bands",
       [&] {
         // Both ends, -20 and 20, are taken; these are the bands that "save Night" then stores.
         return audio_.SetEqualiserBands(std::vector<int32_t>{-20, 1, 2, 3, 4, 5, 6, 7, 8, 20});
       },
       R::Done, u"EQ_Slider10", true, -2, "20"},
      {"save Night", [&] { return audio_.SaveCustomEqualiserAs("Night"); }, R::Done, nullptr, false,
       -2, ""},
      {"save NIGHT", [&] { return audio_.SaveCustomEqualiserAs("NIGHT"); }, R::NameUnusable,
       nullptr, false, -2, ""},
      {"save empty", [&] { return audio_.SaveCustomEqualiserAs(""); }, R::NameUnusable, nullptr,
       false, -2, ""},
      {"save a\\nb", [&] { return audio_.SaveCustomEqualiserAs("a\nb"); }, R::NameUnusable, nullptr,
       false, -2, ""},
      {"preset 1", [&] { return audio_.SelectEqualiserPreset(1); }, R::Done, u"EQ_Slider10", true,
       -2, "5"},
      {"apply night", [&] { return audio_.ApplyCustomEqualiserNamed("night"); }, R::Done,
       u"EQ_Slider1", true, -2, "-20"},
      {"apply Day", [&] { return audio_.ApplyCustomEqualiserNamed("Day"); }, R::NoSuchEqualiser,
       nullptr, false, -2, ""},
      {"delete Day", [&] { return audio_.DeleteCustomEqualiserNamed("Day"); }, R::NoSuchEqualiser,
       nullptr, false, -2, ""},
      {"voice on", [&] { return audio_.SetVoiceChanger(true); }, R::Done, u"Enable_MAGICVOICE",
       false, -2, "1"},
      {"voice 5", [&] { return audio_.SelectVoiceChangerPreset(5); }, R::BadValue, nullptr, false,
       -2, ""},
      {"voice 4", [&] { return audio_.SelectVoiceChangerPreset(4); }, R::Done,
       u"MagicVoice_Selection", false, -2, "3"},
  };
  for (const Row& row : rows) {
    // The result is checked for every row, and the library value only where a property is named.
    EXPECT_EQ(row.run(), row.result) << row.what;
    if (row.property != nullptr) {
      EXPECT_EQ(LibraryValue(row.render, row.property, row.channel), row.value) << row.what;
    }
  }
  const auto& s = profile_.GetSystemSetStages();
  EXPECT_EQ(s[kMicInValue], 37);
  // At the end the microphone is muted and the monitor is on. The type is custom with slot 0 from
  // "apply night", and the voice type is 4 because 5 was refused.
  EXPECT_EQ(s[kMicInSelect], 0);
  EXPECT_EQ(s[kMicMonitorSelect], 1);
  EXPECT_EQ(s[kMicMonitorValue], monitorBefore) << "the refused level is not stored";
  EXPECT_EQ(s[kEqType], kCustomEqualiserType);
  EXPECT_EQ(s[kCustomEqSelectIndex], 0);
  EXPECT_EQ(s[kMagicEnable], 1);
  EXPECT_EQ(s[kMagicType], 4);
  EXPECT_EQ(profile_.GetCustomEQNames(), std::vector<std::string>{"Night"});
  // "Night" holds the bands set just before it was saved.
  EXPECT_EQ(profile_.GetCustomEQValues(0), (std::vector<int32_t>{-20, 1, 2, 3, 4, 5, 6, 7, 8, 20}));
  if (bound) {
    EXPECT_EQ(panels_.micSlider, 37);
    EXPECT_FALSE(panels_.micOn);
    EXPECT_TRUE(panels_.monitorOn);
    EXPECT_EQ(panels_.names, std::vector<std::string>{"Night"});
    EXPECT_EQ(panels_.selected, 0);
    EXPECT_EQ(panels_.eqType, kCustomEqualiserType);
    EXPECT_EQ(panels_.bands[9], 20);
    EXPECT_TRUE(panels_.changerOn);
    EXPECT_EQ(panels_.changerType, 4);
  }
}

// Names match without regard to case, so the upper-case "EQ" names delete the lower-case "eq"
// ones.
TEST_P(HeadsetAudioValuesTest, TheTwentyFirstEqualiserIsRefusedAndDeletingTheLastReturnsToPreset1) {
  Start("headset");
  if (!GetParam()) audio_.SetPanels(nullptr, nullptr);
  for (int i = 0; i < kMaxCustomEqualisers; ++i) {
    ASSERT_EQ(audio_.SaveCustomEqualiserAs("eq" + std::to_string(i)), HeadsetAudioResult::Done);
  }
  EXPECT_EQ(audio_.SaveCustomEqualiserAs("eq20"), HeadsetAudioResult::ListFull);
  for (int i = kMaxCustomEqualisers - 1; i >= 0; --i) {
    ASSERT_EQ(audio_.DeleteCustomEqualiserNamed("EQ" + std::to_string(i)),
              HeadsetAudioResult::Done);
  }
  EXPECT_TRUE(profile_.GetCustomEQNames().empty());
  EXPECT_EQ(Stored(kEqType), 1);
}

// Runs each value test twice: false leaves the panels unbound, true keeps them bound.
INSTANTIATE_TEST_SUITE_P(PanelsBoundOrNot, HeadsetAudioValuesTest, ::testing::Bool());

}  // namespace
}  // namespace velmora::devices

namespace velmora::devices {
namespace {

// Parsing takes exactly ten comma-separated whole numbers with no spaces or empty pieces. 99
// passes, so a band's range is not checked here, while 99999999999 fails.
TEST(EqualiserBandText, TakesTenCommaSeparatedWholeNumbersOnly) {
  struct Row {
    const char* text;
    bool parses;
  } rows[] = {{"1,2,3,4,5,6,7,8,9,10", true},
              {"-20,0,0,0,0,0,0,0,0,99", true},
              {"1,2,3,4,5,6,7,8,9", false},
              {"1,2,3,4,5,6,7,8,9,10,", false},
              {"1,2,3,4,5,6,7,8,9,10,11", false},
              {"1,2,3,4,5,6,7,8,9, 10", false},
              {"1,2,3,4,5,,7,8,9,10", false},
              {"1,2,3,4,5,6,7,8,9,x", false},
              {"1,2,3,4,5,6,7,8,9,99999999999", false},
              {"", false}};
  for (const Row& row : rows) {
    const std::optional<EqualiserBands> bands = ParseEqualiserBands(row.text);
    EXPECT_EQ(bands.has_value(), row.parses) << row.text;
    if (bands) {
      // Every text that parses is written back unchanged, so the writer uses commas without spaces
      // and adds no trailing comma.
      EXPECT_EQ(EqualiserBandsText(*bands), row.text);
    }
  }
}

}  // namespace
}  // namespace velmora::devices
