// The live view: the header (link lamp, status line, transfer indicators) and the main page's
// readings (temperature, set temperature, work timer and pie, device lamps, heating type,
// controller type and firmware), redrawn from the sauna's state on every report of the port.
// Every value is set only when it differs, so a report that changes nothing repaints nothing
// but the transfer indicators. While the readings are not live (polling is off, or no good reply
// has come for three seconds: TSaunaRemote::Live()) they stay as the last good reply left them,
// dimmed, and a mark in the header says since when there is no connection; the status texts go
// on as before. Until the first good reply of the run the image holds no readings at all: the
// display shows none, and the main page says so and points to the connection page.
// While the window cannot be seen (hidden, minimised or covered, SetSeen(false))
// the view touches no control: the sauna's state goes on in the remote, and the view shows it
// as it then is when the window can be seen again, in the window's next frame.
#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <functional>
#include <vector>

#include "Display.h"
#include "ModbusTcpPort.h"

class QLabel;
class QWidget;
class TGlyph;
class TPictureButton;
class TPie;
class TRectangle;
class TSaunaRemote;

class TLiveView : public QObject {
  Q_OBJECT
 public:
  // The controls the view draws, named as in the window's form.
  struct TControls {
    // the header: link lamp, status line, transfer indicators, the no-connection mark
    TRectangle* RectConnStatus;
    QLabel* StatusLabel;
    QLabel* LabTx;
    QLabel* LabRx;
    QLabel* LabQ250Stat;
    QLabel* LabNoLink;
    // the temperatures: the seven-segment digits and the set temperature
    TGlyph* LEDDisp1;
    TGlyph* LEDDisp2;
    TGlyph* LEDDisp3;
    QLabel* LabelTempSet;
    // the work timer and its pie
    QLabel* LabWorkTimer;
    QLabel* LabSetWorkTime;
    TPie* PieWorkTimer;
    // the devices: each button with its lamp, and the heating type
    TPictureButton* BtHeaterSS;
    TRectangle* LampHeater;
    TPictureButton* BtLight1SS;
    TRectangle* LampLight1;
    TPictureButton* BtLight2SS;
    TRectangle* LampLight2;
    TPictureButton* BtAromaSS;
    TRectangle* LampAroma;
    TPictureButton* BtVentSS;
    TRectangle* LampVent;
    TPictureButton* BtSaunaMode;
    QLabel* LabHeatingType;
    // the controller's type and firmware, their boxes, and the first start's note
    QLabel* LabConType;
    QLabel* LabConVersion;
    TRectangle* Rectangle2;
    TRectangle* Rectangle7;
    TRectangle* RectFirstStart;
  };

  // `statusBusy`: while it holds, the status line shows something else (the address search's
  // progress) and the port's status texts wait.
  TLiveView(const TControls& controls, TSaunaRemote& remote, std::function<bool()> statusBusy,
            QObject* parent = nullptr);

  // Devices start with their lamps-off pictures; a lamp is part of its button's face. The
  // readings start dimmed unless they are live.
  void Prepare();
  // Redraws the header for a report of the port (the link lamp, the status line, the transfer
  // indicators).
  void Show(TPortStatus State);
  // Redraws the readings: when the sauna's state has changed (TSaunaRemote::stateChanged).
  void ShowState();
  // A controller has answered since the program started: the readings are its.
  bool Reached() const { return FReached; }
  // The status line for the port's current error.
  void ShowStatusText(TPortError ECode);
  // The readings' look: live, or dimmed with the mark naming the time of the last good reply.
  void ShowLive(bool live);
  // Whether the window can be seen; on becoming seen, everything held back is shown at once.
  void SetSeen(bool seen);
  // The seven-segment display of the temperature.
  TDisplay& Display() { return FDisplay; }

 private:
  // A reading's control with its designed colour and its dimmed one.
  struct TDimmable {
    QWidget* widget;
    QColor colour;
    QColor dimmed;
  };
  void KeepLiveLooks();
  void ShowDimmed();
  QString NoConnectionText() const;
  void ShowTransfer(TPortStatus State);
  void ShowReached(bool reached);
  void ShowReadings();
  void ShowNoReadings();
  void ShowLamps();
  void ShowLamp(TRectangle* lamp, TPictureButton* button, bool on);

  TControls FUi;
  TSaunaRemote& FRemote;
  TDisplay FDisplay;
  std::function<bool()> FStatusBusy;
  std::vector<TDimmable> FTexts;  // labels of the readings, by font colour
  QColor FPieFill;
  QColor FPieStroke;
  QColor FPieDimmed;
  QColor FDigitsDimmed;
  QBrush FLampLit;
  QBrush FLampDimmed;
  bool FDimmed = false;
  bool FReached = false;
  bool FSeen = true;
  // Held back while not seen: the last report's state, whether one came, and whether the
  // readings' look or the status text is owed.
  TPortStatus FHeldPortState = PORT_STOP;
  bool FHeldReport = false;
  bool FHeldLive = false;
  bool FHeldStatus = false;
  bool FHeldState = false;
};
