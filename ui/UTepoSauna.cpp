#include "UTepoSauna.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ConfigLocation.h"
#include "TepoVersion.h"

namespace Tepo {
TTepoMainNavigation* TepoMainNavigation = nullptr;
TDisplay* Display = nullptr;
TNimbarPort* NimbarPort = nullptr;
TProgConfig* ProgConfig = nullptr;
}  // namespace Tepo

using Tepo::NimbarPort;
using Tepo::ProgConfig;
using Tepo::TepoMainNavigation;

// The compiled-in resources live in this static library: name them so the linker keeps them.
static void InitResources() {
  Q_INIT_RESOURCE(TepoSauna);
}

namespace {

int TagOf(const QObject* object) {
  return object ? object->property("Tag").toInt() : 0;
}

void AddEffect(QWidget* widget, const char* name, const QColor& color, qreal distance,
               qreal softness, qreal opacity) {
  auto* effect = new TShadowEffect(widget);
  effect->setObjectName(QLatin1String(name));
  effect->SetShadow(color, distance, 45, softness, opacity);
  widget->setGraphicsEffect(effect);
}

// Colours of the live view.
const QColor kGreenYellow = QColor::fromRgba(0xFFADFF2F);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
const QColor kGreen = QColor::fromRgba(0xFF008000);
const QColor kDimGrey = QColor::fromRgba(0xFF696969);
const QColor kDarkGreen = QColor::fromRgba(0xFF006400);
const QColor kOrange = QColor::fromRgba(0xFFFFA500);
const QColor kTransparent = QColor::fromRgba(0x00000000);

QString TwoDigits(int v) {
  return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

// A port number as the user typed it: a whole decimal number from 1 to 65535, blanks around it
// allowed.
bool ParsePortNumber(const QString& text, int& port) {
  bool isNumber = false;
  const int value = text.trimmed().toInt(&isNumber, 10);
  if (!isNumber || value < 1 || value > 65535) return false;
  port = value;
  return true;
}

}  // namespace

void TDisplay::Disp7Seg(int Val) {
  FVal7Seg = Val;
  const int d1 = Val / 1000;
  const int d2 = (Val % 1000) / 100;
  const int d3 = (Val % 100) / 10;
  TTepoMainNavigation* w = TepoMainNavigation;
  w->LEDDisp1->setImageIndex(d1 > 0 ? d1 : SEG7_EMPTY);
  w->LEDDisp2->setImageIndex(d2);
  w->LEDDisp3->setImageIndex(d3);
  const int setTemp = NimbarPort->Sauna->ReadTableREG(SaunaMap::REG_SET_TEMP);
  w->LabelTempSet->setText(QString::number(setTemp / 10) + QStringLiteral("\u00B0") +
                           QStringLiteral("C"));
}

TTepoMainNavigation::TTepoMainNavigation(QWidget* parent, TTepoEnvironment environment)
    : QWidget(parent), FEnvironment(std::move(environment)) {
  InitResources();
  TepoMainNavigation = this;
  setupUi(this);
  // The caption and the logo page's label name the version of this build.
  setWindowTitle(tr("Tepo Sauna %1.%2").arg(TEPO_VERSION_MAJOR).arg(TEPO_VERSION_MINOR));
  Label10->setText(tr("TepoSauna Ver.: %1.%2")
                       .arg(TEPO_VERSION_MAJOR)
                       .arg(TEPO_VERSION_MINOR, 2, 10, QLatin1Char('0')));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  ApplyFontColors(this);
  ApplyStyleBook();
  // The transfer indicators change colour on nearly every report: they repaint only themselves.
  PaintOpaquely(LabTx);
  PaintOpaquely(LabRx);
  CreateEffects();
  // Every page has the size of the tab area from the start, not only once it is shown.
  for (int i = 0; i < TabControl->count(); ++i)
    TabControl->widget(i)->setGeometry(TabControl->contentsRect());
  FormCreate();
}

TTepoMainNavigation::~TTepoMainNavigation() {
  if (FSearch) FSearch->Stop();
  // The connection page as it is now, not as the port has it: an address typed but never
  // started is kept too. A port text the start button would refuse (not a whole number from 1
  // to 65535) keeps the previous value, so the next start never polls a port nobody typed.
  ProgConfig->WriteVal(RECORD_SERVER_IP, EditTCP_IPNum->text().trimmed());
  int portNum = 0;
  if (ParsePortNumber(EditTCP_PortNum->text(), portNum))
    ProgConfig->WriteVal(RECORD_SERVER_PORT, portNum);
  ProgConfig->WriteVal(RECORD_CONST_IP, CheckBoxIPConst->isChecked());
  ProgConfig->WriteVal(RECORD_AUTO_IP, CheckBoxIPAuto->isChecked());
  ProgConfig->WriteVal(RECORD_CONNECT_AUTO, CheckBoxConnectAuto->isChecked());
  ProgConfig->SaveFile();

  // The port goes before the controls, so no report reaches a half-destroyed window.
  delete NimbarPort;
  NimbarPort = nullptr;
  delete ProgConfig;
  ProgConfig = nullptr;
  delete Tepo::Display;
  Tepo::Display = nullptr;
  if (TepoMainNavigation == this) TepoMainNavigation = nullptr;
}

// Tells the user, without stopping the program, that the settings file could not be read and
// where it is kept, since the next save writes the defaults in its place.
void TTepoMainNavigation::ShowSettingsNotice() {
  const bool preset = ProgConfig->BadFileName().isEmpty();
  const QString unread = preset ? ProgConfig->PresetFileName() : ProgConfig->FileName();
  QString text = tr("Nie udało się odczytać ustawień z pliku %1. Program używa ustawień "
                    "domyślnych.")
                     .arg(QDir::toNativeSeparators(unread));
  if (!preset) {
    text += QLatin1Char(' ') + tr("Przed zapisem ustawień stary plik zostanie zachowany jako %1.")
                                   .arg(QDir::toNativeSeparators(ProgConfig->BadFileName()));
  }
  auto* box = new QMessageBox(QMessageBox::Warning, tr("Ustawienia"), text, QMessageBox::Ok, this);
  box->setObjectName(QStringLiteral("SettingsNotice"));
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Shown once the event loop runs, over the window that is shown by then.
  QTimer::singleShot(0, box, &QWidget::show);
}

int TTepoMainNavigation::NavigationGap(qreal barWidth) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const int width = static_cast<int>(std::nearbyint(barWidth));
  return (width - 5 * 48) / 6;
}

