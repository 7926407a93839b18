/*
 * Plays a sauna controller's register and coil tables and its heating over simulated time. Client
 * writes arrive through WriteRegister, and a write to the command register goes through RunCommand
 * to the toggles, edit-block loads and stores, each logging a line. Advance turns real
 * milliseconds into whole simulated seconds. StepSecond runs, in order, the thermostat, the door,
 * the room model, the sensor lag and the work timer, then refreshes register 15 through
 * UpdateReading. Temperatures are kept as unrounded tenths of a degree; the registers hold only
 * rounded copies.
 */
#include "SimController.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace SimMap;

namespace {

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

}  // namespace

double TSimRoom::RoomMinutes() const {
  // A constant of 0 or below falls back to the model's default.
  if (constantMinutes > 0) return constantMinutes;
  return model == SAUNA ? SAUNA_ROOM_CONSTANT_MINUTES : ROOM_CONSTANT_MINUTES;
}

// Heater and sensor start at the room's temperature, so the sauna starts at rest. The step share
// comes from the room constant: 20 minutes gives 1 - exp(-1/1200), about 0.00083 per second. The
// floor of 1/60 minute keeps the exponent finite. The noise sigma is 10 times the noise because
// readings are tenths and noise is in degrees.
TSimController::TSimController(int speed, TLogSink log, const TSimRoom& room)
    : FSpeed(std::max(speed, 1)),
      FLog(std::move(log)),
      FRoom(room),
      FTemp(std::clamp(room.startTemp, 0, TEMP_MAX)),
      FHeater(FTemp),
      FSensor(FTemp),
      FStepShare(1 - std::exp(-1 / (60 * std::max(room.RoomMinutes(), 1.0 / 60)))),
      FLoggedDegree(static_cast<int>(std::lround(FTemp)) / 10),
      FRandom(room.seed),
      FNoise(0, 10 * std::max(room.noise, 0.0)) {
  FReg[REG_SET_TEMP] = INITIAL_SET_TEMP;
  // Fills register 15 before any client reads it. This logs nothing, because FLoggedDegree already
  // holds the sensor's degree; with noise on, it draws one sample.
  UpdateReading();
  FReg[REG_CONFIG_TYPE] = INITIAL_CONFIG_TYPE;
  FReg[REG_HAS_AROMA] = 1;
  FReg[REG_HAS_VENT] = 1;
  FReg[REG_HAS_LIGHT2] = 1;
  FReg[REG_HEATING_TYPE] = 0;
  FReg[REG_SET_WORK_TIME] = INITIAL_SET_WORK_TIME;
  FReg[REG_CONTROLLER_TYPE] = CONTROLLER_TYPE_K52;
  FReg[REG_FIRMWARE] = FIRMWARE_VERSION;
  FReg[REG_WORK_TIMER] = 0;
}

std::uint16_t TSimController::Reg(int num) const {
  return num >= 0 && num < REG_COUNT ? FReg[num] : 0;
}

bool TSimController::Coil(int num) const {
  return num >= 0 && num < COIL_COUNT && FCoil[num] != 0;
}

bool TSimController::WriteRegister(int num, std::uint16_t value) {
  if (num < 0 || num >= REG_COUNT) return false;
  // Stored even for the command register, which then keeps the last code written.
  FReg[num] = value;
  if (num == REG_COMMAND) {
    RunCommand(value);
  } else {
    Log("reg " + std::to_string(num) + "=" + std::to_string(value));
  }
  return true;
}

