// The connection page: the address and port of the link device, the two address-choice boxes,
// polling at start, and the start/stop button. A start polls the typed address, or, with the
// automatic address, searches the local network first and polls what it finds (asking the user
// to choose when several controllers answer). Bad texts and a search without result are told in
// messages that stay until the user closes them; the window goes on meanwhile.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <memory>

#include "ConnectionSettings.h"
#include "LinkSearch.h"

class QDialog;
class QWidget;
class TSaunaRemote;
class TLiveView;
namespace Ui {
class TTepoMainNavigation;
}

class TConnectionPage : public QObject {
  Q_OBJECT
 public:
  // `window`: the parent of the page's messages.
  TConnectionPage(Ui::TTepoMainNavigation& ui, QWidget* window, TSaunaRemote& remote,
                  TLiveView& liveView, std::shared_ptr<TSubnetSource> subnets,
                  QObject* parent = nullptr);
  ~TConnectionPage() override;

  // A port number as the user typed it: a whole decimal number from 1 to 65535, blanks around
  // it allowed.
  static bool ParsePortNumber(const QString& text, int& port);

  // Puts the settings into the page's edits and boxes; each change of a box runs its change
  // handler at once.
  void ShowSettings(const TConnectionSettings& settings);
  // The page as it is now, not as the port has it: an address typed but never started is kept
  // too. A port text the start button would refuse keeps the previous port, so the next start
  // never polls a port nobody typed.
  TConnectionSettings Settings(const TConnectionSettings& previous) const;

  // The running look (address and port locked, "SERWER STOP" in red) or the stopped look (both
  // editable, "SERWER START" in green).
  void ShowServerState(bool Running);
  // The page as it is shown when the user opens it.
  void ShowCurrentState();
  // The start/stop button.
  void ConnectClick();
  // A change of one of the address-choice boxes (tag 1: fixed, 2: automatic).
  void AddressChoiceChanged(int tag);
  // The automatic address at program start: searches with the page's port.
  void SearchAtStart();
  bool Searching() const { return FSearch && FSearch->Running(); }

 private:
  void StartPolling(const QString& address, int portNum);
  void StartSearch(int portNum);
  void StopSearch();
  void SearchProgress(int done, int total);
  void SearchFinished(const QList<TFoundController>& found);
  void ShowControllerChoice(const QList<TFoundController>& found);
  void ShowNoControllerFound();
  void ShowBadConnectionText(const QString& reason);
  void ShowStatusText();

  Ui::TTepoMainNavigation& FUi;
  QWidget* FWindow;
  TSaunaRemote& FRemote;
  TLiveView& FLiveView;
  std::shared_ptr<TSubnetSource> FSubnets;
  TLinkSearch* FSearch = nullptr;
  int FSearchPort = 0;                 // the port the search runs on
  QPointer<QMessageBox> FBadTextBox;   // the open message about a refused start, if any
  QPointer<QMessageBox> FNotFoundBox;  // the open message about a search without result
  QPointer<QDialog> FChoiceBox;        // the open choice among several controllers
};
