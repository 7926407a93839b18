// A room for window tests that run the heat-up on a fake connection: heated towards 130 degrees
// with a 20-minute constant while the heater is on, held within half a degree above and below
// the set temperature, and cooling towards 21.5 with the heater off.
#pragma once

#include <cmath>

struct TTestRoom {
  double temp = 21.5;
  double setTemp = 80;
  bool heater = false;
  bool thermostatOn = true;

  void Advance(double minutes) {
    const bool heating = heater && thermostatOn;
    const double target = heating ? 130.0 : 21.5;
    const double tau = heating ? 20.0 : 60.0;
    temp = target - (target - temp) * std::exp(-minutes / tau);
    if (heater && temp >= setTemp + 0.5) thermostatOn = false;
    if (heater && temp <= setTemp - 0.5) thermostatOn = true;
  }
};
