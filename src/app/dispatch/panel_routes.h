// The feature panels' handler interfaces the main window's dispatch routes to.
#pragma once

#include "app/dispatch/audio_lighting_routes.h"
#include "app/dispatch/colour_picker_routes.h"
#include "app/dispatch/headset_routes.h"
#include "app/dispatch/key_assign_routes.h"
#include "app/dispatch/lighting_panel_routes.h"
#include "app/dispatch/macro_routes.h"
#include "app/dispatch/mouse_settings_routes.h"
#include "app/dispatch/pointer_preference_routes.h"
#include "app/dispatch/profile_routes.h"
#include "app/dispatch/shooting_routes.h"
#include "app/dispatch/sync_lighting_routes.h"

namespace velmora::app {

// One pointer per panel; null while that panel is not part of the program, and its rows then
// do nothing. The panels outlive the dispatch that holds these.
struct PanelRoutes {
  LightingPanelRoutes* lighting = nullptr;
  ColourPickerRoutes* colourPicker = nullptr;
  KeyAssignRoutes* keyAssign = nullptr;
  MacroRoutes* macros = nullptr;
  ShootingRoutes* shooting = nullptr;
  HeadsetRoutes* headset = nullptr;
  SyncLightingRoutes* syncLighting = nullptr;
  ProfileRoutes* profiles = nullptr;
  MouseSettingsRoutes* mouseSettings = nullptr;
  PointerPreferenceRoutes* pointerPreferences = nullptr;
  AudioLightingRoutes* audioLighting = nullptr;
};

}  // namespace velmora::app
