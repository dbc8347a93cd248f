// The desktop pointer preferences: the speed scale, the desktop's family, GSettings through a
// keyfile backend in the test's own folder, and KDE's settings files with their announcement.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/desktop_family.h"
#include "platform/desktop_pointer_settings.h"
#include "platform/gsettings_pointer_settings.h"
#include "platform/ini_file.h"
#include "platform/kde_pointer_settings.h"
#include "platform_bus/signal_recorder.h"
#include "platform_desktop/desktop_environment.h"

namespace velmora::platform::testing {
namespace {

using P = PointerPreference;

// The page's speed runs from 1 to 20 and the desktop's unit scale from -1 to 1, with 10 meeting 0.
// Below 10 there are nine steps of 1/9, so page 4 is 6/9 below zero, -2/3. Above 10 there are ten
// steps of 0.1, so unit 0.5 is page 15.
TEST(PointerSpeedScale, DefaultsMeetAndEndsMatch) {
  struct Case {
    int page;
    double unit;
  };
  for (const Case c :
       {Case{10, 0.0}, Case{1, -1.0}, Case{20, 1.0}, Case{15, 0.5}, Case{4, -2.0 / 3}}) {
    EXPECT_EQ(PageSpeedFromUnit(c.unit), c.page) << c.unit;
    EXPECT_NEAR(UnitFromPageSpeed(c.page), c.unit, 1e-9) << c.page;
  }
  // Out of range and nonsense values land inside the page's range.
  EXPECT_EQ(PageSpeedFromUnit(7.0), 20);
  EXPECT_EQ(PageSpeedFromUnit(-7.0), 1);
  // NaN is not pushed to either end; it falls back to the middle speed 10. Page speeds outside 1
  // to 20 map to the unit scale's ends.
  EXPECT_EQ(PageSpeedFromUnit(std::nan("")), 10);
  EXPECT_DOUBLE_EQ(UnitFromPageSpeed(0), -1.0);
  EXPECT_DOUBLE_EQ(UnitFromPageSpeed(99), 1.0);
}

// The argument is a colon-separated list, and entries are matched without letter case. Unknown
// entries are passed over until a known one is found (ubuntu and Budgie before GNOME). Only whole
// entries count, so "GNOMEX", an empty list and empty entries give Other.
TEST(DesktopFamily, TheFirstKnownEntryOfTheListCounts) {
  struct Case {
    const char* list;
    DesktopFamily family;
  };
  for (const Case c :
       {Case{"GNOME", DesktopFamily::Gnome}, Case{"ubuntu:GNOME", DesktopFamily::Gnome},
        Case{"Budgie:GNOME", DesktopFamily::Gnome}, Case{"KDE", DesktopFamily::Kde},
        Case{"kde", DesktopFamily::Kde}, Case{"X-Cinnamon", DesktopFamily::Cinnamon},
        Case{"XFCE", DesktopFamily::Xfce}, Case{"MATE", DesktopFamily::Mate},
        Case{"sway", DesktopFamily::Other}, Case{"", DesktopFamily::Other},
        Case{"::GNOMEX:", DesktopFamily::Other}}) {
    EXPECT_EQ(DesktopFamilyOf(c.list), c.family) << c.list;
  }
}

// Section and key names compare without letter case. The line starting with ";" is skipped, and
// spaces around key and value are trimmed, so "  speed = 3 " gives "3". The first match wins over
// Speed=4, and a key before any section belongs to none, so the last lookup fails.
TEST(ProfileStringReader, FindsTheFirstEntryOfTheSectionAsTheWriterWouldChangeIt) {
  const std::string text =
      "[Other]\nSpeed=1\n[mouse]\n; Speed=2\n  speed = 3 \nSpeed=4\n[Libinput][1][2][X]\nSpeed=5\n";
  std::string value;
  ASSERT_TRUE(FindProfileString(text, "Mouse", "Speed", value));
  EXPECT_EQ(value, "3");
  ASSERT_TRUE(FindProfileString(text, "Other", "speed", value));
  EXPECT_EQ(value, "1");
  EXPECT_FALSE(FindProfileString(text, "Mouse", "Missing", value));
  EXPECT_FALSE(FindProfileString(text, "Absent", "Speed", value));
  EXPECT_FALSE(FindProfileString("Speed=1\n", "Mouse", "Speed", value));
}

// ----- GSettings -----

class GSettingsPointer : public ::testing::Test {
 protected:
  // The keyfile backend chosen by the test program's environment keeps every write inside the
  // test's own folder. raw_ stays null if the schema check fails.
  void SetUp() override {
    ASSERT_TRUE(GSettingsPointerSettings::SchemaInstalled())
        << "org.gnome.desktop.peripherals.mouse is not installed (gsettings-desktop-schemas)";
    raw_ = g_settings_new("org.gnome.desktop.peripherals.mouse");
  }
  // Every key these tests change is reset and synced, so the next test starts from the schema's
  // defaults again.
  void TearDown() override {
    if (raw_ == nullptr) return;
    for (const char* key : {"speed", "double-click", "accel-profile"}) g_settings_reset(raw_, key);
    g_settings_sync();
    g_object_unref(raw_);
  }

