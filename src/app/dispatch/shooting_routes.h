// What the main window's dispatch hands to the shooting pattern handlers (mice only).
#pragma once

namespace velmora::devices {
class COrvaneUSBDevice;
}

namespace velmora::toolkit {
class CControlUI;
}

namespace velmora::app {

enum class ShootingAxis { X, Y };
enum class ShootingValue { X, Y, Delay };

class ShootingRoutes {
 public:
  virtual ~ShootingRoutes() = default;

  virtual void SavePattern(devices::COrvaneUSBDevice& device) = 0;
  virtual void ResetPattern(devices::COrvaneUSBDevice& device) = 0;
  virtual void ImportPattern(devices::COrvaneUSBDevice& device) = 0;
  virtual void ExportPattern(devices::COrvaneUSBDevice& device) = 0;
  virtual void PreviousBullet(devices::COrvaneUSBDevice& device) = 0;
  virtual void NextBullet(devices::COrvaneUSBDevice& device) = 0;
  // "shoot_gun_op_" N and "bullet_op_" N.
  virtual void WeaponChanged(devices::COrvaneUSBDevice& device, int weapon, bool selected) = 0;
  virtual void BulletChanged(devices::COrvaneUSBDevice& device, int bullet, bool selected) = 0;
  virtual void AxisOptionChanged(devices::COrvaneUSBDevice& device, ShootingAxis axis,
                                 bool selected) = 0;
  // A value edit lost focus; the handler reads it.
  virtual void ValueEdited(devices::COrvaneUSBDevice& device, ShootingValue value,
                           toolkit::CControlUI& edit) = 0;
};

}  // namespace velmora::app
