// The connection page: the address and port of the link device, the two address-choice boxes,
// polling at start, and the start/stop button, over the service's connect flow. A start polls
// the typed address (a host name is looked up first, in the background), or, with the automatic
// address, searches the local network first and polls what it finds (asking the user to choose
// when several controllers answer; the flow remembers the choice). Bad texts, a name without an
// IPv4 address and a search without result are told in messages that stay until the user closes
// them; the window goes on meanwhile.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <memory>

#include "ConnectFlow.h"
#include "ConnectionSettings.h"

class QDialog;
class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;
class TSaunaRemote;
class TLiveView;

class TConnectionPage : public QObject {
  Q_OBJECT
 public:
  // The page's controls, named as in the window's form, and the window's status line.
  struct TControls {
    QLineEdit* EditTCP_IPNum;        // the address, dotted or a name
    QLineEdit* EditTCP_PortNum;      // the TCP port
    QCheckBox* CheckBoxIPConst;      // a fixed address ...
    QCheckBox* CheckBoxIPAuto;       // ... or the automatic search
    QCheckBox* CheckBoxConnectAuto;  // poll at the program's start
    QLabel* LabSSSerwer;             // the start/stop button's caption
    QLabel* LabSearchState;          // the search's state
    QLabel* StatusLabel;             // the window's status line
  };

  // `window`: the parent of the page's messages. `flow` connects `remote`.
  TConnectionPage(const TControls& ui, QWidget* window, TSaunaRemote& remote, TConnectFlow& flow,
                  TLiveView& liveView, QObject* parent = nullptr);

  // A port number as the user typed it: a whole decimal number from 1 to 65535, blanks around
  // it allowed.
  static bool ParsePortNumber(const QString& text, int& port);

  // Puts the settings into the page's edits and boxes (each change of a box runs its change
  // handler at once), and remembers the controller chosen from several.
  void ShowSettings(const TConnectionSettings& settings);
  // The page as it is now, not as the port has it: an address typed but never started is kept
  // too, a dotted one without leading zeros. A port text the start button would refuse keeps
  // the port polling was last started with (else the previous one), so the next start never
  // polls a port nobody typed.
  TConnectionSettings Settings(const TConnectionSettings& previous) const;

  // The running look (address and port locked, "SERWER STOP" in red) or the stopped look (both
  // editable, "SERWER START" in green).
  void ShowServerState(bool Running);
  // The page as it is shown when the user opens it.
  void ShowCurrentState();
  // The start/stop button. A start asked for while the stop before it is still under way is
  // carried out once the stop is done; the button meanwhile offers to drop it.
  void ConnectClick();
  // Enter in the address or port edit: starts as the button does in the stopped look.
  void EnterPressed();
  // A change of one of the address-choice boxes (tag 1: fixed, 2: automatic).
  void AddressChoiceChanged(int tag);
  // Polling from the program's start, with what the settings file put on the page: the
  // automatic address searches, a dotted address is polled from the port's first tick, a name
  // once it is looked up; texts the start button would refuse are refused alike, polling off.
  void StartAtProgramStart();
  bool Searching() const { return FFlow.Step() == FLOW_SEARCHING; }
  // A host name typed as the address is being looked up.
  bool LookingUp() const { return FFlow.Step() == FLOW_LOOKING_UP; }

 private:
  // Starts with the page's address and port: searches (with the automatic address), looks a
  // name up, or polls a dotted address, at once or, fromFirstTick, from the port's first tick.
  // Bad texts are told, and nothing starts.
  void StartWithPage(bool fromFirstTick);
  void ShowBadTexts(TConnectProblems problems);
  void OnReport(TConnectReport what, const QString& detail);
  void SearchProgress(int done, int total);
  void ShowControllerChoice(const QList<TFoundController>& found);
  void ShowNoControllerFound();
  void ShowBadConnectionText(const QString& reason);
  void ShowStatusText();

  TControls FUi;
  QWidget* FWindow;
  TSaunaRemote& FRemote;
  TConnectFlow& FFlow;
  TLiveView& FLiveView;
  QPointer<QMessageBox> FBadTextBox;   // the open message about a refused start, if any
  QPointer<QMessageBox> FNotFoundBox;  // the open message about a search without result
  QPointer<QDialog> FChoiceBox;        // the open choice among several controllers
};
