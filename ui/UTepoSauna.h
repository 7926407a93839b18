// The main window of TepoSauna: the phone-shaped window with the status bar, the display panel,
// five pages and the navigation bar. Its controls come from the window description
// (resources/TepoMainNavigation.ui) and are reached by their names as members of the window.
#pragma once

#include <QWidget>
#include <QtGlobal>

#include "TepoImageList.h"
#include "TepoWidgets.h"
#include "ui_TepoMainNavigation.h"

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

class TTepoMainNavigation : public QWidget, public Ui::TTepoMainNavigation {
  Q_OBJECT
 public:
  // Client area of the window.
  static constexpr int CLIENT_WIDTH = 420;
  static constexpr int CLIENT_HEIGHT = 884;

  explicit TTepoMainNavigation(QWidget* parent = nullptr);
  ~TTepoMainNavigation() override;

  // Gap in front of each navigation button on a bar of the given width: the five 48-wide
  // buttons share the free width with six equal gaps. The width is rounded half to even first.
  static int NavigationGap(qreal barWidth);

  // The window's mode; only the set-point editors read it.
  TTepoMode TepoMode = TEPO_MODE_0;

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
  void ApplyStyleBook();
  void CreateEffects();
  void ShowPage(int index, TTepoMode mode);
};

// The one main window; set while it exists.
extern TTepoMainNavigation* TepoMainNavigation;