void TTepoMainNavigation::ApplyStyleBook() {
  QFile file(QStringLiteral(":/TepoStyle.qss"));
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void TTepoMainNavigation::CreateEffects() {
  const QColor crimson(0xDC, 0x14, 0x3C);
  AddEffect(LEDDisp1, "GlowEffect1", crimson, 0, 2, 0.6);
  AddEffect(LEDDisp2, "GlowEffect2", crimson, 0, 2, 0.6);
  AddEffect(LEDDisp3, "GlowEffect3", crimson, 0, 2, 0.6);
  AddEffect(Rectangle2, "ShadowEffect1", Qt::black, 3, 0.3, 0.6);
  AddEffect(Rectangle7, "ShadowEffect2", Qt::black, 3, 0.3, 0.6);
  AddEffect(RectReady, "ShadowEffectReady", Qt::black, 3, 0.3, 0.6);
  AddEffect(Label10, "ShadowEffect3", QColor(0x87, 0xCE, 0xFA), 3, 0.5, 0.6);
  // BtWiFiConnect's own shadow (ShadowEffect4: black, distance 3, softness 0.3, opacity 0.6)
  // would lie under the whole button, its face's dark red shadow included. A widget carries one
  // graphics effect, and the button's already draws that face shadow; a black shadow on the
  // page's black fill adds nothing to the picture (black at any opacity over black stays
  // black, and the face and its shadow cover it where they are drawn), so the face's shadow
  // stands for both.
}

void TTepoMainNavigation::FormCreate() {
  TabControl->setCurrentIndex(TEPO_PAGE_MAIN);
  Tepo::Display = new TDisplay;
  NimbarPort = FEnvironment.makePort ? FEnvironment.makePort() : new TNimbarPort;
  ProgConfig = new TProgConfig;

  RegisterConnectionRecords(*ProgConfig);
  const QString file = QLatin1String(SETTINGS_FILE);
  if (FEnvironment.settingsDir.isEmpty()) {
    const QString programDir = QCoreApplication::applicationDirPath();
    ProgConfig->SetFileName(SettingsFilePath(programDir, file));
    ProgConfig->SetPresetFileName(SettingsPresetPath(programDir, file));
  } else {
    ProgConfig->SetFileName(QDir(FEnvironment.settingsDir).filePath(file));
  }
  ProgConfig->OpenFile();
  if (ProgConfig->Status() == TProgConfig::STATUS_FAILED) ShowSettingsNotice();

  QString serverIp;
  ProgConfig->ReadVal(RECORD_SERVER_IP, serverIp);
  EditTCP_IPNum->setText(serverIp);
  NimbarPort->SetServerTCPIPNum(serverIp);
  int serverPort = 0;
  ProgConfig->ReadVal(RECORD_SERVER_PORT, serverPort);
  EditTCP_PortNum->setText(QString::number(serverPort));
  NimbarPort->SetServerTCPPortNum(serverPort);
  // Each change of a box runs its change handler at once.
  bool checked = false;
  ProgConfig->ReadVal(RECORD_CONST_IP, checked);
  CheckBoxIPConst->setChecked(checked);
  ProgConfig->ReadVal(RECORD_AUTO_IP, checked);
  CheckBoxIPAuto->setChecked(checked);
  ProgConfig->ReadVal(RECORD_CONNECT_AUTO, checked);
  CheckBoxConnectAuto->setChecked(checked);
  NimbarPort->SetAutoConnect(checked);
  // With the automatic address the start searches first (at the end of this handler) and polls
  // what it finds.
  const bool searchAtStart = checked && CheckBoxIPAuto->isChecked();
  NimbarPort->SetSocketServerStart(checked && !searchAtStart);

  FSubnetSource = FEnvironment.subnetSource ? FEnvironment.subnetSource
                                            : std::make_shared<TNetworkInterfaceSource>();
  FSearch = new TLinkSearch(this);
  connect(FSearch, &TLinkSearch::progress, this, &TTepoMainNavigation::SearchProgress);
  connect(FSearch, &TLinkSearch::finished, this, &TTepoMainNavigation::SearchFinished);

  NimbarPort->OnTrans = [this](TPortStatus State) { PortTrans(State); };
  NimbarPort->OnError = [this](TPortStatus State, TPortError ECode) {
    ShowPortError(State, ECode);
  };

  // The standing polls take slots 1 to 5. The heat-up follows the polls that hold the
  // temperatures and the heater's coil.
  TNimbarSockets& sockets = *NimbarPort->Sockets;
  for (const SaunaMap::TPollBlock& poll : SaunaMap::STANDING_POLLS) {
    const auto holds = [&poll](int n) { return poll.start <= n && n < poll.start + poll.count; };
    if (poll.coils) {
      const int slot = sockets.AddReadRBBlock(NimbarPort->SlaveAddr(), poll.start, poll.count,
                                              SOCKET_MODE_MULTI);
      if (holds(SaunaMap::COIL_HEATER))
        sockets.SetOnSocketEnd(slot, [this](int n) { HeaterPollEnd(n); });
    } else {
      const int slot = sockets.AddReadRWBlock(NimbarPort->SlaveAddr(), poll.start, poll.count,
                                              SOCKET_MODE_MULTI);
      if (holds(SaunaMap::REG_TEMP) && holds(SaunaMap::REG_SET_TEMP))
        sockets.SetOnSocketEnd(slot, [this](int n) { TempPollEnd(n); });
    }
  }

  // The heat-up history, and the notifier of the ready notice.
  const QString historyFile =
      FEnvironment.dataDir.isEmpty()
          ? HeatUpHistoryFile()
          : QDir(FEnvironment.dataDir).filePath(QStringLiteral("heatups.json"));
  FHistory = std::make_unique<THeatUpHistory>(historyFile);
  FHistory->Load();
  FHeatUp.SetLearned(FHistory->Learned());
  const auto showMark = [this](const QString&) { ShowReadyMark(true); };
  if (FEnvironment.makeNotifier) {
    FNotifier.reset(FEnvironment.makeNotifier(showMark));
  } else {
    FNotifier = std::make_unique<TDesktopNotifier>(this, showMark);
  }
  RectReady->hide();

  TepoMode = TEPO_MODE_MAIN;

  // Navigation bar: equal gaps in front of the five buttons and after the last.
  const int gap = NavigationGap(ToolBarBottom->width());
  int x = 0;
  for (TPictureButton* bt :
       {BtSelTabMain, BtSelTabTemp, BtSelTabTime, BtSelTabParam, BtSelTabSettings}) {
    x += gap;
    bt->move(x, bt->y());
    x += bt->width();
  }

  // Devices start with their lamps-off pictures.
  for (TPictureButton* bt : {BtAromaSS, BtVentSS, BtLight1SS, BtLight2SS, BtHeaterSS, BtSaunaMode})
    bt->SetImages(&TImageList::BR());
  // A lamp is part of its button's face: a click on it is a click on the button.
  for (TRectangle* lamp : {LampAroma, LampVent, LampLight1, LampLight2, LampHeater})
    lamp->setAttribute(Qt::WA_TransparentForMouseEvents);

  if (searchAtStart) {
    int portNum = 0;
    if (ParsePortNumber(EditTCP_PortNum->text(), portNum)) {
      StartSearch(portNum);
    } else {
      ShowBadConnectionText(tr("Błędny numer portu: podaj liczbę od 1 do 65535."));
    }
  }
}

// ---- live view ---------------------------------------------------------------------------

void TTepoMainNavigation::PortTrans(TPortStatus State) {
  const bool stopped = State == PORT_STOP;
  // Without the link the estimate is not known; the heat-up's curve goes on after it.
  if ((stopped || !NimbarPort->TCPClient->IsConnected()) && FHeatUp.LinkLost()) {
    FTempRead = false;
    ShowHeatUp();
  }
  SetFontColor(LabQ250Stat, stopped ? kRed : kGreenYellow);
  RectConnStatus->setFillColor(stopped                                ? kDimGrey
                               : NimbarPort->TCPClient->IsConnected() ? kGreenYellow
                                                                      : kRed);
  ShowPortError(NimbarPort->Status(), NimbarPort->ErrorCode());

  // Transfer indicators: what the cycle is doing, then the marks of the current error. The
  // colours are worked out first and set once, so a report that ends where the last one did
  // repaints nothing.
  QColor tx = FontColor(LabTx);
  QColor rx = FontColor(LabRx);
  if (State == PORT_TRANS) {
    tx = kGreenYellow;
    rx = kDarkGreen;
  } else if (State == PORT_REC) {
    rx = kGreenYellow;
    tx = kDarkGreen;
  }
  const TPortError error = NimbarPort->ErrorCode();
  if (error == ERR_TRANS) tx = kRed;
  if (error == ERR_REC) rx = kRed;
  if (error == ERR_NOT_CONNECTED) {
    tx = kOrange;
    rx = kOrange;
  }
  if (State == PORT_STOP || State == PORT_IDLE || State == PORT_COMPLETE) {
    tx = kDimGrey;
    rx = kDimGrey;
  }
  SetFontColor(LabTx, tx);
  SetFontColor(LabRx, rx);

  const TSaunaKR& sauna = *NimbarPort->Sauna;
  Tepo::Display->Disp7Seg(sauna.ReadTableREG(SaunaMap::REG_TEMP));
  const int workTimer = sauna.ReadTableREG(SaunaMap::REG_WORK_TIMER);
  const int workTime = sauna.ReadTableREG(SaunaMap::REG_SET_WORK_TIME);
  LabWorkTimer->setText(TimeValToStr(workTimer));
  LabSetWorkTime->setText(TimeValToStr(workTime));
  PieWorkTimer->setEndAngle(workTime != 0 ? static_cast<qreal>(workTimer * 360 / workTime) : 0.0);

  ShowLamp(LampHeater, BtHeaterSS, sauna.ReadTableBIT(SaunaMap::COIL_HEATER));
  ShowLamp(LampLight1, BtLight1SS, sauna.ReadTableBIT(SaunaMap::COIL_LIGHT1));
  ShowLamp(LampLight2, BtLight2SS, sauna.ReadTableBIT(SaunaMap::COIL_LIGHT2));
  ShowLamp(LampVent, BtVentSS, sauna.ReadTableBIT(SaunaMap::COIL_VENT));
  ShowLamp(LampAroma, BtAromaSS, sauna.ReadTableBIT(SaunaMap::COIL_AROMA));

  BtLight2SS->setEnabled(sauna.ReadTableREG(SaunaMap::REG_HAS_LIGHT2) != 0);
  BtAromaSS->setEnabled(sauna.ReadTableREG(SaunaMap::REG_HAS_AROMA) != 0);
  BtVentSS->setEnabled(sauna.ReadTableREG(SaunaMap::REG_HAS_VENT) != 0);
  BtSaunaMode->setEnabled(sauna.SaunaConfigType() != 0);

  const int heatingType = sauna.ReadTableREG(SaunaMap::REG_HEATING_TYPE);
  BtSaunaMode->setImageIndex(heatingType);
  BtHeaterSS->setImageIndex(heatingType);

  LabConType->setText(
      SaunaMap::ControllerTypeText(sauna.ReadTableREG(SaunaMap::REG_CONTROLLER_TYPE)));
  LabConVersion->setText(SaunaMap::FirmwareVersionText(sauna.ReadTableREG(SaunaMap::REG_FIRMWARE)));
}

// ---- heat-up -----------------------------------------------------------------------------

void TTepoMainNavigation::TempPollEnd(int) {
  FTempRead = true;
}

void TTepoMainNavigation::HeaterPollEnd(int) {
  if (!FTempRead) return;
  FTempRead = false;
  const TSaunaKR& sauna = *NimbarPort->Sauna;
  const QDateTime now = FEnvironment.clock ? FEnvironment.clock() : QDateTime::currentDateTime();
  if (FHeatUp.Reading(now, sauna.ReadTableREG(SaunaMap::REG_TEMP) / 10.0,
                      sauna.ReadTableREG(SaunaMap::REG_SET_TEMP) / 10.0,
                      sauna.ReadTableBIT(SaunaMap::COIL_HEATER)))
    ShowHeatUp();
  if (FHeatUp.TakeReadyNotice()) {
    FNotifier->Notify(
        tr("Sauna gotowa"),
        tr("Sauna osiągnęła zadaną temperaturę %1°C.").arg(qRound(FHeatUp.SetTemp())));
  }
  THeatUpRecord record;
  if (FHeatUp.TakeCompleted(record)) {
    FHistory->Add(record);
    FHeatUp.SetLearned(FHistory->Learned());
  }
}

// The ready box shows when the sauna will be ready, or that it is; it is hidden while there
// is no estimate (heater off, link lost, too little known yet). The curve page follows.
void TTepoMainNavigation::ShowHeatUp() {
  const THeatEstimate estimate = FHeatUp.Estimate();
  QString text;
  if (estimate.State == THeatEstimate::HEATING) {
    const int minutes = std::max(1, static_cast<int>(std::lround(estimate.MinutesLeft)));
    // The minutes stay on one line with their unit.
    text = tr("Gotowa za ~%1 min (%2)")
               .replace(QStringLiteral(" min"), QStringLiteral("\u00A0min"))
               .arg(minutes)
               .arg(estimate.ReadyAt.toLocalTime().toString(QStringLiteral("HH:mm")));
  } else if (estimate.State == THeatEstimate::READY) {
    text = tr("Gotowa");
  }
  if (estimate.State != THeatEstimate::READY) ShowReadyMark(false);
  LabReady->setText(text);
  RectReady->setVisible(!text.isEmpty());

  QList<QPointF> measured;
  measured.reserve(FHeatUp.Curve().size());
  for (const THeatPoint& p : FHeatUp.Curve())
    measured.append(QPointF(p.Minutes, p.Temp));
  QList<QPointF> projected;
  if (estimate.State == THeatEstimate::HEATING) {
    projected.reserve(estimate.Projection.size());
    for (const THeatPoint& p : estimate.Projection)
      projected.append(QPointF(p.Minutes, p.Temp));
  }
  TempCurve->SetCurve(measured, FHeatUp.SetTemp(), projected);
}

// Where neither the desktop's notification service nor a tray takes the ready notice, the
// ready box lights up in green while the sauna is ready.
void TTepoMainNavigation::ShowReadyMark(bool on) {
  if (on == FReadyMark) return;
  FReadyMark = on;
  RectReady->setStrokeColor(on ? kGreenYellow : QColor(34, 34, 34));
  SetFontColor(LabReady, on ? kGreenYellow : QColor(30, 144, 255));
  if (on) RectReady->show();
}

// A lit lamp shows its designed gradient and its button the lamps-on pictures.
void TTepoMainNavigation::ShowLamp(TRectangle* lamp, TPictureButton* button, bool on) {
  if (on) {
    lamp->setFillKind(TRectangle::FillGradient);
  } else {
    lamp->setFillKind(TRectangle::FillSolid);
    lamp->setFillColor(kTransparent);
  }
  button->SetImages(on ? &TImageList::KR() : &TImageList::BR());
}

// The status texts are the link device's own words: they stay in English in every language and
// do not go through tr().
void TTepoMainNavigation::ShowPortError(TPortStatus, TPortError ECode) {
  if (Searching()) return;  // the status line shows the search's progress meanwhile
  switch (ECode) {
    case ERR_NONE:
      StatusLabel->setText(QStringLiteral("..."));
      break;
    case ERR_NOT_CONNECTED:
      StatusLabel->setText(QStringLiteral("TCP NOT Connected"));
      break;
    case ERR_TIMEOUT:
      StatusLabel->setText(QStringLiteral("TCP Timeout"));
      break;
    case ERR_TRANS:
      StatusLabel->setText(QStringLiteral("Tx Error"));
      break;
    case ERR_REC:
      StatusLabel->setText(QStringLiteral("Rx Error"));
      break;
    default:
      break;  // an identifier mismatch leaves the text standing
  }
}

QString TTepoMainNavigation::TimeValToStr(int Value) const {
  const QString sign = Value < 0 ? QStringLiteral("-") : QString();
  const long long magnitude = std::llabs(static_cast<long long>(Value));
  return sign + TwoDigits(static_cast<int>(magnitude / 60)) + QStringLiteral(":") +
         TwoDigits(static_cast<int>(magnitude % 60));
}

void TTepoMainNavigation::ShowPage(int index, TTepoMode mode) {
  TabControl->setCurrentIndex(index);
  TepoMode = mode;
}

void TTepoMainNavigation::BtSelTabMainClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_MAIN);
}

