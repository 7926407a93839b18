#include "ConnectionPage.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <algorithm>

#include "CandidateAddresses.h"
#include "ControllerChoiceDialog.h"
#include "FontColor.h"
#include "LiveView.h"
#include "SaunaRemote.h"
#include "ui_MainWindow.h"

TConnectionPage::TConnectionPage(Ui::TMainWindow& ui, QWidget* window, TSaunaRemote& remote,
                                 TLiveView& liveView, std::shared_ptr<TSubnetSource> subnets,
                                 std::shared_ptr<THostResolver> resolver, QObject* parent)
    : QObject(parent),
      FUi(ui),
      FWindow(window),
      FRemote(remote),
      FLiveView(liveView),
      FSubnets(std::move(subnets)),
      FResolver(std::move(resolver)) {
  FSearch = new TLinkSearch(this);
  connect(FSearch, &TLinkSearch::progress, this, &TConnectionPage::SearchProgress);
  connect(FSearch, &TLinkSearch::finished, this, &TConnectionPage::SearchFinished);
  connect(FUi.EditTCP_IPNum, &QLineEdit::returnPressed, this, &TConnectionPage::EnterPressed);
  connect(FUi.EditTCP_PortNum, &QLineEdit::returnPressed, this, &TConnectionPage::EnterPressed);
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
  FChosenIp = settings.chosenIp;
}

TConnectionSettings TConnectionPage::Settings(const TConnectionSettings& previous) const {
  TConnectionSettings settings = previous;
  settings.address = TServerAddress::Parse(FUi.EditTCP_IPNum->text()).Text();
  if (!ParsePortNumber(FUi.EditTCP_PortNum->text(), settings.port)) {
    const int used = FRemote.Port().TcpPort();
    if (used >= 1 && used <= 65535) settings.port = used;
  }
  settings.constIp = FUi.CheckBoxIPConst->isChecked();
  settings.autoIp = FUi.CheckBoxIPAuto->isChecked();
  settings.connectAuto = FUi.CheckBoxConnectAuto->isChecked();
  settings.chosenIp = FChosenIp;
  return settings;
}

void TConnectionPage::ShowServerState(bool Running) {
  FUi.EditTCP_IPNum->setEnabled(!Running);
  FUi.EditTCP_PortNum->setEnabled(!Running);
  FUi.LabSSSerwer->setText(Running ? tr("SERWER STOP") : tr("SERWER START"));
  // Red and green light enough to read on the button's dark face.
  SetFontColor(FUi.LabSSSerwer,
               Running ? QColor::fromRgba(0xFFFF4040) : QColor::fromRgba(0xFF00A000));
}

void TConnectionPage::ShowCurrentState() {
  ShowServerState(FRemote.Polling() || Searching() || LookingUp());
}

// One click either asks for a stop (polling, a search or a name lookup runs, or a stop is still
// pending) or starts polling with the page's address and port; the port honours a stop at the
// end of its current request. The start only begins the connect (or the lookup): the port's
// next tick waits for it without holding up the window.
void TConnectionPage::ConnectClick() {
  if (Searching()) {
    StopSearch();
    return;
  }
  if (LookingUp()) {
    StopLookup();
    return;
  }
  if (FRemote.RequestStop()) {
    ShowServerState(false);
    return;
  }

  StartWithPage(false);
}

// The edits can be typed in only in the stopped look, where the button starts; Enter never stops.
void TConnectionPage::EnterPressed() {
  if (FRemote.Polling() || Searching() || LookingUp()) return;
  ConnectClick();
}

// The texts are checked before anything changes: with a bad text polling stays off and the port
// keeps what it had. The search needs no address. A dotted address is shown as it is polled,
// without leading zeros.
void TConnectionPage::StartWithPage(bool fromFirstTick) {
  const bool search = FUi.CheckBoxIPAuto->isChecked();
  TServerAddress address;
  int portNum = 0;
  if (!CheckTexts(search, address, portNum)) return;
  if (search) {
    StartSearch(portNum);
  } else if (address.Status() == TServerAddress::ADDRESS_NAME) {
    StartLookup(address.Text(), portNum);
  } else {
    FUi.EditTCP_IPNum->setText(address.Text());
    if (fromFirstTick) {
      FRemote.Configure(address.Text(), portNum, true);
    } else {
      StartPolling(address.Text(), portNum);
    }
  }
}

