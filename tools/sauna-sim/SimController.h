// The simulated sauna controller: its holding registers and coils, the command codes it
// obeys, and simple heating physics on a scalable clock. No sockets here: the network loop
// (SimServer) feeds client writes in and reads the tables out.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

// The controller's register map as the simulator plays it. Numbers are protocol addresses.
// Kept independent of the application's own constants on purpose: the simulator is the
// peer the application is checked against.
namespace SimMap {

inline constexpr int REG_COUNT = 120;   // holding registers 0..119
inline constexpr int COIL_COUNT = 256;  // coils 0..255

inline constexpr int REG_COMMAND = 2;
inline constexpr int REG_SET_TEMP = 14;  // tenths of a degree Celsius
inline constexpr int REG_TEMP = 15;      // tenths of a degree Celsius
inline constexpr int REG_CONFIG_TYPE = 40;
inline constexpr int REG_HAS_AROMA = 41;
inline constexpr int REG_HAS_VENT = 42;
inline constexpr int REG_HAS_LIGHT2 = 43;
inline constexpr int REG_HEATING_TYPE = 46;   // 0..3
inline constexpr int REG_SET_WORK_TIME = 55;  // minutes
inline constexpr int REG_CONTROLLER_TYPE = 100;
inline constexpr int REG_FIRMWARE = 101;
inline constexpr int REG_EDIT_VALUE = 102;
inline constexpr int REG_EDIT_MIN = 103;
inline constexpr int REG_EDIT_MAX = 104;
inline constexpr int REG_EDIT_STEP = 107;
inline constexpr int REG_WORK_TIMER = 118;  // minutes

inline constexpr int COIL_HEATER = 41;
inline constexpr int COIL_LIGHT1 = 42;
inline constexpr int COIL_LIGHT2 = 43;
inline constexpr int COIL_AROMA = 46;
inline constexpr int COIL_VENT = 47;

inline constexpr int CMD_HEATING_TYPE = 11;
inline constexpr int CMD_HEATER = 110;
inline constexpr int CMD_LIGHT1 = 111;
inline constexpr int CMD_LIGHT2 = 112;
inline constexpr int CMD_AROMA = 115;
inline constexpr int CMD_VENT = 116;
inline constexpr int CMD_EDIT_TEMP = 230;
inline constexpr int CMD_EDIT_TIME = 255;
inline constexpr int CMD_STORE_TEMP = 330;
inline constexpr int CMD_STORE_TIME = 331;

// Limits and step of the two set-point edit blocks.
inline constexpr int TEMP_MIN = 400;
inline constexpr int TEMP_MAX = 1100;
inline constexpr int TIME_MIN = 30;
inline constexpr int TIME_MAX = 630;
inline constexpr int EDIT_STEP = 10;

// Initial state of the controller it plays.
inline constexpr int INITIAL_SET_TEMP = 800;
inline constexpr int ROOM_TEMP = 215;
inline constexpr int INITIAL_CONFIG_TYPE = 30;  // allows the heating-type change
inline constexpr int INITIAL_SET_WORK_TIME = 120;
inline constexpr int CONTROLLER_TYPE_K52 = 50;
inline constexpr int FIRMWARE_VERSION = 0x255;

// Physics. The relay is the controller's thermostat: it opens THERMOSTAT_BAND above the set
// temperature and closes THERMOSTAT_BAND below it (as its sensor reads it), while the heater
// (coil 41) is on. Two rooms (TSimRoom::TModel):
//
// - a sauna: two thermal masses and a sensor. The relay feeds the heater and its stones, which
//   warm the room (air and walls), which loses heat to the ambient air; the sensor under the
//   ceiling follows the room's air with a lag. The room starts slowly while the stones warm,
//   then rises at its fastest and levels off: an S-shaped heat-up, as electric saunas show.
// - the first-order room: each simulated second the temperature covers the same fraction of its
//   way to where it is heading, the asymptote while the relay is on, the ambient temperature
//   (ROOM_TEMP) while it is off; no lag.
inline constexpr int HEATER_RISE = 1085;  // asymptote above ROOM_TEMP: 130.0 degrees
inline constexpr int THERMOSTAT_BAND = 5;
inline constexpr double ROOM_CONSTANT_MINUTES = 20;  // first order: time to cover 63 % of the way
// The sauna's defaults: its room reaches 80 degrees from 21.5 in about 40 minutes.
inline constexpr double SAUNA_ROOM_CONSTANT_MINUTES = 30;
inline constexpr double SAUNA_HEATER_MINUTES = 8;
inline constexpr double SAUNA_SENSOR_LAG_MINUTES = 1;
// How strongly the stones heat the room against how fast the room loses heat: the stones settle
// HEATER_RISE / SAUNA_COUPLING above the room's air.
inline constexpr double SAUNA_COUPLING = 1.5;
// An opened door: the air under the ceiling falls this far while it stands open, the room keeps
// this share of the fall for good (the walls and stones bring the rest back), and the air
// recovers with this constant once it is shut.
inline constexpr double DOOR_FALL = 80;  // tenths
inline constexpr double DOOR_LOSS_SHARE = 0.15;
inline constexpr double DOOR_RECOVERY_MINUTES = 1.5;

}  // namespace SimMap

