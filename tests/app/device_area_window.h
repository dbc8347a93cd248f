// The part of the main window that device discovery fills, empty as at start-up: the selector
// list, the no-device notice, the power indicators and the device pages.
#pragma once

namespace velmora::app::testing {

inline constexpr const char* kDeviceAreaXml = R"(
<VerticalLayout>
  <HorizontalLayout name="device_select_layout" height="80"/>
  <Label name="No_device_Link" visible="false"/>
  <TabLayout name="device_power_switch" height="28"><Control/></TabLayout>
  <TabLayout name="device_switch"><Control name="device_page_none"/></TabLayout>
</VerticalLayout>)";

}  // namespace velmora::app::testing
