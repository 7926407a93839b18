// The sauna as the register image describes it, in the sauna's own words: what the window, the
// heat-up and any other user of the remote read instead of register numbers.
#pragma once

class TRegisterImage;

struct TSaunaState {
  int Temp = 0;         // current temperature, tenths of a degree Celsius
  int SetTemp = 0;      // set temperature, tenths of a degree Celsius
  int WorkTimer = 0;    // work timer, in the controller's duration unit
  int SetWorkTime = 0;  // set work time, in the same unit

  // Devices, true while on.
  bool Heater = false;
  bool Light1 = false;
  bool Light2 = false;
  bool Vent = false;
  bool Aroma = false;

  // What this sauna has: the optional devices, and a heating type that can be switched.
  bool HasLight2 = false;
  bool HasAroma = false;
  bool HasVent = false;
  bool HasHeatingType = false;

  int HeatingType = 0;     // 0..3
  int ControllerType = 0;  // model code
  int Firmware = 0;        // firmware version code

  bool operator==(const TSaunaState&) const = default;

  // The state held in a register image.
  static TSaunaState FromImage(const TRegisterImage& sauna);
};
