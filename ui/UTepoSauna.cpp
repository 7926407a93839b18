#include "UTepoSauna.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdlib>

#include "ConfigLocation.h"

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
const QColor kDimGrey = QColor::fromRgba(0xFF696969);
const QColor kDarkGreen = QColor::fromRgba(0xFF006400);
const QColor kOrange = QColor::fromRgba(0xFFFFA500);
const QColor kTransparent = QColor::fromRgba(0x00000000);

QString TwoDigits(int v) {
  return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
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
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  ApplyFontColors(this);
  ApplyStyleBook();
  CreateEffects();
  // Every page has the size of the tab area from the start, not only once it is shown.
  for (int i = 0; i < TabControl->count(); ++i)
    TabControl->widget(i)->setGeometry(TabControl->contentsRect());
  FormCreate();
}

TTepoMainNavigation::~TTepoMainNavigation() {
  // The connection page as it is now, not as the port has it: an address typed but never
  // started is kept too. A port text that is not a whole number keeps the previous value.
  ProgConfig->WriteVal(RECORD_SERVER_IP, EditTCP_IPNum->text());
  bool isNumber = false;
  const int portNum = EditTCP_PortNum->text().toInt(&isNumber);
  if (isNumber) ProgConfig->WriteVal(RECORD_SERVER_PORT, portNum);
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
  AddEffect(Label10, "ShadowEffect3", QColor(0x87, 0xCE, 0xFA), 3, 0.5, 0.6);
}

void TTepoMainNavigation::FormCreate() {
  TabControl->setCurrentIndex(TEPO_PAGE_MAIN);
  Tepo::Display = new TDisplay;
  NimbarPort = FEnvironment.makePort ? FEnvironment.makePort() : new TNimbarPort;
  ProgConfig = new TProgConfig;

  ProgConfig->SetConfigName(QLatin1String(CONFIG_NAME));
  ProgConfig->AddRecord(QStringLiteral("ServerTCP-IP"), QStringLiteral("192.168.0.222"));
  ProgConfig->AddRecord(QStringLiteral("ServerTCP-Port"), 502);
  ProgConfig->AddRecord(QStringLiteral("ServerTCP-ConstIP"), true);
  ProgConfig->AddRecord(QStringLiteral("ServerTCP-AutoIP"), false);
  ProgConfig->AddRecord(QStringLiteral("ServerTCP-ConnectAuto"), true);
  const QString file = QLatin1String(SETTINGS_FILE);
  ProgConfig->SetFileName(FEnvironment.settingsDir.isEmpty()
                              ? SettingsFilePath(QCoreApplication::applicationDirPath(), file)
                              : QDir(FEnvironment.settingsDir).filePath(file));
  ProgConfig->OpenFile();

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
  NimbarPort->SetSocketServerStart(checked);

  NimbarPort->OnTrans = [this](TPortStatus State) { PortTrans(State); };
  NimbarPort->OnError = [this](TPortStatus State, TPortError ECode) {
    ShowPortError(State, ECode);
  };

  // The standing polls take slots 1 to 5.
  for (const SaunaMap::TPollBlock& poll : SaunaMap::STANDING_POLLS) {
    if (poll.coils) {
      NimbarPort->Sockets->AddReadRBBlock(NimbarPort->SlaveAddr(), poll.start, poll.count,
                                          SOCKET_MODE_MULTI);
    } else {
      NimbarPort->Sockets->AddReadRWBlock(NimbarPort->SlaveAddr(), poll.start, poll.count,
                                          SOCKET_MODE_MULTI);
    }
  }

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
}

// ---- live view ---------------------------------------------------------------------------

void TTepoMainNavigation::PortTrans(TPortStatus State) {
  const bool stopped = State == PORT_STOP;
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

void TTepoMainNavigation::ShowPortError(TPortStatus, TPortError ECode) {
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
  ShowPage(TEPO_PAGE_SET_TEMP, TEPO_MODE_SET_TEMP);
}

void TTepoMainNavigation::BtSelTabTimeClick() {
  ShowPage(TEPO_PAGE_SET_TIME, TEPO_MODE_SET_TIME);
}

void TTepoMainNavigation::BtSelTabParamClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SET_PARAM);
}

void TTepoMainNavigation::BtSelTabSettingsClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SETTINGS);
}

void TTepoMainNavigation::BtDeviceSSClick() {}

void TTepoMainNavigation::BtSaunaModeClick() {}

void TTepoMainNavigation::BtMouseDown() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(0.5);
}

void TTepoMainNavigation::BtMouseUp() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(1.0);
}

void TTepoMainNavigation::BtTempSPUpDnClick() {}

void TTepoMainNavigation::BtSetTempWriteClick() {}

void TTepoMainNavigation::ScBarSetTempChange() {}

void TTepoMainNavigation::ScBarSetTimeChange() {}

void TTepoMainNavigation::BtWiFiConnectClick() {}

// The two address-choice boxes are a pair: a change of either sets the other to the opposite,
// and the address edit is enabled exactly with the fixed address.
void TTepoMainNavigation::CheckBoxIPConfigChange() {
  EditTCP_IPNum->setEnabled(CheckBoxIPConst->isChecked());
  const int tag = TagOf(sender());
  if (tag == 1) CheckBoxIPAuto->setChecked(!CheckBoxIPConst->isChecked());
  if (tag == 2) CheckBoxIPConst->setChecked(!CheckBoxIPAuto->isChecked());
}