void TTepoMainNavigation::BtSelTabTempClick() {
  OpenEditor(TEPO_PAGE_SET_TEMP, TEPO_MODE_SET_TEMP, SaunaMap::CMD_EDIT_TEMP);
}

void TTepoMainNavigation::BtSelTabTimeClick() {
  OpenEditor(TEPO_PAGE_SET_TIME, TEPO_MODE_SET_TIME, SaunaMap::CMD_EDIT_TIME);
}

void TTepoMainNavigation::BtSelTabParamClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SET_PARAM);
}

void TTepoMainNavigation::BtSelTabSettingsClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SETTINGS);
  ShowServerState(NimbarPort->SocketServerStart() || Searching());
}

// A device button sends its Tag, the device's command code; the controller toggles the device.
// Commands wait in their slots while polling is off and go out once it runs.
void TTepoMainNavigation::BtDeviceSSClick() {
  NimbarPort->Sockets->AddWriteRW(NimbarPort->SlaveAddr(), SaunaMap::REG_COMMAND, TagOf(sender()));
}

void TTepoMainNavigation::BtSaunaModeClick() {
  NimbarPort->Sockets->AddWriteRW(NimbarPort->SlaveAddr(), SaunaMap::REG_COMMAND,
                                  SaunaMap::CMD_HEATING_TYPE);
}

