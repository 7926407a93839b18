// The live view: the header (link lamp, status line, transfer indicators) and the main page's
// readings (temperature, set temperature, work timer and pie, device lamps, heating type,
// controller type and firmware), redrawn from the sauna's state on every report of the port.
// Every value is set only when it differs, so a report that changes nothing repaints nothing
// but the transfer indicators.
#pragma once

#include <QObject>
#include <functional>

#include "NimbarRTU.h"

class TSaunaRemote;
class TRectangle;
class TPictureButton;
namespace Ui {
class TTepoMainNavigation;
}

class TLiveView : public QObject {
  Q_OBJECT
 public:
  // `statusBusy`: while it holds, the status line shows something else (the address search's
  // progress) and the port's status texts wait.
  TLiveView(Ui::TTepoMainNavigation& ui, TSaunaRemote& remote, std::function<bool()> statusBusy,
            QObject* parent = nullptr);

  // Devices start with their lamps-off pictures; a lamp is part of its button's face.
  void Prepare();
  // Redraws the whole view for a report of the port.
  void Show(TPortStatus State);
  // The status line for the port's current error.
  void ShowStatusText(TPortError ECode);

 private:
  void ShowTransfer(TPortStatus State);
  void ShowReadings();
  void ShowLamp(TRectangle* lamp, TPictureButton* button, bool on);

  Ui::TTepoMainNavigation& FUi;
  TSaunaRemote& FRemote;
  std::function<bool()> FStatusBusy;
};
