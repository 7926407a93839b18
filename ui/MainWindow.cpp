#include "MainWindow.h"

#include <QDir>
#include <cmath>

#include "CommandFeedback.h"
#include "DurationText.h"
#include "FontColor.h"
#include "SettingsNotice.h"
#include "TepoVersion.h"
#include "WindowAccessibility.h"
#include "WindowKeyboard.h"
#include "WindowLook.h"
#include "WindowSight.h"

// The compiled-in resources live in this static library: name them so the linker keeps them.
static void InitResources() {
  Q_INIT_RESOURCE(TepoSauna);
}

namespace {

int TagOf(const QObject* object) {
  return object ? object->property("Tag").toInt() : 0;
}

}  // namespace

QString TTepoEnvironment::HistoryFile() const {
  return ServiceSetup().HistoryFile();
}

TSaunaSetup TTepoEnvironment::ServiceSetup() const {
  TSaunaSetup setup;
  setup.settingsDir = settingsDir;
  setup.makePort = makePort;
  setup.dataDir = dataDir;
  setup.clock = clock;
  setup.steadyClock = steadyClock;
  setup.subnetSource = subnetSource;
  setup.resolver = resolver;
  return setup;
}

TMainWindow::TMainWindow(QWidget* parent, TTepoEnvironment environment)
    : QWidget(parent), FEnvironment(std::move(environment)) {
  InitResources();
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
  ApplyStyleBook(this);
  // The transfer indicators change colour on nearly every report: they repaint only themselves.
  PaintOpaquely(LabTx);
  PaintOpaquely(LabRx);
  PaintOpaquely(LabNoLink);
  CreateEffects(*this);
  new TWindowKeyboard(*this, this);
  // Every page has the size of the tab area from the start, not only once it is shown.
  for (int i = 0; i < TabControl->count(); ++i)
    TabControl->widget(i)->setGeometry(TabControl->contentsRect());
  FormCreate();
}

TMainWindow::~TMainWindow() {
  SaveSettings();

  // The search and the port go before the controls, so nothing reaches a half-destroyed window.
  delete FConnection;
  FConnection = nullptr;
  delete FPlanView;
  FPlanView = nullptr;
  FRemote = nullptr;
  FService.reset();
}

void TMainWindow::SaveSettings() {
  FService->SaveSettings(FConnection->Settings(FService->Settings()));
}

int TMainWindow::NavigationGap(qreal barWidth) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const int width = static_cast<int>(std::nearbyint(barWidth));
  return (width - 5 * 48) / 6;
}

// Shows the settings the service read on the connection page (the port has them, polling off):
// the page starts polling at the end of FormCreate when the file says so, once it has checked
// the address (and with the automatic address, searched for it).
void TMainWindow::LoadSettings() {
  const TSettingsFile& file = FService->SettingsFile();
  if (file.Status() == TSettingsFile::STATUS_FAILED) ShowSettingsNotice(this, file);
  FConnection->ShowSettings(FService->Settings());
}

void TMainWindow::FormCreate() {
  TabControl->setCurrentIndex(TEPO_PAGE_MAIN);
  CreateParts();
  LoadSettings();
  TepoMode = TEPO_MODE_MAIN;
  PlaceNavigationButtons();
  FLiveView->Prepare();
  new TWindowAccessibility(*this, *this, *FRemote, this);  // names and readings for screen readers
  if (CheckBoxConnectAuto->isChecked()) FConnection->StartAtProgramStart();
}