  GSettings* raw_ = nullptr;
  GSettingsPointerSettings settings_;
};

TEST_F(GSettingsPointer, HoldsSpeedDoubleClickAndAccelerationOnly) {
  EXPECT_TRUE(settings_.Holds(P::Speed));
  EXPECT_TRUE(settings_.Holds(P::DoubleClick));
  EXPECT_TRUE(settings_.Holds(P::Acceleration));
  EXPECT_FALSE(settings_.Holds(P::WheelLines));
  EXPECT_FALSE(settings_.Holds(P::ScrollByPage));
  EXPECT_EQ(settings_.Read(P::WheelLines), std::nullopt);
  EXPECT_FALSE(settings_.Apply(P::ScrollByPage, 1));
}

TEST_F(GSettingsPointer, ReadsWhatTheDesktopHolds) {
  // The schema's defaults first: speed 0, "default" profile (accelerated), 400 ms.
  EXPECT_EQ(settings_.Read(P::Speed), 10);
  EXPECT_EQ(settings_.Read(P::Acceleration), 1);
  EXPECT_EQ(settings_.Read(P::DoubleClick), 400);
  ASSERT_TRUE(g_settings_set_double(raw_, "speed", -1.0));
  ASSERT_TRUE(g_settings_set_string(raw_, "accel-profile", "flat"));
  ASSERT_TRUE(g_settings_set_int(raw_, "double-click", 1500));
  // -1.0 is the bottom of the unit scale, page speed 1, and "flat" reads as acceleration off. 1500
  // ms is beyond the page's range, so it reads as the longest interval.
  EXPECT_EQ(settings_.Read(P::Speed), 1);
  EXPECT_EQ(settings_.Read(P::Acceleration), 0);
  EXPECT_EQ(settings_.Read(P::DoubleClick), 900);  // the page's longest
}

// Page speed 15 is stored as unit 0.5 and acceleration 0 as the "flat" profile. The keyfile's text
// then shows that Apply synced the values to disk rather than only holding them in memory.
TEST_F(GSettingsPointer, AppliedValuesReachTheBackendsFile) {
  ASSERT_TRUE(settings_.Apply(P::Speed, 15));
  ASSERT_TRUE(settings_.Apply(P::DoubleClick, 650));
  ASSERT_TRUE(settings_.Apply(P::Acceleration, 0));
  EXPECT_DOUBLE_EQ(g_settings_get_double(raw_, "speed"), 0.5);
  EXPECT_EQ(g_settings_get_int(raw_, "double-click"), 650);
  gchar* profile = g_settings_get_string(raw_, "accel-profile");
  EXPECT_STREQ(profile, "flat");
  g_free(profile);
  // Synced: another process reading the store sees the values.
  const std::string file = KeyfileText();
  EXPECT_NE(file.find("[org/gnome/desktop/peripherals/mouse]"), std::string::npos) << file;
  EXPECT_NE(file.find("speed=0.5"), std::string::npos) << file;
  EXPECT_NE(file.find("double-click=650"), std::string::npos) << file;
  EXPECT_NE(file.find("accel-profile='flat'"), std::string::npos) << file;
  ASSERT_TRUE(settings_.Apply(P::Acceleration, 1));
  EXPECT_EQ(settings_.Read(P::Acceleration), 1);
  ASSERT_TRUE(settings_.Apply(P::DoubleClick, 5));  // clamped to the page's shortest
  EXPECT_EQ(g_settings_get_int(raw_, "double-click"), 200);
}

// ----- KDE -----

class KdePointer : public ::testing::Test {
 protected:
  // Each KDE test gets an empty folder of its own to stand for the settings folder, so one test's
  // files never reach another.
  void SetUp() override {
    char pattern[] = "/tmp/vkdeXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Replaces the whole file with the given text.
  void Write(const char* file, const std::string& text) {
    std::ofstream(folder_ + "/" + file) << text;
  }
  std::string Text(const char* file) {
    std::ifstream in(folder_ + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string folder_;
};

// With neither file present, Read gives speed 10, acceleration on, 400 ms and 3 lines. Values that
// are not numbers or booleans ("fast", "maybe", "12x") read like missing ones. 99 is a number, so
// it is clamped rather than ignored.
TEST_F(KdePointer, MissingFilesAndBadValuesReadAsPlasmasDefaults) {
  KdePointerSettings settings(folder_);
  EXPECT_EQ(settings.Read(P::Speed), 10);
  EXPECT_EQ(settings.Read(P::Acceleration), 1);
  EXPECT_EQ(settings.Read(P::DoubleClick), 400);
  EXPECT_EQ(settings.Read(P::WheelLines), 3);
  EXPECT_FALSE(settings.Holds(P::ScrollByPage));
  EXPECT_EQ(settings.Read(P::ScrollByPage), std::nullopt);
  Write("kcminputrc", "[Mouse]\nXLbInptPointerAcceleration=fast\nXLbInptAccelProfileFlat=maybe\n");
  Write("kdeglobals", "[KDE]\nDoubleClickInterval=12x\nWheelScrollLines=99\n");
  EXPECT_EQ(settings.Read(P::Speed), 10);
  EXPECT_EQ(settings.Read(P::Acceleration), 1);
  EXPECT_EQ(settings.Read(P::DoubleClick), 400);
  EXPECT_EQ(settings.Read(P::WheelLines), 20);  // a number, moved into the page's range
}

// New keys go at the end of the existing Mouse group, and the other groups and the blank line stay
// as they were. kdeglobals had no KDE group, so one is appended. Speed 1 is written as -1 and
// acceleration off as the flat profile set true. ScrollByPage is not held, so Apply fails and
// writes nothing.
TEST_F(KdePointer, AppliedValuesLandInTheirGroupsBesideWhatWasThere) {
  Write("kcminputrc", "[Keyboard]\nRepeatRate=25\n\n[Mouse]\ncursorTheme=breeze\n");
  Write("kdeglobals", "[General]\nColorScheme=BreezeDark\n");
  KdePointerSettings settings(folder_);
  ASSERT_TRUE(settings.Apply(P::Speed, 1));
  ASSERT_TRUE(settings.Apply(P::Acceleration, 0));
  ASSERT_TRUE(settings.Apply(P::DoubleClick, 550));
  ASSERT_TRUE(settings.Apply(P::WheelLines, 7));
  EXPECT_FALSE(settings.Apply(P::ScrollByPage, 1));
  EXPECT_EQ(Text("kcminputrc"),
            "[Keyboard]\nRepeatRate=25\n\n[Mouse]\ncursorTheme=breeze\n"
            "XLbInptPointerAcceleration=-1\nXLbInptAccelProfileFlat=true\n");
  EXPECT_EQ(
      Text("kdeglobals"),
      "[General]\nColorScheme=BreezeDark\n[KDE]\nDoubleClickInterval=550\nWheelScrollLines=7\n");
  EXPECT_EQ(settings.Read(P::Speed), 1);
  EXPECT_EQ(settings.Read(P::Acceleration), 0);
  EXPECT_EQ(settings.Read(P::DoubleClick), 550);
  EXPECT_EQ(settings.Read(P::WheelLines), 7);
  // Round-trips each of the 20 page speeds through the decimal text in the file, so no speed is
  // lost to rounding of its unit value.
  for (int speed = 1; speed <= 20; ++speed) {  // every page speed survives the file's text
    ASSERT_TRUE(settings.Apply(P::Speed, speed));
    EXPECT_EQ(settings.Read(P::Speed), speed);
  }
}

// Both recorders subscribe before any Apply, so no announcement can be missed. Each change sends
// ConfigChanged on a path named after its file, listing only its group and key. Only the wheel
// change adds KGlobalSettings' notifyChange, so exactly one notice is expected.
TEST_F(KdePointer, AChangeIsAnnouncedOnTheSessionBusAsKConfigAnnouncesIt) {
  SignalRecorder kconfig({.interface = "org.kde.kconfig.notify"});
  SignalRecorder global({.interface = "org.kde.KGlobalSettings"});
  ASSERT_TRUE(kconfig.Connected());
  KdePointerSettings settings(folder_);
  ASSERT_TRUE(settings.Apply(P::Speed, 12));
  ASSERT_TRUE(settings.Apply(P::WheelLines, 5));
  const std::vector<std::string>& changes = kconfig.WaitForCount(2, std::chrono::seconds(5));
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0], "ConfigChanged /kcminputrc ({'Mouse': [b'XLbInptPointerAcceleration']},)");
  EXPECT_EQ(changes[1], "ConfigChanged /kdeglobals ({'KDE': [b'WheelScrollLines']},)");
  const std::vector<std::string>& notices = global.WaitForCount(1, std::chrono::seconds(5));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "notifyChange /KGlobalSettings (3, 0)");
}

// The settings folder does not exist, so Apply cannot write its file and fails. The read
// afterwards still gives the default of 400 ms.
TEST_F(KdePointer, AFolderThatCannotBeWrittenFailsTheApply) {
  KdePointerSettings settings(folder_ + "/missing");
  EXPECT_FALSE(settings.Apply(P::DoubleClick, 500));
  EXPECT_EQ(settings.Read(P::DoubleClick), 400);
}

}  // namespace
}  // namespace velmora::platform::testing