void TTepoMainNavigation::BtMouseDown() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(0.5);
}

void TTepoMainNavigation::BtMouseUp() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(1.0);
}

// ---- set-point editors -------------------------------------------------------------------
//
// Opening an editor asks the controller to load its shared edit block (registers 102..108) with
// the set point, its limits and its step; when that command has been answered the block is
// read, and when the read is in the page shows it. The user changes REG 102 in the image only;
// "Zapisz" writes it back and tells the controller to store it. Every exchange is a one-shot
// slot, chained through completion events, so the window never waits for the controller.
//
// Until the block of the edit opened last has been read, the page's buttons and scroll bar are
// disabled and their handlers do nothing: REG 102 is 0 then and the limits are not known, and
// a write would set the sauna to 0.

void TTepoMainNavigation::OpenEditor(int page, TTepoMode mode, int command) {
  ShowPage(page, mode);
  FEditMode = mode;
  FEditCmdDone = false;
  SetEditReady(false);
  TNimbarSockets& sockets = *NimbarPort->Sockets;
  NimbarPort->Sauna->WriteTableREG(SaunaMap::REG_EDIT_VALUE, 0);
  FEditCmdSlot = sockets.AddWriteRW(NimbarPort->SlaveAddr(), SaunaMap::REG_COMMAND, command);
  sockets.SetOnSocketEnd(FEditCmdSlot, [this](int SocketNum) { SPCmdSocketEnd(SocketNum); });
}