// The sauna and the parts of the window that show it, wired together.
void TMainWindow::CreateParts() {
  FService = std::make_unique<TSaunaService>(FEnvironment.ServiceSetup());
  FRemote = &FService->Remote();

  FCommandFeedback = new TCommandFeedback(*FRemote, *StatusLabel, this);
  for (TPictureButton* bt : {BtHeaterSS, BtLight1SS, BtLight2SS, BtAromaSS, BtVentSS})
    FCommandFeedback->AddButton(TagOf(bt), bt);
  FCommandFeedback->AddButton(SaunaMap::CMD_HEATING_TYPE, BtSaunaMode);
  FLiveView = new TLiveView(
      TLiveView::TControls{
          RectConnStatus, StatusLabel, LabTx,         LabRx,        LabQ250Stat,  LabNoLink,
          LEDDisp1,       LEDDisp2,    LEDDisp3,      LabelTempSet, LabWorkTimer, LabSetWorkTime,
          PieWorkTimer,   BtHeaterSS,  LampHeater,    BtLight1SS,   LampLight1,   BtLight2SS,
          LampLight2,     BtAromaSS,   LampAroma,     BtVentSS,     LampVent,     BtSaunaMode,
          LabHeatingType, LabConType,  LabConVersion, Rectangle2,   Rectangle7,   RectFirstStart},
      *FRemote,
      [this] { return (FConnection && FConnection->Searching()) || FCommandFeedback->Holding(); },
      this);
  FConnection =
      new TConnectionPage({EditTCP_IPNum, EditTCP_PortNum, CheckBoxIPConst, CheckBoxIPAuto,
                           CheckBoxConnectAuto, LabSSSerwer, LabSearchState, StatusLabel},
                          this, *FRemote, FService->Connection(), *FLiveView, this);
  FTempPage = new TSetPointPage(
      SET_POINT_TEMP,
      TSetPointPage::TControls{BtSetTempUp, BtSetTempDn, BtSetTempWrite, ScBarSetTemp, LabSetTemp,
                               LabSetTempMax, LabSetTempMin, LabSetTempNote, TabSetTemp},
      FRemote->Edit(), this);
  FTimePage = new TSetPointPage(
      SET_POINT_TIME,
      TSetPointPage::TControls{BtSetTimeUp, BtSetTimeDn, BtSetTimeWrite, ScBarSetTime, LabSetTime,
                               LabSetTimeMax, LabSetTimeMin, LabSetTimeNote, TabSetTime},
      FRemote->Edit(), this);
  const THeatUpView::TNotifierMaker makeNotifier =
      FEnvironment.makeNotifier ? THeatUpView::TNotifierMaker(FEnvironment.makeNotifier)
                                : [this](std::function<void(const QString&)> showMark) {
                                    return new TDesktopNotifier(this, std::move(showMark));
                                  };
  FHeatUpView =
      new THeatUpView({RectReady, LabReady, TempCurve}, FRemote->HeatUp(), makeNotifier, this);

  // The plan kept from the last run is taken up at once: a start missed meanwhile is told.
  FPlanView = new TPlanView(
      {LabPlan, BtPlan, BtPlanCancel, LabPlanCurve, BtPlanCurve}, this, *FRemote,
      FService->Planned(), FService->PlanFile(),
      [this](const QString& title, const QString& text) { FHeatUpView->Notify(title, text); },
      this);
  FPlanView->ShowResumed(FService->ResumePlan());

  connect(FRemote, &TSaunaRemote::heatUpChanged, FHeatUpView, &THeatUpView::Show);
  connect(FRemote, &TSaunaRemote::ready, FHeatUpView, &THeatUpView::NotifyReady);
  // The header follows every report; the readings only a change of the sauna's state.
  connect(FRemote, &TSaunaRemote::report, FLiveView, &TLiveView::Show);
  connect(FRemote, &TSaunaRemote::portError, this, &TMainWindow::ShowPortError);
  connect(FRemote, &TSaunaRemote::stateChanged, FLiveView, &TLiveView::ShowState);
  connect(FRemote, &TSaunaRemote::liveChanged, FLiveView, &TLiveView::ShowLive);
  // Nothing is drawn for the live view while the window cannot be seen.
  auto* sight = new TWindowSight(this, this);
  connect(sight, &TWindowSight::seenChanged, FLiveView, &TLiveView::SetSeen);
  new TLinkQualityView({LabRoundTripValue, LabFailuresValue, LabLastReplyValue}, *FRemote,
                       this);  // the connection page's readout, a child
  TSetPointEdit& edit = FRemote->Edit();
  for (TSetPointPage* page : {FTempPage, FTimePage})
    connect(&edit, &TSetPointEdit::readyChanged, page, &TSetPointPage::ShowState);
  connect(&edit, &TSetPointEdit::blockRead, this,
          [this](TSetPoint which) { (which == SET_POINT_TEMP ? FTempPage : FTimePage)->Show(); });
}

