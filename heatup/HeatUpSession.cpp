#include "HeatUpSession.h"

void THeatUpSession::SetLearned(const THeatRoom& room) {
  FLearned = room;
}

bool THeatUpSession::Reading(const QDateTime&, double, double setTemp, bool heaterOn) {
  FSetTemp = setTemp;
  FHeaterOn = heaterOn;
  return false;
}

bool THeatUpSession::LinkLost() {
  return false;
}

bool THeatUpSession::TakeReadyNotice() {
  return false;
}

bool THeatUpSession::TakeCompleted(THeatUpRecord&) {
  return false;
}
