#include "ConnectionPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "ControllerChoiceDialog.h"
#include "FontColor.h"
#include "LiveView.h"
#include "SaunaRemote.h"
#include "ServerAddress.h"

TConnectionPage::TConnectionPage(const TControls& ui, QWidget* window, TSaunaRemote& remote,
                                 TConnectFlow& flow, TLiveView& liveView, QObject* parent)
    : QObject(parent), FUi(ui), FWindow(window), FRemote(remote), FFlow(flow), FLiveView(liveView) {
  connect(&FFlow, &TConnectFlow::reported, this, &TConnectionPage::OnReport);
  connect(&FFlow, &TConnectFlow::searchProgress, this, &TConnectionPage::SearchProgress);
  connect(FUi.EditTCP_IPNum, &QLineEdit::returnPressed, this, &TConnectionPage::EnterPressed);
  connect(FUi.EditTCP_PortNum, &QLineEdit::returnPressed, this, &TConnectionPage::EnterPressed);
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
  FFlow.SetChosen(settings.chosenIp);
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
  settings.chosenIp = FFlow.Chosen();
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
  ShowServerState(FFlow.Running());
}

// One click either stops what runs (polling, a search, a name lookup, or a start waiting for
// the stop before it) or starts with the page's address and port; the port honours a stop at
// the end of its current request, and a start clicked meanwhile waits for it. The start only
// begins the connect (or the lookup): the port's next tick waits for it without holding up the
// window.
void TConnectionPage::ConnectClick() {
  if (!FFlow.Stop()) StartWithPage(false);
}

// The edits can be typed in only in the stopped look, where the button starts; Enter never stops.
void TConnectionPage::EnterPressed() {
  if (FFlow.Running()) return;
  ConnectClick();
}

// The texts are checked before anything changes: with a bad text polling stays off and the port
// keeps what it had. The search needs no address. A port text that is no number is refused as
// port 0.
void TConnectionPage::StartWithPage(bool fromFirstTick) {
  int portNum = 0;  // a text that is no port number stays 0, which the flow refuses
  ParsePortNumber(FUi.EditTCP_PortNum->text(), portNum);
  const TConnectProblems problems =
      FFlow.Start(FUi.EditTCP_IPNum->text(), portNum, FUi.CheckBoxIPAuto->isChecked(),
                  fromFirstTick ? TConnectFlow::POLL_AT_FIRST_TICK : TConnectFlow::POLL_NOW);
  if (problems != PROBLEM_NONE) ShowBadTexts(problems);
}

void TConnectionPage::ShowBadTexts(TConnectProblems problems) {
  QStringList reasons;
  if (problems & PROBLEM_NO_ADDRESS) reasons << tr("Brak adresu IP: wpisz adres serwera.");
  if (problems & PROBLEM_BAD_ADDRESS)
    reasons << tr(
        "Błędny adres IP: podaj cztery liczby od 0 do 255 rozdzielone kropkami "
        "(np. 192.168.0.222) albo nazwę komputera.");
  if (problems & PROBLEM_BAD_PORT) reasons << tr("Błędny numer portu: podaj liczbę od 1 do 65535.");
  ShowBadConnectionText(reasons.join(QLatin1Char('\n')));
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

// The flow's steps as the page shows them. The page shows the running look while a name is
// looked up or a search runs: the start/stop button drops them. The address edit shows the
// address polled, but a name typed there stays. While the search runs, the page and the status
// line show how far it is.
void TConnectionPage::OnReport(TConnectReport what, const QString& detail) {
  switch (what) {
    case CONNECT_REFUSED:  // told by StartWithPage
      break;
    case CONNECT_WAITING_FOR_STOP:
      ShowServerState(true);
      break;
    case CONNECT_START_DROPPED:
    case CONNECT_STOPPING:
      ShowServerState(false);
      break;
    case CONNECT_POLLING:
      if (FFlow.Name().isEmpty()) FUi.EditTCP_IPNum->setText(detail);
      ShowServerState(true);
      break;
    case CONNECT_POLLING_AT_FIRST_TICK:
      FUi.EditTCP_IPNum->setText(detail);
      break;
    case CONNECT_LOOKING_UP:
      ShowServerState(true);
      FUi.LabSearchState->setText(tr("Sprawdzam nazwę %1…").arg(detail));
      break;
    case CONNECT_NAME_FOUND:
      FUi.LabSearchState->setText(tr("%1: adres %2").arg(FFlow.Name(), detail));
      break;
    case CONNECT_NAME_NOT_FOUND:
      ShowServerState(false);
      FUi.LabSearchState->setText(tr("Nie znaleziono nazwy %1.").arg(detail));
      ShowBadConnectionText(tr("Nie znaleziono adresu IPv4 komputera o nazwie %1: sprawdź nazwę "
                               "albo wpisz adres IP.")
                                .arg(detail));
      break;
    case CONNECT_LOOKUP_STOPPED:
      ShowServerState(false);
      FUi.LabSearchState->setText(tr("Sprawdzanie nazwy przerwane."));
      break;
    case CONNECT_SEARCHING:
      ShowServerState(true);
      break;
    case CONNECT_FOUND:
      ShowStatusText();
      FUi.LabSearchState->setText(tr("Znaleziono: %1").arg(detail));
      break;
    case CONNECT_NOT_FOUND:
      ShowStatusText();
      ShowServerState(false);
      FUi.LabSearchState->setText(tr("Nie znaleziono sterownika."));
      ShowNoControllerFound();
      break;
    case CONNECT_CHOICE_NEEDED:
      ShowStatusText();
      ShowServerState(false);
      FUi.LabSearchState->setText(tr("Znaleziono sterowników: %1").arg(FFlow.Found().size()));
      ShowControllerChoice(FFlow.Found());
      break;
    case CONNECT_CHOSEN:
      FUi.LabSearchState->setText(tr("Znaleziono: %1").arg(detail));
      break;
    case CONNECT_SEARCH_STOPPED:
      ShowServerState(false);
      FUi.LabSearchState->setText(tr("Wyszukiwanie przerwane."));
      ShowStatusText();
      break;
  }
}

void TConnectionPage::ShowStatusText() {
  FLiveView.ShowStatusText(FRemote.Port().ErrorCode());
}

void TConnectionPage::SearchProgress(int done, int total) {
  const QString text = tr("Szukam… %1/%2").arg(done).arg(total);
  FUi.LabSearchState->setText(text);
  FUi.StatusLabel->setText(text);
}

// Several controllers answered: the user picks one, which the flow polls and remembers; the
// window goes on meanwhile. Without a choice polling stays off.
void TConnectionPage::ShowControllerChoice(const QList<TFoundController>& found) {
  if (FChoiceBox) {
    FChoiceBox->disconnect(this);
    FChoiceBox->close();
  }
  auto* box = new TControllerChoiceDialog(found, FWindow);
  connect(box, &QDialog::accepted, this,
          [this, box] { FFlow.ChooseController(box->ChosenAddress()); });
  connect(box, &QDialog::rejected, this, [this] { FFlow.CancelChoice(); });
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
                            .arg(FFlow.TcpPort()));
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