void TTepoMainNavigation::SetEditReady(bool ready) {
  FEditReady = ready;
  const bool temp = EditReadyFor(TEPO_MODE_SET_TEMP);
  for (QWidget* w : {static_cast<QWidget*>(BtSetTempUp), static_cast<QWidget*>(BtSetTempDn),
                     static_cast<QWidget*>(BtSetTempWrite), static_cast<QWidget*>(ScBarSetTemp)})
    w->setEnabled(temp);
  const bool time = EditReadyFor(TEPO_MODE_SET_TIME);
  for (QWidget* w : {static_cast<QWidget*>(BtSetTimeUp), static_cast<QWidget*>(BtSetTimeDn),
                     static_cast<QWidget*>(BtSetTimeWrite), static_cast<QWidget*>(ScBarSetTime)})
    w->setEnabled(time);
}

// The start command has been answered: read the block. Which page the read refreshes is decided
// now, by the page the user is on, not by the command that was sent.
void TTepoMainNavigation::SPCmdSocketEnd(int SocketNum) {
  TNimbarSockets& sockets = *NimbarPort->Sockets;
  const int slot = sockets.AddReadRWBlock(NimbarPort->SlaveAddr(), SaunaMap::EDIT_BLOCK_START,
                                          SaunaMap::EDIT_BLOCK_COUNT, SOCKET_MODE_SINGLE);
  if (SocketNum != 0 && SocketNum == FEditCmdSlot) {
    FEditCmdSlot = 0;
    FEditCmdDone = true;
  }
  if (TepoMode == TEPO_MODE_SET_TEMP) {
    sockets.SetOnSocketEnd(slot, [this](int n) { ShowSetTemp(n); });
  } else if (TepoMode == TEPO_MODE_SET_TIME) {
    sockets.SetOnSocketEnd(slot, [this](int n) { ShowSetTime(n); });
  }
}

