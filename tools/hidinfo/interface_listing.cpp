/*
 * Gathers one InterfaceInfo per HID path the backend enumerates and renders each as a line.
 * Inspect opens the path without access flags to read its attributes and capabilities, and matches
 * them against the supported-interface table. It then tries a second open for reading and writing,
 * only to learn whether that access is granted. FormatInterface and SupportedInterfaceDenied work
 * only on the collected records.
 */
#include "hidinfo/interface_listing.h"

#include <cstdio>

#include "devices/device_family_registry.h"
#include "devices/supported_interfaces.h"
#include "transport/hid_path_parse.h"

namespace velmora::hidinfo {
namespace {

std::string SupportedText(int row) {
  // A negative row means no table match; any other row comes from FindSupportedInterface and
  // indexes the same table.
  if (row < 0) return "supported=no";
  const auto& entry = devices::SupportedInterfaces()[static_cast<size_t>(row)];
  char text[96];
  std::snprintf(text, sizeof text, "supported=row %d (%s, %s)", row,
                devices::FamilyDisplayName(entry.family).c_str(),
                entry.kind == devices::InterfaceKind::Notification ? "notification" : "command");
  return text;
}

InterfaceInfo Inspect(platform::HidBackend& backend, const std::string& path) {
  InterfaceInfo info;
  info.path = path;
  // Interface and collection numbers come from the path text, so they are filled even when the
  // open below fails.
  info.interfaceNumber = transport::ParseInterfaceNumber(path);
  info.collectionNumber = transport::ParseCollectionNumber(path);
  auto connection = backend.Open(path, platform::HidOpenFlags{});
  // An interface that does not open keeps opened false and the default attributes, caps and row.
  if (!connection) return info;
  info.opened = true;
  info.attributes = connection->Attributes();
  info.caps = connection->PreparsedData().Caps();
  info.supportedRow = devices::FindSupportedInterface(
      info.attributes.vendorId, info.attributes.productId, info.interfaceNumber,
      info.collectionNumber, info.caps.usagePage, info.caps.usage);
  // The read-write connection is only compared with nullptr and released at once; it serves purely
  // as an access check.
  info.readWrite =
      backend.Open(path, platform::HidOpenFlags{.read = true, .write = true}) != nullptr;
  return info;
}

}  // namespace

bool ListInterfaces(platform::HidBackend& backend, std::vector<InterfaceInfo>& out) {
  std::vector<std::string> paths;
  if (!backend.EnumeratePaths(paths)) return false;
  for (const auto& path : paths) out.push_back(Inspect(backend, path));
  return true;
}

std::string FormatInterface(const InterfaceInfo& info) {
  if (!info.opened) return info.path + " cannot be opened";
  char fields[256];
  // The fields start and end with a space so that path, fields and supported text join into one
  // line.
  std::snprintf(fields, sizeof fields,
                " vendor=0x%04x product=0x%04x interface=%u collection=%u usage_page=0x%04x "
                "usage=0x%04x input_len=%u output_len=%u feature_len=%u access=%s ",
                info.attributes.vendorId, info.attributes.productId, info.interfaceNumber,
                info.collectionNumber, info.caps.usagePage, info.caps.usage,
                info.caps.inputReportByteLength, info.caps.outputReportByteLength,
                info.caps.featureReportByteLength, info.readWrite ? "read-write" : "denied");
  return info.path + fields + SupportedText(info.supportedRow);
}

bool SupportedInterfaceDenied(const std::vector<InterfaceInfo>& interfaces) {
  for (const auto& info : interfaces) {
    // Only a matched row counts, so unrecognised interfaces without access never trigger the udev
    // hint.
    if (info.supportedRow >= 0 && !info.readWrite) return true;
  }
  return false;
}

}  // namespace velmora::hidinfo