// Navigation bar: equal gaps in front of the five buttons and after the last.
void TMainWindow::PlaceNavigationButtons() {
  const int gap = NavigationGap(ToolBarBottom->width());
  int x = 0;
  for (TPictureButton* bt :
       {BtSelTabMain, BtSelTabTemp, BtSelTabTime, BtSelTabParam, BtSelTabSettings}) {
    x += gap;
    bt->move(x, bt->y());
    x += bt->width();
  }
}

// ---- the live view -----------------------------------------------------------------------

void TMainWindow::PortTrans(TPortStatus State) {
  FLiveView->Show(State);
  FLiveView->ShowState();
}

void TMainWindow::ShowPortError(TPortStatus, TPortError ECode) {
  FLiveView->ShowStatusText(ECode);
}

QString TMainWindow::TimeValToStr(int Value) const {
  return DurationText(Value);
}

const THeatUpSession& TMainWindow::HeatUp() const {
  return FRemote->HeatUp().Session();
}

const THeatUpHistory& TMainWindow::HeatUpHistory() const {
  return FRemote->HeatUp().History();
}

void TMainWindow::ShowDemoMark(const QString& text) {
  LabDemo->setText(text);
}

bool TMainWindow::ShowsReadyMark() const {
  return FHeatUpView->ShowsReadyMark();
}

// ---- navigation and devices ----------------------------------------------------------------

void TMainWindow::ShowPage(int index, TTepoMode mode) {
  TabControl->setCurrentIndex(index);
  TepoMode = mode;
  const TSetPointPage* page = PageOf(mode);
  FRemote->Edit().SetViewed(page ? page->Which() : SET_POINT_NONE);
}

TSetPointPage* TMainWindow::PageOf(TTepoMode mode) const {
  if (mode == TEPO_MODE_SET_TEMP) return FTempPage;
  if (mode == TEPO_MODE_SET_TIME) return FTimePage;
  return nullptr;
}

void TMainWindow::BtSelTabMainClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_MAIN);
}

void TMainWindow::BtSelTabTempClick() {
  OpenEditor(TEPO_PAGE_SET_TEMP, TEPO_MODE_SET_TEMP, SET_POINT_TEMP);
}

void TMainWindow::BtSelTabTimeClick() {
  OpenEditor(TEPO_PAGE_SET_TIME, TEPO_MODE_SET_TIME, SET_POINT_TIME);
}

void TMainWindow::BtSelTabParamClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SET_PARAM);
}

void TMainWindow::BtSelTabSettingsClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SETTINGS);
  FConnection->ShowCurrentState();
}

// A device button sends its Tag, the device's command code; the controller toggles the device.
// A click is taken only while the readings are live, so it goes out at once or not at all.
void TMainWindow::BtDeviceSSClick() {
  FCommandFeedback->Clicked(FRemote->SendDeviceCommand(TagOf(sender())));
}

void TMainWindow::BtSaunaModeClick() {
  FCommandFeedback->Clicked(FRemote->SendHeatingType());
}

void TMainWindow::BtMouseDown() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(0.5);
}

void TMainWindow::BtMouseUp() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(1.0);
}

// ---- set-point editors ---------------------------------------------------------------------

void TMainWindow::OpenEditor(int page, TTepoMode mode, TSetPoint which) {
  ShowPage(page, mode);
  FRemote->Edit().Begin(which);
}

void TMainWindow::BtTempSPUpDnClick() {
  if (TSetPointPage* page = PageOf(TepoMode)) page->Step(TagOf(sender()));
}

void TMainWindow::ScBarSetTempChange() {
  FTempPage->BarChanged();
}

void TMainWindow::ScBarSetTimeChange() {
  FTimePage->BarChanged();
}

void TMainWindow::BtSetTempWriteClick() {
  if (TSetPointPage* page = PageOf(TepoMode)) page->Store();
}

// ---- connection page -----------------------------------------------------------------------

void TMainWindow::ShowServerState(bool Running) {
  FConnection->ShowServerState(Running);
}

void TMainWindow::BtWiFiConnectClick() {
  FConnection->ConnectClick();
}

void TMainWindow::CheckBoxIPConfigChange() {
  FConnection->AddressChoiceChanged(TagOf(sender()));
}