bool TConnectionPage::CheckTexts(bool search, TServerAddress& address, int& portNum) {
  address = TServerAddress::Parse(FUi.EditTCP_IPNum->text());
  QStringList reasons;
  if (!search && address.Status() == TServerAddress::ADDRESS_EMPTY)
    reasons << tr("Brak adresu IP: wpisz adres serwera.");
  if (!search && address.Status() == TServerAddress::ADDRESS_INVALID)
    reasons << tr(
        "Błędny adres IP: podaj cztery liczby od 0 do 255 rozdzielone kropkami "
        "(np. 192.168.0.222) albo nazwę komputera.");
  if (!ParsePortNumber(FUi.EditTCP_PortNum->text(), portNum))
    reasons << tr("Błędny numer portu: podaj liczbę od 1 do 65535.");
  if (reasons.isEmpty()) return true;
  ShowBadConnectionText(reasons.join(QLatin1Char('\n')));
  return false;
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

void TConnectionPage::StartAtProgramStart() {
  StartWithPage(true);
}

// ---- host name lookup ------------------------------------------------------------------------
//
// The name is looked up once per start, in the background; the port is given the IPv4 address
// it resolves to, so its reconnects never look it up again. The page shows the running look
// meanwhile: the start/stop button drops the lookup.

void TConnectionPage::StartLookup(const QString& name, int portNum) {
  FLookingUp = true;
  const int lookup = ++FLookup;
  FSearchPort = portNum;
  ShowServerState(true);
  FUi.LabSearchState->setText(tr("Sprawdzam nazwę %1…").arg(name));
  const QPointer<TConnectionPage> self(this);
  FResolver->Lookup(name, [self, lookup, name](const QList<QHostAddress>& addresses) {
    if (self && self->FLookingUp && self->FLookup == lookup) self->LookupDone(name, addresses);
  });
}

void TConnectionPage::LookupDone(const QString& name, const QList<QHostAddress>& addresses) {
  FLookingUp = false;
  const std::optional<std::uint32_t> ipv4 = TServerAddress::FirstIPv4(addresses);
  if (!ipv4) {
    ShowServerState(false);
    FUi.LabSearchState->setText(tr("Nie znaleziono nazwy %1.").arg(name));
    ShowBadConnectionText(tr("Nie znaleziono adresu IPv4 komputera o nazwie %1: sprawdź nazwę "
                             "albo wpisz adres IP.")
                              .arg(name));
    return;
  }
  const QString address = TServerAddress::DottedText(*ipv4);
  FUi.LabSearchState->setText(tr("%1: adres %2").arg(name, address));
  StartPolling(address, FSearchPort);
}

void TConnectionPage::StopLookup() {
  FLookingUp = false;
  ShowServerState(false);
  FUi.LabSearchState->setText(tr("Sprawdzanie nazwy przerwane."));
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

// Several controllers: the one the user chose before is polled as long as it answers; else the
// user is asked.
void TConnectionPage::SearchFinished(const QList<TFoundController>& found) {
  ShowStatusText();
  const bool chosenAnswers = !FChosenIp.isEmpty() && std::any_of(found.begin(), found.end(),
                                                                 [this](const TFoundController& c) {
                                                                   return c.address == FChosenIp;
                                                                 });
  if (found.size() == 1) {
    PollFound(found.first().address);
  } else if (chosenAnswers) {
    PollFound(FChosenIp);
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

void TConnectionPage::PollFound(const QString& address) {
  FUi.LabSearchState->setText(tr("Znaleziono: %1").arg(address));
  FUi.EditTCP_IPNum->setText(address);
  StartPolling(address, FSearchPort);
}

// Several controllers answered: the user picks one, which is remembered; the window goes on
// meanwhile. Without a choice polling stays off.
void TConnectionPage::ShowControllerChoice(const QList<TFoundController>& found) {
  if (FChoiceBox) FChoiceBox->close();
  auto* box = new TControllerChoiceDialog(found, FWindow);
  connect(box, &QDialog::accepted, this, [this, box] {
    const QString address = box->ChosenAddress();
    if (address.isEmpty() || Searching() || LookingUp() || FRemote.Polling()) return;
    FChosenIp = address;
    PollFound(address);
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