void TSimController::RunCommand(int code) {
  const std::string cmd = "cmd " + std::to_string(code);
  switch (code) {
    case CMD_HEATER:
      // Switching on closes the relay at once, so heat goes in even while the sensor sits inside
      // the thermostat band. FHeatedSeconds starts only at the first switch-on, and the door
      // timing counts from there.
      if (FCoil[COIL_HEATER]) {
        HeaterOff();
        Log(cmd + " heater=off");
      } else {
        FCoil[COIL_HEATER] = 1;
        FRelay = true;
        if (FHeatedSeconds < 0) FHeatedSeconds = 0;
        Log(cmd + " heater=on");
      }
      return;
    case CMD_LIGHT1:
      ToggleDevice(code, COIL_LIGHT1, -1, "light1");
      return;
    case CMD_LIGHT2:
      ToggleDevice(code, COIL_LIGHT2, REG_HAS_LIGHT2, "light2");
      return;
    case CMD_AROMA:
      ToggleDevice(code, COIL_AROMA, REG_HAS_AROMA, "aroma");
      return;
    case CMD_VENT:
      ToggleDevice(code, COIL_VENT, REG_HAS_VENT, "vent");
      return;
    case CMD_HEATING_TYPE: {
      const int config = FReg[REG_CONFIG_TYPE];
      // The initial config type, 30, allows the change.
      if (config == 10 || config == 20 || config == 60) {
        Log(cmd + " refused config_type=" + std::to_string(config));
        return;
      }
      // Cycles 0, 1, 2, 3, then back to 0.
      FReg[REG_HEATING_TYPE] = FReg[REG_HEATING_TYPE] >= 3 ? 0 : FReg[REG_HEATING_TYPE] + 1;
      Log(cmd + " heating_type=" + std::to_string(FReg[REG_HEATING_TYPE]));
      return;
    }
    case CMD_EDIT_TEMP:
      LoadEditBlock(code, FReg[REG_SET_TEMP], TEMP_MIN, TEMP_MAX);
      return;
    case CMD_EDIT_TIME:
      LoadEditBlock(code, FReg[REG_SET_WORK_TIME], TIME_MIN, TIME_MAX);
      return;
    case CMD_STORE_TEMP:
      Store(code, REG_SET_TEMP, TEMP_MIN, TEMP_MAX, "set_temp");
      return;
    case CMD_STORE_TIME:
      Store(code, REG_SET_WORK_TIME, TIME_MIN, TIME_MAX, "work_time");
      return;
    default:
      Log(cmd + " ignored");
      return;
  }
}

void TSimController::ToggleDevice(int code, int coil, int presenceReg, const char* name) {
  const std::string cmd = "cmd " + std::to_string(code) + " ";
  // A presence register of -1 means the device is always fitted (light 1).
  if (presenceReg >= 0 && FReg[presenceReg] == 0) {
    Log(cmd + "refused " + name + " absent");
    return;
  }
  FCoil[coil] = FCoil[coil] ? 0 : 1;
  Log(cmd + name + "=" + OnOff(FCoil[coil] != 0));
}

void TSimController::LoadEditBlock(int code, int value, int min, int max) {
  FReg[REG_EDIT_VALUE] = static_cast<std::uint16_t>(value);
  FReg[REG_EDIT_MIN] = static_cast<std::uint16_t>(min);
  FReg[REG_EDIT_MAX] = static_cast<std::uint16_t>(max);
  FReg[REG_EDIT_STEP] = EDIT_STEP;
  Log("cmd " + std::to_string(code) + " edit value=" + std::to_string(value) + " min=" +
      std::to_string(min) + " max=" + std::to_string(max) + " step=" + std::to_string(EDIT_STEP));
}

// The limits are the block's own constants, not REG 103/104: a client may overwrite those.
void TSimController::Store(int code, int targetReg, int min, int max, const char* name) {
  // Example: an edit value of 850 stored as temperature sets register 14 to 850; 1150 is refused
  // and register 14 keeps its value. The step is not checked.
  const int value = FReg[REG_EDIT_VALUE];
  const std::string cmd = "cmd " + std::to_string(code) + " ";
  if (value < min || value > max) {
    Log(cmd + "refused value=" + std::to_string(value) + " min=" + std::to_string(min) +
        " max=" + std::to_string(max));
    return;
  }
  FReg[targetReg] = static_cast<std::uint16_t>(value);
  Log(cmd + name + "=" + std::to_string(value));
}

// Switching the heater off ends the session: the work timer starts again from 0.
void TSimController::HeaterOff() {
  FCoil[COIL_HEATER] = 0;
  // Dropping the partial minute keeps the next session's first timer tick a full minute away. The
  // relay opens on the next StepSecond.
  FHeatingSeconds = 0;
  if (FReg[REG_WORK_TIMER] != 0) {
    FReg[REG_WORK_TIMER] = 0;
    Log("timer 0");
  }
}

void TSimController::Advance(std::chrono::milliseconds real) {
  if (real.count() <= 0) return;
  // Example: speed 10 and 150 ms give 1500 ms, so one second is lived through and 500 ms is
  // carried.
  FCarryMs += real.count() * FSpeed;
  const long long seconds = FCarryMs / 1000;
  FCarryMs %= 1000;
  AdvanceSimulatedSeconds(seconds);
}

void TSimController::AdvanceSimulatedSeconds(long long seconds) {
  for (long long i = 0; i < seconds; ++i)
    StepSecond();
}