// The room the controller heats, and its sensor.
struct TSimRoom {
  enum TModel { SAUNA, FIRST_ORDER };

  double constantMinutes = 0;         // the room constant, above 0; 0: the model's default
  int startTemp = SimMap::ROOM_TEMP;  // tenths of a degree, at start-up (room, stones, sensor)
  TModel model = SAUNA;
  // The sauna only:
  double heaterMinutes = SimMap::SAUNA_HEATER_MINUTES;         // the heater and stones' constant
  double sensorLagMinutes = SimMap::SAUNA_SENSOR_LAG_MINUTES;  // 0: no lag
  int rise = SimMap::HEATER_RISE;       // tenths: where the room settles above the ambient air
  int ambientTemp = SimMap::ROOM_TEMP;  // tenths: where it cools to with the heater off
  double doorAtMinutes = -1;            // minutes after the heater first went on; < 0: never
  double doorOpenMinutes = 1;           // how long the door then stands open
  // The readings (both rooms):
  double noise = 0;           // standard deviation of each reading's error, degrees
  bool wholeDegrees = false;  // the sensor reads whole degrees (register 15 a multiple of 10)
  unsigned seed = 1;          // of the reading noise

  double RoomMinutes() const;
};

class TSimController {
 public:
  // Receives one line per command and per state change, without a line end.
  using TLogSink = std::function<void(const std::string& line)>;

  // speed: simulated time runs this many times faster than real time (at least 1).
  explicit TSimController(int speed = 1, TLogSink log = {}, const TSimRoom& room = {});

  int Speed() const { return FSpeed; }

  // Register or coil by protocol address; 0 (false) outside the map.
  std::uint16_t Reg(int num) const;
  bool Coil(int num) const;
  const std::array<std::uint16_t, SimMap::REG_COUNT>& Registers() const { return FReg; }
  const std::array<std::uint8_t, SimMap::COIL_COUNT>& Coils() const { return FCoil; }

  // A client's Write Single Register: the value is stored as written, and a write to the
  // command register runs the command. Returns false, changing nothing, outside the map.
  bool WriteRegister(int num, std::uint16_t value);

  // Lets real time pass; the controller lives through it times the speed. Fractions of a
  // simulated second are carried over to the next call.
  void Advance(std::chrono::milliseconds real);

  // Lets the given number of whole simulated seconds pass.
  void AdvanceSimulatedSeconds(long long seconds);

  // The temperature the sensor has, without the reading's noise and rounding, in degrees.
  double SensorTemp() const { return FSensor / 10; }

 private:
  void RunCommand(int code);
  void ToggleDevice(int code, int coil, int presenceReg, const char* name);
  void LoadEditBlock(int code, int value, int min, int max);
  void Store(int code, int targetReg, int min, int max, const char* name);
  void HeaterOff();
  void StepSecond();
  void StepSauna(double target);
  void UpdateReading();
  void OpenDoor();
  void Log(const std::string& line) const;

  int FSpeed;
  TLogSink FLog;
  std::array<std::uint16_t, SimMap::REG_COUNT> FReg{};
  std::array<std::uint8_t, SimMap::COIL_COUNT> FCoil{};
  TSimRoom FRoom;
  long long FCarryMs = 0;   // simulated milliseconds not yet lived through
  int FHeatingSeconds = 0;  // seconds into the current minute of heating
  // Tenths of a degree, unrounded: the room (its air for the first-order room), the heater
  // and stones, the sensor without its noise, and the air's departure from the room while the
  // door stands open or the room recovers from it.
  double FTemp;
  double FHeater;
  double FSensor;
  double FDoorAir = 0;
  double FStepShare;               // first order: share of the way to its target covered per second
  bool FRelay = false;             // the thermostat's relay: heat goes in
  long long FHeatedSeconds = -1;   // since the heater first went on; -1: not yet
  long long FDoorSecondsLeft = 0;  // the door stands open this long yet
  int FLoggedDegree;               // the whole degree last logged
  std::mt19937 FRandom;
  std::normal_distribution<double> FNoise;
};