// A block read of the given page has completed. Until the controller has loaded the current
// set point into REG 102 the read runs once more, but only while the user stays on that page: a
// read that never matches would otherwise run for good and overwrite a later edit on the other
// page. A read completed after the current edit's command was answered holds that edit's block.
void TTepoMainNavigation::BlockReadDone(int SocketNum, TTepoMode mode, int setPointReg) {
  if (SocketNum == 0) return;
  const TSaunaKR& sauna = *NimbarPort->Sauna;
  if (sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) != sauna.ReadTableREG(setPointReg) &&
      TepoMode == mode)
    NimbarPort->Sockets->RepeatActiveSocket();
  if (FEditCmdDone && FEditMode == mode && !FEditReady) SetEditReady(true);
}

// The refreshes set the scroll bar with its signals blocked: only the user's own moves of it
// change REG 102 (a position set from here would cut 905 to 900, or replace the value just
// read with an end of the new range).
void TTepoMainNavigation::ShowSetTemp(int SocketNum) {
  BlockReadDone(SocketNum, TEPO_MODE_SET_TEMP, SaunaMap::REG_SET_TEMP);
  const TSaunaKR& sauna = *NimbarPort->Sauna;
  {
    const QSignalBlocker blocker(ScBarSetTemp);
    ScBarSetTemp->setMinimum(sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN) / 10);
    ScBarSetTemp->setMaximum(sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX) / 10);
    ScBarSetTemp->setValue(sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) / 10);
  }
  LabSetTemp->setText(QString::number(sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) / 10));
  LabSetTempMax->setText(QString::number(sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX) / 10));
  LabSetTempMin->setText(QString::number(sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN) / 10));
}

void TTepoMainNavigation::ShowSetTime(int SocketNum) {
  BlockReadDone(SocketNum, TEPO_MODE_SET_TIME, SaunaMap::REG_SET_WORK_TIME);
  const TSaunaKR& sauna = *NimbarPort->Sauna;
  {
    const QSignalBlocker blocker(ScBarSetTime);
    ScBarSetTime->setMaximum(sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX) / 10);
    ScBarSetTime->setMinimum(sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN) / 10);
    ScBarSetTime->setValue(sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE) / 10);
  }
  LabSetTime->setText(TimeValToStr(sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE)));
  LabSetTimeMax->setText(TimeValToStr(sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX)));
  LabSetTimeMin->setText(TimeValToStr(sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN)));
}

