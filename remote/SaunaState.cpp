/*
 * Turns a register image into a TSaunaState snapshot by reading each field from its register or
 * coil in SaunaMap, so callers get named values instead of addresses.
 */
#include "SaunaState.h"

#include "RegisterImage.h"

TSaunaState TSaunaState::FromImage(const TRegisterImage& sauna) {
  using namespace SaunaMap;
  TSaunaState s;
  s.Temp = sauna.ReadTableREG(REG_TEMP);
  s.SetTemp = sauna.ReadTableREG(REG_SET_TEMP);
  s.WorkTimer = sauna.ReadTableREG(REG_WORK_TIMER);
  s.SetWorkTime = sauna.ReadTableREG(REG_SET_WORK_TIME);
  s.Heater = sauna.ReadTableBIT(COIL_HEATER);
  s.Light1 = sauna.ReadTableBIT(COIL_LIGHT1);
  s.Light2 = sauna.ReadTableBIT(COIL_LIGHT2);
  s.Vent = sauna.ReadTableBIT(COIL_VENT);
  s.Aroma = sauna.ReadTableBIT(COIL_AROMA);
  // Any nonzero register value counts as the device being present.
  s.HasLight2 = sauna.ReadTableREG(REG_HAS_LIGHT2) != 0;
  s.HasAroma = sauna.ReadTableREG(REG_HAS_AROMA) != 0;
  s.HasVent = sauna.ReadTableREG(REG_HAS_VENT) != 0;
  // The switchable heating type comes from the image's configuration type, not from a register
  // like the other Has flags.
  s.HasHeatingType = sauna.SaunaConfigType() != 0;
  s.HeatingType = sauna.ReadTableREG(REG_HEATING_TYPE);
  s.ControllerType = sauna.ReadTableREG(REG_CONTROLLER_TYPE);
  s.Firmware = sauna.ReadTableREG(REG_FIRMWARE);
  return s;
}
