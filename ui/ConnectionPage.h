// The connection page: the address and port of the link device, the two address-choice boxes,
// polling at start, and the start/stop button. A start polls the typed address (a host name is
// looked up first, in the background), or, with the automatic address, searches the local
// network first and polls what it finds (asking the user to choose when several controllers
// answer, and remembering the choice). Bad texts, a name without an IPv4 address and a search
// without result are told in messages that stay until the user closes them; the window goes on
// meanwhile.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <memory>

#include "ConnectionSettings.h"
#include "HostResolver.h"
#include "LinkSearch.h"
#include "ServerAddress.h"
#include "SubnetSource.h"

class QDialog;
class QWidget;
class TSaunaRemote;
class TLiveView;
namespace Ui {
class TMainWindow;
}

class TConnectionPage : public QObject {
  Q_OBJECT
 public:
  // `window`: the parent of the page's messages. `resolver` looks host names up.
  TConnectionPage(Ui::TMainWindow& ui, QWidget* window, TSaunaRemote& remote, TLiveView& liveView,
                  std::shared_ptr<TSubnetSource> subnets, std::shared_ptr<THostResolver> resolver,
                  QObject* parent = nullptr);
  ~TConnectionPage() override;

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
  // The start/stop button.
  void ConnectClick();
  // Enter in the address or port edit: starts as the button does in the stopped look.
  void EnterPressed();
  // A change of one of the address-choice boxes (tag 1: fixed, 2: automatic).
  void AddressChoiceChanged(int tag);
  // Polling from the program's start, with what the settings file put on the page: the
  // automatic address searches, a dotted address is polled from the port's first tick, a name
  // once it is looked up; texts the start button would refuse are refused alike, polling off.
  void StartAtProgramStart();
  bool Searching() const { return FSearch && FSearch->Running(); }
  // A host name typed as the address is being looked up.
  bool LookingUp() const { return FLookingUp; }

 private:
  // Starts with the page's address and port: searches (with the automatic address), looks a
  // name up, or polls a dotted address, at once or, fromFirstTick, from the port's first tick.
  void StartWithPage(bool fromFirstTick);
  // Checks the page's address (unless searching) and port; false, with a message, when either
  // is refused.
  bool CheckTexts(bool search, TServerAddress& address, int& portNum);
  void StartPolling(const QString& address, int portNum);
  void StartLookup(const QString& name, int portNum);
  void LookupDone(const QString& name, const QList<QHostAddress>& addresses);
  void StopLookup();
  void PollFound(const QString& address);
  void StartSearch(int portNum);
  void StopSearch();
  void SearchProgress(int done, int total);
  void SearchFinished(const QList<TFoundController>& found);
  void ShowControllerChoice(const QList<TFoundController>& found);
  void ShowNoControllerFound();
  void ShowBadConnectionText(const QString& reason);
  void ShowStatusText();

  Ui::TMainWindow& FUi;
  QWidget* FWindow;
  TSaunaRemote& FRemote;
  TLiveView& FLiveView;
  std::shared_ptr<TSubnetSource> FSubnets;
  std::shared_ptr<THostResolver> FResolver;
  TLinkSearch* FSearch = nullptr;
  int FSearchPort = 0;                 // the port the search (or the name lookup) runs on
  QString FChosenIp;                   // the controller the user chose from several
  bool FLookingUp = false;             // a name typed as the address is being looked up
  int FLookup = 0;                     // counts lookups: an answer to an older one is dropped
  QPointer<QMessageBox> FBadTextBox;   // the open message about a refused start, if any
  QPointer<QMessageBox> FNotFoundBox;  // the open message about a search without result
  QPointer<QDialog> FChoiceBox;        // the open choice among several controllers
};
