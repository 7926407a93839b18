// The controller's register map: the fixed tables of the register image, and what the
// registers, coils and command codes mean. Register and coil numbers are the controller's
// protocol addresses: register n sits at index n, with no offset of one.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

using TTableREG = std::array<std::int32_t, 120>;  // holding registers 0..119
using TTableBIT = std::array<bool, 256>;          // coils 0..255

// The controller's register map.
namespace SaunaMap {

// Holding registers.
inline constexpr int REG_COMMAND = 2;         // command codes are written here
inline constexpr int REG_SET_TEMP = 14;       // set temperature, tenths of a degree Celsius
inline constexpr int REG_TEMP = 15;           // current temperature, tenths of a degree Celsius
inline constexpr int REG_CONFIG_TYPE = 40;    // sauna configuration type
inline constexpr int REG_HAS_AROMA = 41;      // non-zero: aroma present
inline constexpr int REG_HAS_VENT = 42;       // non-zero: ventilation present
inline constexpr int REG_HAS_LIGHT2 = 43;     // non-zero: light 2 present
inline constexpr int REG_HEATING_TYPE = 46;   // heating type 0..3
inline constexpr int REG_SET_WORK_TIME = 55;  // set work time (controller's duration unit)
inline constexpr int REG_CONTROLLER_TYPE = 100;
inline constexpr int REG_FIRMWARE = 101;
inline constexpr int REG_EDIT_VALUE = 102;  // set point under edit
inline constexpr int REG_EDIT_MIN = 103;
inline constexpr int REG_EDIT_MAX = 104;
inline constexpr int REG_EDIT_STEP = 107;
inline constexpr int REG_WORK_TIMER = 118;

// Coils; true means the device is on.
inline constexpr int COIL_HEATER = 41;
inline constexpr int COIL_LIGHT1 = 42;
inline constexpr int COIL_LIGHT2 = 43;
inline constexpr int COIL_AROMA = 46;
inline constexpr int COIL_VENT = 47;

// Command codes written to REG_COMMAND.
inline constexpr int CMD_HEATING_TYPE = 11;
inline constexpr int CMD_HEATER = 110;
inline constexpr int CMD_LIGHT1 = 111;
inline constexpr int CMD_LIGHT2 = 112;
inline constexpr int CMD_AROMA = 115;
inline constexpr int CMD_VENT = 116;
inline constexpr int CMD_EDIT_TEMP = 230;   // load the edit block with the set temperature
inline constexpr int CMD_EDIT_TIME = 255;   // load the edit block with the set work time
inline constexpr int CMD_STORE_TEMP = 330;  // store the edit value as set temperature
inline constexpr int CMD_STORE_TIME = 331;  // store the edit value as set work time

// The standing polls, in the order they are enqueued.
struct TPollBlock {
  bool coils;
  int start;
  int count;
};
inline constexpr TPollBlock STANDING_POLLS[] = {
    {false, 1, 15}, {false, 40, 26}, {false, 118, 2}, {false, 100, 2}, {true, 0, 128},
};

// The set-point edit block read after CMD_EDIT_TEMP or CMD_EDIT_TIME: registers 102..108.
inline constexpr int EDIT_BLOCK_START = 102;
inline constexpr int EDIT_BLOCK_COUNT = 7;

// Model text of a controller type code (REG 100); empty for an unknown code.
QString ControllerTypeText(int code);

// Firmware version (REG 101) as shown to the user: upper-case hexadecimal, at least three
// digits, with a point after the first digit (0x255 reads "2.55").
QString FirmwareVersionText(int version);

}  // namespace SaunaMap