// Up (tags 1, 11) and down (tags 2, 12) by the block's step, stopping at the limits: a value
// past them would be refused by the controller.
void TTepoMainNavigation::BtTempSPUpDnClick() {
  if (!EditReadyFor(TepoMode)) return;
  TSaunaKR& sauna = *NimbarPort->Sauna;
  const int value = sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE);
  const int min = sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN);
  const int max = sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX);
  const int step = sauna.ReadTableREG(SaunaMap::REG_EDIT_STEP);
  const int tag = TagOf(sender());
  if ((tag == 1 || tag == 11) && value < max)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::min(value + step, max));
  if ((tag == 2 || tag == 12) && value > min)
    sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(value - step, min));
  if (TepoMode == TEPO_MODE_SET_TEMP) ShowSetTemp(0);
  if (TepoMode == TEPO_MODE_SET_TIME) ShowSetTime(0);
}

// The scroll bar moves in units of 10 of REG 102 (its positions are whole numbers); a lowest
// position below REG 103, when that is not a multiple of 10, gives REG 103.
static void SetEditValueFromBar(const QScrollBar* bar) {
  TSaunaKR& sauna = *NimbarPort->Sauna;
  const int min = sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN);
  const int max = sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX);
  sauna.WriteTableREG(SaunaMap::REG_EDIT_VALUE, std::max(std::min(bar->value() * 10, max), min));
}

void TTepoMainNavigation::ScBarSetTempChange() {
  if (!EditReadyFor(TEPO_MODE_SET_TEMP)) return;
  SetEditValueFromBar(ScBarSetTemp);
  ShowSetTemp(0);
}

void TTepoMainNavigation::ScBarSetTimeChange() {
  if (!EditReadyFor(TEPO_MODE_SET_TIME)) return;
  SetEditValueFromBar(ScBarSetTime);
  ShowSetTime(0);
}

// The value goes to the controller's REG 102, then the store command of the page. Both are
// queued at once; nothing waits for them and the page is not refreshed: the new set point
// comes back through the standing polls. Only a value of this edit's block, within its limits,
// is ever written.
void TTepoMainNavigation::BtSetTempWriteClick() {
  if (!EditReadyFor(TepoMode)) return;
  const TSaunaKR& sauna = *NimbarPort->Sauna;
  const int value = sauna.ReadTableREG(SaunaMap::REG_EDIT_VALUE);
  if (value < sauna.ReadTableREG(SaunaMap::REG_EDIT_MIN) ||
      value > sauna.ReadTableREG(SaunaMap::REG_EDIT_MAX))
    return;
  TNimbarSockets& sockets = *NimbarPort->Sockets;
  sockets.AddWriteRW(NimbarPort->SlaveAddr(), SaunaMap::REG_EDIT_VALUE, value);
  sockets.AddWriteRW(
      NimbarPort->SlaveAddr(), SaunaMap::REG_COMMAND,
      TepoMode == TEPO_MODE_SET_TEMP ? SaunaMap::CMD_STORE_TEMP : SaunaMap::CMD_STORE_TIME);
}

// ---- connection page ---------------------------------------------------------------------

void TTepoMainNavigation::ShowServerState(bool Running) {
  EditTCP_IPNum->setEnabled(!Running);
  EditTCP_PortNum->setEnabled(!Running);
  LabSSSerwer->setText(Running ? tr("SERWER STOP") : tr("SERWER START"));
  SetFontColor(LabSSSerwer, Running ? kRed : kGreen);
}

