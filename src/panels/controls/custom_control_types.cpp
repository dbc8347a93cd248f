/*
 * Holds the program's own control types in one constant table and serves it three ways: as a span
 * for callers that walk it, as a by-name creator for layout tags, and as a batch registration with
 * the toolkit's control factory under class names. Both lookups read the same entries, so a type
 * added to the table becomes creatable by tag and by class name at once.
 */
#include "panels/controls/custom_control_types.h"

#include <array>

#include "panels/controls/audio_record_ui.h"
#include "panels/controls/chart_view_ui.h"
#include "panels/controls/circle_progress_ui.h"
#include "panels/controls/cloud_share_list_item_ui.h"
#include "panels/controls/combo_edit_container_element_ui.h"
#include "panels/controls/device_key_button_ui.h"
#include "panels/controls/hand_img_button_ui.h"
#include "panels/controls/hand_img_select_button_ui.h"
#include "panels/controls/redio_macro_button_ui.h"
#include "panels/controls/select_panel_ui.h"
#include "panels/controls/wnd_ui.h"
#include "panels/headset/magic_control_ui.h"
#include "panels/headset/voice7720_control_ui.h"
#include "panels/keyset/key_set_control_ui.h"
#include "panels/lighting/light_control_ui.h"
#include "panels/macro/macro_control_ui.h"
#include "panels/profile/device_profile_ui.h"
#include "panels/shooting/shoot_control_ui.h"
#include "panels/shooting/shoot_pattern_view_ui.h"
#include "toolkit/core/control_factory.h"
#include "toolkit/core/ui_string.h"

namespace velmora::panels {
namespace {

// One instantiation per control type gives every entry a creator with the same plain function
// signature; each call allocates a fresh control with new and hands the pointer back to the
// caller.
template <typename T>
toolkit::CControlUI* Make() {
  return new T();
}

// The array size must equal the number of entries written: with fewer, the remaining entries are
// value-initialised with empty names and null creators, and both loops below would still visit
// them. Entry order matters only when two type names compare equal ignoring case, since the first
// match wins.
constexpr std::array<CustomControlType, 19> kTypes{{
    {.typeName = kCircleProgressClass,
     .className = "CCircleProgressUI",
     .create = &Make<CCircleProgressUI>},
    {.typeName = kDeviceKeyButtonClass,
     .className = "CDeviceKeyButtonUI",
     .create = &Make<CDeviceKeyButtonUI>},
    {.typeName = kHandImgButtonClass,
     .className = "CHandImgButtonUI",
     .create = &Make<CHandImgButtonUI>},
    {.typeName = kHandImgSelectButtonClass,
     .className = "CHandImgSelectButtonUI",
     .create = &Make<CHandImgSelectButtonUI>},
    {.typeName = kRedioMacroButtonClass,
     .className = "CRedioMacroButtonUI",
     .create = &Make<CRedioMacroButtonUI>},
    {.typeName = kSelectPanelClass, .className = "CSelectPanelUI", .create = &Make<CSelectPanelUI>},
    {.typeName = kAudioRecordClass, .className = "CAudioRecordUI", .create = &Make<CAudioRecordUI>},
    {.typeName = kChartViewClass, .className = "CChartViewUI", .create = &Make<CChartViewUI>},
    {.typeName = kWndClass, .className = "CWndUI", .create = &Make<CWndUI>},
    {.typeName = kCloudShareListItemClass,
     .className = "CCloudShareListItemUI",
     .create = &Make<CCloudShareListItemUI>},
    {.typeName = kComboEditContainerElementClass,
     .className = "CComboEditContainerElementUI",
     .create = &Make<CComboEditContainerElementUI>},
    {.typeName = kLightControlClass,
     .className = "CLightControlUI",
     .create = &Make<CLightControlUI>},
    {.typeName = kDeviceProfileClass,
     .className = "CDeviceProfileUI",
     .create = &Make<CDeviceProfileUI>},
    {.typeName = kMacroControlClass,
     .className = "CMacroControlUI",
     .create = &Make<CMacroControlUI>},
    {.typeName = kShootControlClass,
     .className = "CShootControlUI",
     .create = &Make<CShootControlUI>},
    {.typeName = kShootPatternViewClass,
     .className = "CShootPatternViewUI",
     .create = &Make<CShootPatternViewUI>},
    {.typeName = kKeySetControlClass,
     .className = "CKeySetControlUI",
     .create = &Make<CKeySetControlUI>},
    {.typeName = kVoice7720ControlClass,
     .className = "CVoice7720ControlUI",
     .create = &Make<CVoice7720ControlUI>},
    {.typeName = kMagicControlClass,
     .className = "CMagicControlUI",
     .create = &Make<CMagicControlUI>},
}};

}  // namespace

std::span<const CustomControlType> CustomControlTypes() { return kTypes; }

toolkit::CControlUI* CreateCustomControl(std::string_view typeName) {
  // Linear scan in table order; a tag that differs from an entry's type name only in letter case
  // still matches it, and the first match returns a new control without looking further.
  for (const CustomControlType& type : kTypes) {
    if (toolkit::EqualsNoCase(type.typeName, typeName)) return type.create();
  }
  return nullptr;
}

void RegisterCustomControlClasses() {
  for (const CustomControlType& type : kTypes) {
    // The class name is copied into a std::string because the factory call takes one; the creator
    // pointer is passed as is, so the factory builds through the same Make<T> as
    // CreateCustomControl.
    toolkit::CControlFactory::GetInstance().RegistControl(std::string(type.className), type.create);
  }
}

}  // namespace velmora::panels
