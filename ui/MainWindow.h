// The main window of TepoSauna: the phone-shaped window with the status bar, the display panel,
// five pages and the navigation bar. Its controls come from the window description
// (resources/MainWindow.ui); the window keeps that form to itself and hands each part its own
// controls. The window builds itself, opens and saves the connection settings, switches pages and
// wires its parts (live view, connection page with its link-quality readout, set-point pages,
// heat-up view, the planned heat-up) to the sauna remote; the handlers the description binds to its
// controls hand on to those parts.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "ConnectionPage.h"
#include "ConnectionSettings.h"
#include "Display.h"
#include "HeatUpView.h"
#include "HostResolver.h"
#include "LinkQualityView.h"
#include "LiveView.h"
#include "ModbusTcpPort.h"
#include "PictureButton.h"
#include "PlanView.h"
#include "ReadyNotifier.h"
#include "Rectangle.h"
#include "SaunaRemote.h"
#include "SaunaService.h"
#include "SetPointPage.h"
#include "SettingsFile.h"
#include "SubnetSource.h"
#include "TepoImageList.h"
#include "ui_MainWindow.h"

// The window's mode: which page the user has opened last through the navigation bar.
enum TTepoMode : quint8 {
  TEPO_MODE_0 = 0,          // a freshly created window, before FormCreate
  TEPO_MODE_MAIN = 1,       // main control page
  TEPO_MODE_SET_TEMP = 2,   // temperature editor
  TEPO_MODE_SET_TIME = 3,   // work-time editor
  TEPO_MODE_SET_PARAM = 4,  // sauna settings
  TEPO_MODE_SETTINGS = 5    // connection settings
};

// Page indexes of TabControl.
enum TTepoPage : int {
  TEPO_PAGE_MAIN = 0,
  TEPO_PAGE_SET_TEMP = 1,
  TEPO_PAGE_SET_TIME = 2,
  TEPO_PAGE_SET_PARAM = 3,
  TEPO_PAGE_SETTINGS = 4
};

// What the window is assembled from. The defaults are the real ones; tests substitute a
// settings folder of their own and a port on a fake or loopback connection.
struct TTepoEnvironment {
  // Folder of the settings file; empty: beside the program when that folder is writable, else
  // the user's configuration folder.
  QString settingsDir;
  // Makes the port; empty: the port on a real TCP connection.
  std::function<TModbusTcpPort*()> makePort;
  // Folder of the heat-up history; empty: the user's data folder.
  QString dataDir;
  // Makes the ready notifier (the window owns it), given what puts the ready mark into the
  // window; empty: the desktop's notification.
  std::function<TReadyNotifier*(std::function<void(const QString&)> showMark)> makeNotifier;
  // The wall clock the heat-up is timed by; empty: the system's.
  std::function<QDateTime()> clock;
  // The monotonic count at that clock's pace (TSaunaRemote::SetSteadyClock); empty: the system's.
  std::function<qint64()> steadyClock;
  // The subnets the automatic address search looks through; empty: the host's own interfaces.
  std::shared_ptr<TSubnetSource> subnetSource;
  // Looks up a host name typed as the address; empty: the system's name lookup.
  std::shared_ptr<THostResolver> resolver;

  // The heat-up history file the window keeps, in dataDir or the user's data folder; the plan
  // file lies beside it.
  QString HistoryFile() const;
  // What the window's sauna service is made from.
  TSaunaSetup ServiceSetup() const;
};

class TCommandFeedback;

class TMainWindow : public QWidget, private Ui::TMainWindow {
  Q_OBJECT
 public:
  // Client area of the window.
  static constexpr int CLIENT_WIDTH = 420;
  static constexpr int CLIENT_HEIGHT = 884;

  static constexpr const char* CONFIG_NAME = TConnectionSettings::CONFIG_NAME;
  static constexpr const char* SETTINGS_FILE = TConnectionSettings::FILE_NAME;

  explicit TMainWindow(QWidget* parent = nullptr, TTepoEnvironment environment = {});
  // Saves the connection page's values into the settings file and releases the port.
  ~TMainWindow() override;

  // Saves the connection page's values into the settings file now, as the window's end does
  // (when the window closes while the program runs on).
  void SaveSettings();

  // Gap in front of each navigation button on a bar of the given width: the five 48-wide
  // buttons share the free width with six equal gaps. The width is rounded half to even first.
  static int NavigationGap(qreal barWidth);

  // The window's mode; only the set-point editors read it.
  TTepoMode TepoMode = TEPO_MODE_0;

  // The sauna the window shows and controls: the service, and its remote.
  TSaunaService& Service() { return *FService; }
  TSaunaRemote& Remote() { return FService->Remote(); }

  // Redraws the whole live view from the port and the register image, as for a report of the
  // port. The window itself follows the reports with the header alone, and the readings only when
  // the sauna's state changes.
  void PortTrans(TPortStatus State);
  void ShowPortError(TPortStatus State, TPortError ECode);

  // A duration as two-digit (v div 60), ":", two-digit (v mod 60); "-" in front when negative.
  QString TimeValToStr(int Value) const;

  // The connection page's running look (address and port locked, "SERWER STOP" in red) or its
  // stopped look (both editable, "SERWER START" in green).
  void ShowServerState(bool Running);

  // Heat-up: the session and its history, and whether the window shows the ready mark.
  const THeatUpSession& HeatUp() const;
  const THeatUpHistory& HeatUpHistory() const;
  bool ShowsReadyMark() const;

  // Marks the window as the demo on the simulator: the given text in the header's demo label.
  void ShowDemoMark(const QString& text);

  // The heat-up planned for a time: its part of the window and the planned start it drives.
  TPlanView& PlanView() { return *FPlanView; }
  // The live view with the header and the main page's readings.
  TLiveView& LiveView() { return *FLiveView; }
  TPlannedStart& PlannedStart() { return FService->Planned(); }

 public slots:
  // The window's create handler: runs once, at the end of construction.
  void FormCreate();

  // Navigation bar (the temperature editor is also opened by a click on the digits).
  void BtSelTabMainClick();
  void BtSelTabTempClick();
  void BtSelTabTimeClick();
  void BtSelTabParamClick();
  void BtSelTabSettingsClick();

  // Device and heating-type buttons of the main page, and the press feedback of buttons.
  void BtDeviceSSClick();
  void BtSaunaModeClick();
  void BtMouseDown();
  void BtMouseUp();

  // Set-point editors.
  void BtTempSPUpDnClick();
  void BtSetTempWriteClick();
  void ScBarSetTempChange();
  void ScBarSetTimeChange();

  // Connection settings page.
  void BtWiFiConnectClick();
  void CheckBoxIPConfigChange();

 private:
  // Tests reach the controls by name through it (tests/support/WindowControls.h).
  friend struct TWindowControls;

  void LoadSettings();
  void CreateParts();
  void PlaceNavigationButtons();
  void ShowPage(int index, TTepoMode mode);
  void OpenEditor(int page, TTepoMode mode, TSetPoint which);
  TSetPointPage* PageOf(TTepoMode mode) const;

  TTepoEnvironment FEnvironment;
  std::unique_ptr<TSaunaService> FService;
  TSaunaRemote* FRemote = nullptr;  // the service's
  // The window's parts, its children.
  TLiveView* FLiveView = nullptr;
  TCommandFeedback* FCommandFeedback = nullptr;
  TConnectionPage* FConnection = nullptr;
  TSetPointPage* FTempPage = nullptr;
  TSetPointPage* FTimePage = nullptr;
  THeatUpView* FHeatUpView = nullptr;
  TPlanView* FPlanView = nullptr;
};