// One click either asks for a stop (polling or a search runs, or a stop is still pending) or
// starts polling with the page's address and port; the port honours a stop at the end of its
// current request. The start only begins the connect: the port's next tick waits for it without
// holding up the window. With the automatic address the start searches the local network first
// and polls what it finds.
void TTepoMainNavigation::BtWiFiConnectClick() {
  if (Searching()) {
    StopSearch();
    return;
  }
  TNimbarPort& port = *NimbarPort;
  if (port.TCPClient->IsConnected()) port.TCPClient->Disconnect();
  if (port.SocketServerStart()) {
    port.SetSocketServerStop(true);
    ShowServerState(false);
  }
  if (port.SocketServerStart()) return;

  // Checked before anything changes: with a bad text polling stays off and the port keeps
  // what it had. The search needs no address.
  const bool search = CheckBoxIPAuto->isChecked();
  const QString address = EditTCP_IPNum->text().trimmed();
  int portNum = 0;
  QStringList reasons;
  if (!search && address.isEmpty()) reasons << tr("Brak adresu IP: wpisz adres serwera.");
  if (!ParsePortNumber(EditTCP_PortNum->text(), portNum))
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

void TTepoMainNavigation::StartPolling(const QString& address, int portNum) {
  TNimbarPort& port = *NimbarPort;
  port.SetTransID(0);
  port.SetRecID(0);
  port.SetSocketServerStart(true);
  ShowServerState(true);
  port.SetServerTCPPortNum(portNum);
  port.SetServerTCPIPNum(address);
  port.TCPConnect();
}

// ---- automatic address search ----------------------------------------------------------------
//
// The search runs on the event loop beside the port (which stays off meanwhile): the page shows
// the running look, since the start/stop button now stops the search, and the page and the
// status line show how far it is. The address that worked last, the address edit's text, is
// tried first.

void TTepoMainNavigation::StartSearch(int portNum) {
  FSearchPort = portNum;
  ShowServerState(true);
  const QList<std::uint32_t> candidates = LinkSearch::Candidates(
      FSubnetSource->Subnets(), EditTCP_IPNum->text(), FSubnetSource->IncludesLoopback());
  FSearch->Start(candidates, static_cast<std::uint16_t>(portNum));
  SearchProgress(0, static_cast<int>(candidates.size()));
}

void TTepoMainNavigation::StopSearch() {
  FSearch->Stop();
  ShowServerState(false);
  LabSearchState->setText(tr("Wyszukiwanie przerwane."));
  ShowPortError(NimbarPort->Status(), NimbarPort->ErrorCode());
}

void TTepoMainNavigation::SearchProgress(int done, int total) {
  const QString text = tr("Szukam… %1/%2").arg(done).arg(total);
  LabSearchState->setText(text);
  StatusLabel->setText(text);
}

void TTepoMainNavigation::SearchFinished(const QList<TFoundController>& found) {
  ShowPortError(NimbarPort->Status(), NimbarPort->ErrorCode());
  if (found.size() == 1) {
    const TFoundController& controller = found.first();
    LabSearchState->setText(tr("Znaleziono: %1").arg(controller.address));
    EditTCP_IPNum->setText(controller.address);
    StartPolling(controller.address, FSearchPort);
  } else if (found.size() > 1) {
    ShowServerState(false);
    LabSearchState->setText(tr("Znaleziono sterowników: %1").arg(found.size()));
    ShowControllerChoice(found);
  } else {
    ShowServerState(false);
    LabSearchState->setText(tr("Nie znaleziono sterownika."));
    ShowNoControllerFound();
  }
}

// Several controllers answered: the user picks one (address, controller type, firmware); the
// window goes on meanwhile. Without a choice polling stays off.
void TTepoMainNavigation::ShowControllerChoice(const QList<TFoundController>& found) {
  if (FChoiceBox) FChoiceBox->close();
  auto* box = new QDialog(this);
  box->setObjectName(QStringLiteral("ControllerChoice"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(windowTitle());
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(new QLabel(tr("Znaleziono kilka sterowników. Wybierz ten, z którym program "
                                  "ma się połączyć:"),
                               box));
  auto* list = new QTreeWidget(box);
  list->setObjectName(QStringLiteral("ControllerList"));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({tr("Adres IP"), tr("Typ sterownika"), tr("Wersja")});
  for (const TFoundController& controller : found) {
    list->addTopLevelItem(new QTreeWidgetItem(
        QStringList{controller.address, SaunaMap::ControllerTypeText(controller.type),
                    SaunaMap::FirmwareVersionText(controller.firmware)}));
  }
  list->setCurrentItem(list->topLevelItem(0));
  for (int column = 0; column < list->columnCount(); ++column)
    list->resizeColumnToContents(column);
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(box);
  buttons->addButton(tr("Połącz"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
  connect(list, &QTreeWidget::itemDoubleClicked, box, &QDialog::accept);
  connect(box, &QDialog::accepted, this, [this, list] {
    const QTreeWidgetItem* item = list->currentItem();
    if (!item || Searching() || NimbarPort->SocketServerStart()) return;
    const QString address = item->text(0);
    LabSearchState->setText(tr("Znaleziono: %1").arg(address));
    EditTCP_IPNum->setText(address);
    StartPolling(address, FSearchPort);
  });
  FChoiceBox = box;
  box->open();
}

// Nothing answered: polling stays off, and the message stays until the user closes it.
void TTepoMainNavigation::ShowNoControllerFound() {
  if (!FNotFoundBox) {
    FNotFoundBox =
        new QMessageBox(QMessageBox::Information, windowTitle(), QString(), QMessageBox::Ok, this);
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
void TTepoMainNavigation::ShowBadConnectionText(const QString& reason) {
  if (!FBadTextBox) {
    FBadTextBox =
        new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
    FBadTextBox->setAttribute(Qt::WA_DeleteOnClose);
  }
  FBadTextBox->setText(reason);
  FBadTextBox->open();
}

// The two address-choice boxes are a pair: a change of either sets the other to the opposite,
// and the address edit is enabled exactly with the fixed address.
void TTepoMainNavigation::CheckBoxIPConfigChange() {
  EditTCP_IPNum->setEnabled(CheckBoxIPConst->isChecked());
  const int tag = TagOf(sender());
  if (tag == 1) CheckBoxIPAuto->setChecked(!CheckBoxIPConst->isChecked());
  if (tag == 2) CheckBoxIPConst->setChecked(!CheckBoxIPAuto->isChecked());
}
