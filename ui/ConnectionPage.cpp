#include "ConnectionPage.h"

#include <QStringList>

#include "ControllerChoiceDialog.h"
#include "FontColor.h"
#include "LiveView.h"
#include "SaunaRemote.h"
#include "ui_TepoMainNavigation.h"

TConnectionPage::TConnectionPage(Ui::TTepoMainNavigation& ui, QWidget* window, TSaunaRemote& remote,
                                 TLiveView& liveView, std::shared_ptr<TSubnetSource> subnets,
                                 QObject* parent)
    : QObject(parent),
      FUi(ui),
      FWindow(window),
      FRemote(remote),
      FLiveView(liveView),
      FSubnets(std::move(subnets)) {
  FSearch = new TLinkSearch(this);
  connect(FSearch, &TLinkSearch::progress, this, &TConnectionPage::SearchProgress);
  connect(FSearch, &TLinkSearch::finished, this, &TConnectionPage::SearchFinished);
}

TConnectionPage::~TConnectionPage() {
  if (FSearch) FSearch->Stop();
}

bool TConnectionPage::ParsePortNumber(const QString& text, int& port) {
  bool isNumber = false;
  const int value = text.trimmed().toInt(&isNumber, 10);
  if (!isNumber || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

void TConnectionPage::ShowSettings(const TConnectionSettings& settings) {
  FUi.EditTCP_IPNum->setText(settings.address);
  FUi.EditTCP_PortNum->setText(QString::number(settings.port));
  FUi.CheckBoxIPConst->setChecked(settings.constIp);
  FUi.CheckBoxIPAuto->setChecked(settings.autoIp);
  FUi.CheckBoxConnectAuto->setChecked(settings.connectAuto);
}

TConnectionSettings TConnectionPage::Settings(const TConnectionSettings& previous) const {
  TConnectionSettings settings = previous;
  settings.address = FUi.EditTCP_IPNum->text().trimmed();
  ParsePortNumber(FUi.EditTCP_PortNum->text(), settings.port);
  settings.constIp = FUi.CheckBoxIPConst->isChecked();
  settings.autoIp = FUi.CheckBoxIPAuto->isChecked();
  settings.connectAuto = FUi.CheckBoxConnectAuto->isChecked();
  return settings;
}

void TConnectionPage::ShowServerState(bool Running) {
  FUi.EditTCP_IPNum->setEnabled(!Running);
  FUi.EditTCP_PortNum->setEnabled(!Running);
  FUi.LabSSSerwer->setText(Running ? tr("SERWER STOP") : tr("SERWER START"));
  SetFontColor(FUi.LabSSSerwer,
               Running ? QColor::fromRgba(0xFFFF0000) : QColor::fromRgba(0xFF008000));
}

void TConnectionPage::ShowCurrentState() {
  ShowServerState(FRemote.Polling() || Searching());
}

// One click either asks for a stop (polling or a search runs, or a stop is still pending) or
// starts polling with the page's address and port; the port honours a stop at the end of its
// current request. The start only begins the connect: the port's next tick waits for it without
// holding up the window.
void TConnectionPage::ConnectClick() {
  if (Searching()) {
    StopSearch();
    return;
  }
  if (FRemote.RequestStop()) {
    ShowServerState(false);
    return;
  }

  // Checked before anything changes: with a bad text polling stays off and the port keeps what
  // it had. The search needs no address.
  const bool search = FUi.CheckBoxIPAuto->isChecked();
  const QString address = FUi.EditTCP_IPNum->text().trimmed();
  int portNum = 0;
  QStringList reasons;
  if (!search && address.isEmpty()) reasons << tr("Brak adresu IP: wpisz adres serwera.");
  if (!ParsePortNumber(FUi.EditTCP_PortNum->text(), portNum))
    reasons << tr("Błędny numer portu: podaj liczbę od 1 do 65535.");
  if (!reasons.isEmpty()) {
    ShowBadConnectionText(reasons.join(QLatin1Char('\n')));
    return;
  }

  if (search) {
    StartSearch(portNum);
  } else {
    StartPolling(address, portNum);
  }
}

void TConnectionPage::StartPolling(const QString& address, int portNum) {
  FRemote.StartPolling(address, portNum);
  ShowServerState(true);
}

// The two address-choice boxes are a pair: a change of either sets the other to the opposite,
// and the address edit is enabled exactly with the fixed address.
void TConnectionPage::AddressChoiceChanged(int tag) {
  FUi.EditTCP_IPNum->setEnabled(FUi.CheckBoxIPConst->isChecked());
  if (tag == 1) FUi.CheckBoxIPAuto->setChecked(!FUi.CheckBoxIPConst->isChecked());
  if (tag == 2) FUi.CheckBoxIPConst->setChecked(!FUi.CheckBoxIPAuto->isChecked());
}

void TConnectionPage::SearchAtStart() {
  int portNum = 0;
  if (ParsePortNumber(FUi.EditTCP_PortNum->text(), portNum)) {
    StartSearch(portNum);
  } else {
    ShowBadConnectionText(tr("Błędny numer portu: podaj liczbę od 1 do 65535."));
  }
}

// ---- automatic address search ----------------------------------------------------------------
//
// The search runs on the event loop beside the port (which stays off meanwhile): the page shows
// the running look, since the start/stop button now stops the search, and the page and the
// status line show how far it is. The address that worked last, the address edit's text, is
// tried first.

void TConnectionPage::StartSearch(int portNum) {
  FSearchPort = portNum;
  ShowServerState(true);
  const QList<std::uint32_t> candidates = LinkSearch::Candidates(
      FSubnets->Subnets(), FUi.EditTCP_IPNum->text(), FSubnets->IncludesLoopback());
  FSearch->Start(candidates, static_cast<std::uint16_t>(portNum));
  SearchProgress(0, static_cast<int>(candidates.size()));
}

void TConnectionPage::StopSearch() {
  FSearch->Stop();
  ShowServerState(false);
  FUi.LabSearchState->setText(tr("Wyszukiwanie przerwane."));
  ShowStatusText();
}

void TConnectionPage::ShowStatusText() {
  FLiveView.ShowStatusText(FRemote.Port().ErrorCode());
}

void TConnectionPage::SearchProgress(int done, int total) {
  const QString text = tr("Szukam… %1/%2").arg(done).arg(total);
  FUi.LabSearchState->setText(text);
  FUi.StatusLabel->setText(text);
}

void TConnectionPage::SearchFinished(const QList<TFoundController>& found) {
  ShowStatusText();
  if (found.size() == 1) {
    const TFoundController& controller = found.first();
    FUi.LabSearchState->setText(tr("Znaleziono: %1").arg(controller.address));
    FUi.EditTCP_IPNum->setText(controller.address);
    StartPolling(controller.address, FSearchPort);
  } else if (found.size() > 1) {
    ShowServerState(false);
    FUi.LabSearchState->setText(tr("Znaleziono sterowników: %1").arg(found.size()));
    ShowControllerChoice(found);
  } else {
    ShowServerState(false);
    FUi.LabSearchState->setText(tr("Nie znaleziono sterownika."));
    ShowNoControllerFound();
  }
}

// Several controllers answered: the user picks one; the window goes on meanwhile. Without a
// choice polling stays off.
void TConnectionPage::ShowControllerChoice(const QList<TFoundController>& found) {
  if (FChoiceBox) FChoiceBox->close();
  auto* box = new TControllerChoiceDialog(found, FWindow);
  connect(box, &QDialog::accepted, this, [this, box] {
    const QString address = box->ChosenAddress();
    if (address.isEmpty() || Searching() || FRemote.Polling()) return;
    FUi.LabSearchState->setText(tr("Znaleziono: %1").arg(address));
    FUi.EditTCP_IPNum->setText(address);
    StartPolling(address, FSearchPort);
  });
  FChoiceBox = box;
  box->open();
}

// Nothing answered: polling stays off, and the message stays until the user closes it.
void TConnectionPage::ShowNoControllerFound() {
  if (!FNotFoundBox) {
    FNotFoundBox = new QMessageBox(QMessageBox::Information, FWindow->windowTitle(), QString(),
                                   QMessageBox::Ok, FWindow);
    FNotFoundBox->setObjectName(QStringLiteral("SearchNotice"));
    FNotFoundBox->setAttribute(Qt::WA_DeleteOnClose);
  }
  FNotFoundBox->setText(tr("Nie znaleziono sterownika sauny w sieci lokalnej (port %1). "
                           "Sprawdź, czy Q250 jest włączony i połączony z siecią, albo wybierz "
                           "stałe IP i wpisz adres.")
                            .arg(FSearchPort));
  FNotFoundBox->open();
}

// The reason stays on screen until the user closes the message; the window goes on meanwhile.
void TConnectionPage::ShowBadConnectionText(const QString& reason) {
  if (!FBadTextBox) {
    FBadTextBox = new QMessageBox(QMessageBox::Warning, FWindow->windowTitle(), QString(),
                                  QMessageBox::Ok, FWindow);
    FBadTextBox->setAttribute(Qt::WA_DeleteOnClose);
  }
  FBadTextBox->setText(reason);
  FBadTextBox->open();
}
