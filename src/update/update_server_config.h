// Where the update server is and which CA file vouches for it: environment, settings store,
// default.
#pragma once

#include <string>

#include "platform/settings_store.h"

namespace velmora::update {

// The settings store key and value names of the update server.
inline constexpr const char* kUpdateSettingsKey = "Software\\VELMORA Q7 PRO\\Update";
inline constexpr const char* kServerUrlValue = "ServerUrl";
inline constexpr const char* kCaFileValue = "CaFile";

// The base URL used when neither the environment nor the settings store names one.
inline constexpr const char* kDefaultUpdateBaseUrl = "https://update.velmora.example/api/";

// VELMORA_UPDATE_URL, else the store's ServerUrl, else the default; always ends with '/', so
// "updates" appended to it gives the query URL.
std::string UpdateBaseUrl(const platform::SettingsStore& store);

// VELMORA_UPDATE_CA, else the store's CaFile, else empty (the system store).
std::string UpdateCaFile(const platform::SettingsStore& store);

}  // namespace velmora::update