void TSimController::StepSecond() {
  const bool heating = FCoil[COIL_HEATER] != 0;
  const int setTemp = FReg[REG_SET_TEMP];
  // With set 800 and band 5, the relay opens at 805 or above and closes at 795 or below. In
  // between it keeps its state.
  if (!heating || FSensor >= setTemp + THERMOSTAT_BAND) {
    FRelay = false;
  } else if (FSensor <= setTemp - THERMOSTAT_BAND) {
    FRelay = true;
  }
  // Counts every second since the first switch-on, even with the heater off again. The
  // post-increment compares first, so a door at 10 minutes opens on second 600, once.
  if (FHeatedSeconds >= 0 && FRoom.doorAtMinutes >= 0 &&
      FHeatedSeconds++ == std::llround(FRoom.doorAtMinutes * 60))
    OpenDoor();
  if (FRoom.model == TSimRoom::SAUNA) {
    StepSauna(FRelay ? FRoom.ambientTemp + FRoom.rise : FRoom.ambientTemp);
  } else {
    const double target = FRelay ? ROOM_TEMP + HEATER_RISE : ROOM_TEMP;
    FTemp += (target - FTemp) * FStepShare;
  }
  // The door: the air falls while it stands open and comes back to the room's temperature
  // after; the room itself keeps a share of the fall.
  if (FDoorSecondsLeft > 0) {
    // Example: one minute open gives 80/60, about 1.33 tenths a second; 85 % of that goes to the
    // air's departure, 15 % to the room.
    const double perSecond = DOOR_FALL / std::max(FRoom.doorOpenMinutes * 60, 1.0);
    FDoorAir -= perSecond * (1 - DOOR_LOSS_SHARE);
    FTemp -= perSecond * DOOR_LOSS_SHARE;
    if (--FDoorSecondsLeft == 0) Log("door shut");
  } else {
    FDoorAir *= std::exp(-1 / (60 * DOOR_RECOVERY_MINUTES));
  }
  const double air = FTemp + FDoorAir;
  const double lag = FRoom.model == TSimRoom::SAUNA ? FRoom.sensorLagMinutes * 60 : 0;
  // A lag of one second or less makes the sensor follow the air exactly.
  FSensor = lag > 1 ? FSensor + (air - FSensor) * (1 - std::exp(-1 / lag)) : air;
  UpdateReading();

  // The work timer ticks only while coil 41 is on, once per 60 seconds. Reaching the set work time
  // switches the heater off, and the relay opens on the next second.
  if (!heating) return;
  if (++FHeatingSeconds < 60) return;
  FHeatingSeconds = 0;
  FReg[REG_WORK_TIMER] = static_cast<std::uint16_t>(FReg[REG_WORK_TIMER] + 1);
  Log("timer " + std::to_string(FReg[REG_WORK_TIMER]));
  if (FReg[REG_WORK_TIMER] >= FReg[REG_SET_WORK_TIME]) {
    FCoil[COIL_HEATER] = 0;
    FReg[REG_WORK_TIMER] = 0;
    Log("timer end heater=off");
  }
}

// One second of the two masses: the stones head for `target`'s share above the room while the
// relay feeds them, the room for `target` through the stones; both lose to the ambient air.
void TSimController::StepSauna(double target) {
  const double dt = 1.0 / 60;  // minutes
  const double ambient = FRoom.ambientTemp;
  // With the relay on, rise 1085 gives 723.3 tenths. The room settles where 1.5 times that, 1085,
  // equals its own excess over ambient.
  const double stonesAbove = (target - ambient) / SAUNA_COUPLING;
  const double heaterMinutes = std::max(FRoom.heaterMinutes, 0.1);
  const double dHeater = (stonesAbove - (FHeater - FTemp)) / heaterMinutes;
  const double dRoom = (SAUNA_COUPLING * (FHeater - FTemp) - (FTemp - ambient)) /
                       std::max(FRoom.RoomMinutes(), 1.0 / 60);
  FHeater += dHeater * dt;
  FTemp += dRoom * dt;
}

// Register 15 from the sensor: with its noise, in tenths or in whole degrees. The log tells each
// whole degree the sensor passes, without the noise.
void TSimController::UpdateReading() {
  double value = FSensor;
  if (FRoom.noise > 0) value += FNoise(FRandom);
  // Example: 823.4 reads 820 in whole degrees, otherwise 823.
  value = FRoom.wholeDegrees ? std::round(value / 10) * 10 : std::round(value);
  FReg[REG_TEMP] = static_cast<std::uint16_t>(std::clamp(value, 0.0, 65535.0));
  // The degree is taken from the sensor without noise, so noise alone never logs. The log line
  // gives tenths.
  const int degree = static_cast<int>(std::lround(FSensor)) / 10;
  if (degree != FLoggedDegree) {
    FLoggedDegree = degree;
    Log("temp " + std::to_string(std::lround(FSensor)));
  }
}

void TSimController::OpenDoor() {
  // At least one second, so a short opening still counts down and logs "door shut".
  FDoorSecondsLeft = std::max<long long>(std::llround(FRoom.doorOpenMinutes * 60), 1);
  Log("door open");
}

void TSimController::Log(const std::string& line) const {
  // An empty sink drops the line.
  if (FLog) FLog(line);
}
