#pragma once

// What identifies each device family without its classes: its HID interfaces, names, settings
// document and selector row. Header-only and constexpr, so that the simulator and the tools can
// read it without linking the device classes; the family registry adds the classes.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "devices/device_interface_entry.h"

namespace velmora::devices {

// A family's row of the device page table: what its page shows and which skin layout it is
// built from.
struct DevicePageRow {
  int ledCount = 0;
  int keyCount = 0;
  bool powerIndicator = false;                      // the page shows a power indicator
  std::string_view layout{};                        // skin-relative page layout
  std::string_view lightConfigName{"kivra_light"};  // the light configuration file's name
};

// The part of a family's selector row its selector entry uses: the tab layout the entry opens
// beside the device's page (the row's tab header) and the row's three entry numbers. A
// negative sub-page index leaves the tab header hidden while the entry is selected.
struct SelectorEntryRow {
  std::string_view tabHeader{"tab_header_device"};
  int subPageIndex = -1;  // the tab header's page the entry opens
  int pageRow = 0;        // the device page table row the device's page comes from
  int subKind = 0;        // the entry's sub-kind: a mouse pad's 0 hard, 1 soft
};

struct FamilyIdentity {
  std::string_view displayName{};          // "keyboard"; its receiver form adds " through receiver"
  Family cableFamily{};                    // family code on the cable (or the only one)
  std::optional<Family> receiverFamily{};  // family code through the 2.4 GHz receiver
  std::span<const DeviceInterfaceEntry> interfaces{};  // rows of the supported-interface table
  std::string_view folderName{};       // the device's data folder and its selector folder
  std::string_view defaultDocument{};  // its settings document in DefaultData/
  int selectorRow = 0;                 // row of the device selector and page tables
  int familyIndex = 0;                 // the page's family index
  DevicePageRow page{};                // its row of the device page table
  SelectorEntryRow entry{};            // what its selector row gives the selector entry
};

// The keyboards, mice and mouse pad carry both collections on interface 1: commands on
// collection 4 (vendor page), notifications on collection 3 (consumer control). A product that
// also exists in its other form (cable or receiver) names that form's product as its partner.
// clang-format off
inline constexpr DeviceInterfaceEntry kKeyboardInterfaces[] = {
    {.vendorId = 0x320F, .productId = 0x505B, .interfaceNumber = 1, .collectionNumber = 4,
     .family = Family::Keyboard, .kind = InterfaceKind::Command,
     .usagePage = 0xFF1C, .usage = 0x92, .hasPartner = true, .partnerProduct = 0x5088},
    {.vendorId = 0x320F, .productId = 0x505B, .interfaceNumber = 1, .collectionNumber = 3,
     .family = Family::Keyboard, .kind = InterfaceKind::Notification,
     .usagePage = 0x000C, .usage = 0x01, .hasPartner = true, .partnerProduct = 0x5088},
    {.vendorId = 0x320F, .productId = 0x5088, .interfaceNumber = 1, .collectionNumber = 4,
     .family = Family::KeyboardReceiver, .kind = InterfaceKind::Command,
     .usagePage = 0xFF1C, .usage = 0x92, .hasPartner = true, .partnerProduct = 0x505B},
    {.vendorId = 0x320F, .productId = 0x5088, .interfaceNumber = 1, .collectionNumber = 3,
     .family = Family::KeyboardReceiver, .kind = InterfaceKind::Notification,
     .usagePage = 0x000C, .usage = 0x01, .hasPartner = true, .partnerProduct = 0x505B},
};

inline constexpr DeviceInterfaceEntry kMouseInterfaces[] = {
    {.vendorId = 0x320F, .productId = 0x221C, .interfaceNumber = 1, .collectionNumber = 4,
     .family = Family::Mouse, .kind = InterfaceKind::Command,
     .usagePage = 0xFF1C, .usage = 0x92, .hasPartner = true, .partnerProduct = 0x221D},
    {.vendorId = 0x320F, .productId = 0x221C, .interfaceNumber = 1, .collectionNumber = 3,
     .family = Family::Mouse, .kind = InterfaceKind::Notification,
     .usagePage = 0x000C, .usage = 0x01, .hasPartner = true, .partnerProduct = 0x221D},
    {.vendorId = 0x320F, .productId = 0x221D, .interfaceNumber = 1, .collectionNumber = 4,
     .family = Family::MouseReceiver, .kind = InterfaceKind::Command,
     .usagePage = 0xFF1C, .usage = 0x92, .hasPartner = true, .partnerProduct = 0x221C},
    {.vendorId = 0x320F, .productId = 0x221D, .interfaceNumber = 1, .collectionNumber = 3,
     .family = Family::MouseReceiver, .kind = InterfaceKind::Notification,
     .usagePage = 0x000C, .usage = 0x01, .hasPartner = true, .partnerProduct = 0x221C},
};

inline constexpr DeviceInterfaceEntry kMousePadInterfaces[] = {
    {.vendorId = 0x320F, .productId = 0x1004, .interfaceNumber = 1, .collectionNumber = 4,
     .family = Family::MousePad, .kind = InterfaceKind::Command,
     .usagePage = 0xFF1C, .usage = 0x92},
    {.vendorId = 0x320F, .productId = 0x1004, .interfaceNumber = 1, .collectionNumber = 3,
     .family = Family::MousePad, .kind = InterfaceKind::Notification,
     .usagePage = 0x000C, .usage = 0x01},
};

// The headset has one collection on its interface 3, without "&col" in its path: it carries
// the commands and the notifications.
inline constexpr DeviceInterfaceEntry kHeadsetInterfaces[] = {
    {.vendorId = 0x0C76, .productId = 0x1630, .interfaceNumber = 3, .collectionNumber = 0,
     .family = Family::Headset, .kind = InterfaceKind::Command,
     .usagePage = 0x000C, .usage = 0x01},
};
// clang-format on

inline constexpr FamilyIdentity kKeyboardIdentity{
    .displayName = "keyboard",
    .cableFamily = Family::Keyboard,
    .receiverFamily = Family::KeyboardReceiver,
    .interfaces = kKeyboardInterfaces,
    .folderName = "keyboard",
    .defaultDocument = "keyboard.Json",
    .selectorRow = 1,
    .familyIndex = 0,
    .page = {.ledCount = 170, .keyCount = 170, .layout = "XML/DeviceXml/keyboarddevice.xml"},
    .entry = {.subPageIndex = 1, .pageRow = 1, .subKind = -1}};

inline constexpr FamilyIdentity kMouseIdentity{
    .displayName = "mouse",
    .cableFamily = Family::Mouse,
    .receiverFamily = Family::MouseReceiver,
    .interfaces = kMouseInterfaces,
    .folderName = "mouse",
    .defaultDocument = "mouse.Json",
    .selectorRow = 0,
    .familyIndex = 1,
    .page = {.ledCount = 15,
             .keyCount = 11,
             .powerIndicator = true,
             .layout = "XML/DeviceXml/mousedevice.xml"},
    .entry = {.subPageIndex = 0, .pageRow = 0, .subKind = 0}};

inline constexpr FamilyIdentity kMousePadIdentity{
    .displayName = "mouse pad",
    .cableFamily = Family::MousePad,
    .interfaces = kMousePadInterfaces,
    .folderName = "MousePad",
    .defaultDocument = "MousePad.Json",
    .selectorRow = 2,
    .familyIndex = 2,
    .page = {.ledCount = 15, .layout = "XML/DeviceXml/mousepaddevice.xml"},
    .entry = {.subPageIndex = 2, .pageRow = 2, .subKind = 1}};

inline constexpr FamilyIdentity kHeadsetIdentity{
    .displayName = "headset",
    .cableFamily = Family::Headset,
    .interfaces = kHeadsetInterfaces,
    .folderName = "HD",
    .defaultDocument = "HD.Json",
    .selectorRow = 3,
    .familyIndex = 3,
    .page = {.ledCount = 13, .layout = "XML/DeviceXml/hd7720device.xml"},
    .entry = {.subPageIndex = 3, .pageRow = 3, .subKind = -1}};

// In slot order: the supported-interface table is their rows one family after the other.
inline constexpr std::array<const FamilyIdentity*, 4> kFamilyIdentities = {
    &kKeyboardIdentity, &kMouseIdentity, &kMousePadIdentity, &kHeadsetIdentity};

// The identity whose cable or receiver code is family; nullptr for none.
constexpr const FamilyIdentity* FindFamilyIdentity(Family family) {
  for (const FamilyIdentity* identity : kFamilyIdentities) {
    if (identity->cableFamily == family || identity->receiverFamily == family) return identity;
  }
  return nullptr;
}

}  // namespace velmora::devices
