// Whole-window pictures of the main window in all its pages and main states, to show that a
// change of the code's shape changes no pixel: grab once before, once after, and compare.
//
//   ui_window_grabs OUTDIR                 writes OUTDIR/<language>_<state>.png, and the requests
//                                          the windows sent as OUTDIR/<language>_wire.txt
//   ui_window_grabs --compare DIR_A DIR_B  reports every picture or trace that differs or is
//                                          missing on one side; exits 1 on any difference
//
// Every window is built on the fake TCP client and timer of the window tests: nothing here
// reaches any network, and the port ticks only when this program says. The heat-up and the link
// run on clocks of their own, so no picture shows the time of the run. Only the window's public
// entry points are used (its handlers, its controls by name, the port's register image, and the
// error its fake shows).
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ConnectFlow.h"
#include "FakeController.h"
#include "LinkSearch.h"
#include "PlanDialog.h"
#include "SceneWindow.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

// ---- writing the pictures --------------------------------------------------------------------

class TGrabs {
 public:
  TGrabs(QString dir, QString language) : FDir(std::move(dir)), FLanguage(std::move(language)) {}

  // Posted events are delivered first (layouts, queued calls); timers are not run, so a state
  // that lasts until the event loop turns (a search just started) is caught as it is.
  void Grab(QWidget* widget, const char* state) {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::sendPostedEvents();
    const QString name = FLanguage + QLatin1Char('_') + QLatin1String(state);
    if (!FNames.insert(name).second) {
      std::fprintf(stderr, "picture named twice: %s\n", qPrintable(name));
      ++FFailures;
      return;
    }
    const QString path = QDir(FDir).filePath(name + QStringLiteral(".png"));
    if (!widget->grab().toImage().save(path, "PNG")) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(path));
      ++FFailures;
    }
  }
  void Fail(const char* what) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(FLanguage), what);
    ++FFailures;
  }
  int Failures() const { return FFailures; }
  int Count() const { return static_cast<int>(FNames.size()); }

 private:
  QString FDir;
  QString FLanguage;
  std::set<QString> FNames;
  int FFailures = 0;
};

// ---- windows on the fake connection ----------------------------------------------------------

// What the windows sent, session by session: one line per request, in hex.
QStringList gWire;

// One window of the pictures (see TSceneWindow); its wire trace goes into gWire when it ends.
// The link's clock stands still at the scene's start, so a picture that shows the time of the
// last good reply ("no connection since") is the same in every run.
struct TSession : TSceneWindow {
  explicit TSession(bool poll, TNotice notice = NOTICE_LIST) : TSceneWindow(poll, notice) {
    window->Remote().SetLinkClock([this] { return start; });
  }
  ~TSession() {
    for (const QByteArray& frame : environment.client->written)
      gWire << QString::fromLatin1(frame.toHex(' '));
    gWire << QStringLiteral("--");
  }
};

void Click(QAbstractButton* button) {
  button->click();
  QCoreApplication::sendPostedEvents();
}

// The message boxes the window opens over itself, closed.
void CloseMessageBoxes(QWidget* window) {
  for (QMessageBox* box : window->findChildren<QMessageBox*>())
    box->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- the states ------------------------------------------------------------------------------

// The five pages through the navigation bar, with polling off: the editors wait for their block.
void GrabPages(TGrabs& grabs) {
  TSession s(false);
  TMainWindow& w = *s.window;
  grabs.Grab(&w, "page0_main");
  Click(Controls(w).BtSelTabTemp);
  grabs.Grab(&w, "page1_set_temp_waiting");
  Click(Controls(w).BtSelTabTime);
  grabs.Grab(&w, "page2_set_time_waiting");
  Click(Controls(w).BtSelTabParam);
  grabs.Grab(&w, "page3_parameters_empty");
  Click(Controls(w).BtSelTabSettings);
  grabs.Grab(&w, "page4_connection");
  Click(Controls(w).BtSelTabMain);
  grabs.Grab(&w, "page0_main_again");

  // A device button held down, with polling off (its command waits in its slot).
  QTest::mousePress(Controls(w).BtLight1SS, Qt::LeftButton);
  grabs.Grab(&w, "page0_device_pressed");
  QTest::mouseRelease(Controls(w).BtLight1SS, Qt::LeftButton);
  grabs.Grab(&w, "page0_device_released");
}

// The connection page: running and stopped looks, the address choice, the automatic search
// (on an empty subnet table, so it tries no address at all) and a refused start.
void GrabConnectionPage(TGrabs& grabs) {
  TSession s(false);
  TMainWindow& w = *s.window;
  Click(Controls(w).BtSelTabSettings);
  w.ShowServerState(true);
  grabs.Grab(&w, "connection_running_look");
  w.ShowServerState(false);
  grabs.Grab(&w, "connection_stopped_look");

  Click(Controls(w).CheckBoxIPAuto);
  grabs.Grab(&w, "connection_auto_address");
  Click(Controls(w).BtWiFiConnect);
  const QString started = Controls(w).LabSearchState->text();
  grabs.Grab(&w, "connection_search_started");
  if (auto* search = w.Service().Connection().findChild<TLinkSearch*>()) {
    emit search->progress(17, 254);
    grabs.Grab(&w, "connection_search_progress");
    Click(Controls(w).BtSelTabMain);
    grabs.Grab(&w, "main_search_progress_status");
    Click(Controls(w).BtSelTabSettings);
    grabs.Grab(&w, "connection_search_progress_reopened");
  } else {
    grabs.Fail("no address search in the connect flow");
  }
  Click(Controls(w).BtWiFiConnect);
  grabs.Grab(&w, "connection_search_stopped");

  // Again, to its end: nothing found.
  Click(Controls(w).BtWiFiConnect);
  QElapsedTimer deadline;
  deadline.start();
  while (Controls(w).LabSearchState->text() == started && deadline.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (Controls(w).LabSearchState->text() == started) grabs.Fail("the search did not end");
  grabs.Grab(&w, "connection_search_none_found");
  if (auto* box = w.findChild<QMessageBox*>(QStringLiteral("SearchNotice"))) {
    grabs.Grab(box, "dialog_search_none_found");
  } else {
    grabs.Fail("no notice of a search without result");
  }
  CloseMessageBoxes(&w);

  // Fixed address again, with no address and a port that is not a number: refused.
  Click(Controls(w).CheckBoxIPConst);
  grabs.Grab(&w, "connection_fixed_address");
  Controls(w).EditTCP_IPNum->setText(QString());
  Controls(w).EditTCP_PortNum->setText(QStringLiteral("70000"));
  Click(Controls(w).BtWiFiConnect);
  grabs.Grab(&w, "connection_refused_start");
  const QList<QMessageBox*> boxes = w.findChildren<QMessageBox*>();
  if (boxes.size() == 1) {
    grabs.Grab(boxes.first(), "dialog_refused_start");
  } else {
    grabs.Fail("not one message about the refused start");
  }
  CloseMessageBoxes(&w);
}

// The header's link state, status text and transfer indicators for each report of the port.
void GrabPortStates(TGrabs& grabs) {
  TSession s(false);
  TMainWindow& w = *s.window;
  struct {
    const char* name;
    TPortStatus status;
    TPortError error;
    bool connected;
  } cases[] = {
      {"port_stop", PORT_STOP, ERR_NONE, false},
      {"port_idle_disconnected", PORT_IDLE, ERR_NONE, false},
      {"port_idle_connected", PORT_IDLE, ERR_NONE, true},
      {"port_trans", PORT_TRANS, ERR_NONE, true},
      {"port_rec", PORT_REC, ERR_NONE, true},
      {"port_complete", PORT_COMPLETE, ERR_NONE, true},
      {"port_error_not_connected", PORT_ERROR, ERR_NOT_CONNECTED, false},
      {"port_error_timeout", PORT_ERROR, ERR_TIMEOUT, true},
      {"port_error_trans", PORT_ERROR, ERR_TRANS, true},
      {"port_error_rec", PORT_ERROR, ERR_REC, true},
      {"port_error_id", PORT_ERROR, ERR_ID, true},
      {"port_trans_after_timeout", PORT_TRANS, ERR_TIMEOUT, true},
      {"port_rec_after_rec_error", PORT_REC, ERR_REC, true},
      {"port_stop_after_error", PORT_STOP, ERR_NOT_CONNECTED, false},
  };
  for (const auto& c : cases) {
    s.environment.client->connected = c.connected;
    s.environment.port->shownError = c.error;
    w.PortTrans(c.status);
    grabs.Grab(&w, c.name);
  }
  // The connection page shows the same header.
  Click(Controls(w).BtSelTabSettings);
  grabs.Grab(&w, "port_error_on_connection_page");
}

// Register images on the main page: temperatures, timers, devices on and off, the heating
// types, the controller types and firmware, devices present or not.
void GrabRegisterImages(TGrabs& grabs) {
  TSession s(false);
  TMainWindow& w = *s.window;
  TRegisterImage& sauna = s.window->Remote().Port().Image();
  s.environment.client->connected = true;
  s.environment.port->shownError = ERR_NONE;

  struct TImage {
    int temp = 0, setTemp = 0, timer = 0, workTime = 0;
    bool heater = false, light1 = false, light2 = false, aroma = false, vent = false;
    int hasLight2 = 0, hasAroma = 0, hasVent = 0;
    int configType = 0, heatingType = 0, controller = 0, firmware = 0;
  };
  const auto show = [&](const TImage& i, const char* name) {
    sauna.WriteTableREG(SaunaMap::REG_TEMP, i.temp);
    sauna.WriteTableREG(SaunaMap::REG_SET_TEMP, i.setTemp);
    sauna.WriteTableREG(SaunaMap::REG_WORK_TIMER, i.timer);
    sauna.WriteTableREG(SaunaMap::REG_SET_WORK_TIME, i.workTime);
    sauna.WriteTableBIT(SaunaMap::COIL_HEATER, i.heater);
    sauna.WriteTableBIT(SaunaMap::COIL_LIGHT1, i.light1);
    sauna.WriteTableBIT(SaunaMap::COIL_LIGHT2, i.light2);
    sauna.WriteTableBIT(SaunaMap::COIL_AROMA, i.aroma);
    sauna.WriteTableBIT(SaunaMap::COIL_VENT, i.vent);
    sauna.WriteTableREG(SaunaMap::REG_HAS_LIGHT2, i.hasLight2);
    sauna.WriteTableREG(SaunaMap::REG_HAS_AROMA, i.hasAroma);
    sauna.WriteTableREG(SaunaMap::REG_HAS_VENT, i.hasVent);
    sauna.WriteTableREG(SaunaMap::REG_CONFIG_TYPE, i.configType);
    sauna.WriteTableREG(SaunaMap::REG_HEATING_TYPE, i.heatingType);
    sauna.WriteTableREG(SaunaMap::REG_CONTROLLER_TYPE, i.controller);
    sauna.WriteTableREG(SaunaMap::REG_FIRMWARE, i.firmware);
    w.PortTrans(PORT_COMPLETE);
    grabs.Grab(&w, name);
  };

  show(TImage{}, "image_all_zero");
  TImage all;
  all.temp = 853;
  all.setTemp = 900;
  all.timer = 75;
  all.workTime = 180;
  all.heater = all.light1 = all.light2 = all.aroma = all.vent = true;
  all.hasLight2 = all.hasAroma = all.hasVent = 1;
  all.configType = 1;
  all.heatingType = 1;
  all.controller = 65;
  all.firmware = 0x213;
  show(all, "image_all_on");
  TImage off = all;
  off.heater = off.light1 = off.light2 = off.aroma = off.vent = false;
  show(off, "image_all_off_present");
  TImage absent = off;
  absent.hasLight2 = absent.hasAroma = absent.hasVent = 0;
  absent.configType = 10;  // no heating-type choice
  show(absent, "image_options_absent");

  // One device at a time.
  const struct {
    bool TImage::*coil;
    const char* name;
  } devices[] = {{&TImage::heater, "image_heater_on"},
                 {&TImage::light1, "image_light1_on"},
                 {&TImage::light2, "image_light2_on"},
                 {&TImage::aroma, "image_aroma_on"},
                 {&TImage::vent, "image_vent_on"}};
  for (const auto& d : devices) {
    TImage one = off;
    one.*(d.coil) = true;
    show(one, d.name);
  }

  // The heating types, with the heater on and off.
  const char* const types[][2] = {{"image_heating_type0_on", "image_heating_type0_off"},
                                  {"image_heating_type1_on", "image_heating_type1_off"},
                                  {"image_heating_type2_on", "image_heating_type2_off"},
                                  {"image_heating_type3_on", "image_heating_type3_off"}};
  for (int type = 0; type < 4; ++type) {
    TImage i = all;
    i.heatingType = type;
    show(i, types[type][0]);
    i.heater = false;
    show(i, types[type][1]);
  }

  // The controller types (and one not known) with firmware versions.
  const struct {
    int type, firmware;
    const char* name;
  } controllers[] = {{33, 0x105, "image_controller_33"},      {49, 0x110, "image_controller_49"},
                     {50, 0x1A2, "image_controller_50"},      {51, 0x2, "image_controller_51"},
                     {65, 0xFFF, "image_controller_65"},      {70, 0x300, "image_controller_70"},
                     {99, 0x1234, "image_controller_unknown"}};
  for (const auto& c : controllers) {
    TImage i = off;
    i.controller = c.type;
    i.firmware = c.firmware;
    show(i, c.name);
  }

  // Temperatures and timers: one, two and three digits, the timer's pie empty, half, full and
  // past its end, and a negative timer.
  const struct {
    int temp, setTemp, timer, workTime;
    const char* name;
  } values[] = {{5, 400, 0, 0, "image_temp_05_no_work_time"},
                {99, 1100, 30, 60, "image_temp_09_pie_half"},
                {1049, 1050, 60, 60, "image_temp_104_pie_full"},
                {1999, 300, 90, 60, "image_temp_199_timer_past_end"},
                {250, 250, -75, 600, "image_temp_25_timer_negative"},
                {800, 800, 5999, 6000, "image_temp_80_long_timer"}};
  for (const auto& v : values) {
    TImage i = all;
    i.temp = v.temp;
    i.setTemp = v.setTemp;
    i.timer = v.timer;
    i.workTime = v.workTime;
    show(i, v.name);
  }
}

// The editors while polling runs on the fake controller: waiting for the block, loaded, stepped
// and scrolled; the live view of the polled image.
void GrabEditors(TGrabs& grabs) {
  TSession s(true);
  TMainWindow& w = *s.window;
  s.Ticks(3 * TSession::TURN);
  grabs.Grab(&w, "polling_main");
  // A device command on its way, then switched back, so the pages below are as before.
  s.controller.switchesDevices = true;
  Click(Controls(w).BtLight2SS);
  grabs.Grab(&w, "polling_main_command_pending");
  for (int round = 0; round < 2; ++round) {
    if (!s.TickUntil([&] { return !Controls(w).BtLight2SS->Pending(); }, 300))
      grabs.Fail("the light's command did not end");
    if (round == 0) grabs.Grab(&w, "polling_main_command_done");
    if (round == 0) Click(Controls(w).BtLight2SS);
  }
  s.controller.switchesDevices = false;
  // The plan's dialog over the main page.
  Click(Controls(w).BtPlan);
  if (auto* dialog = w.findChild<TPlanDialog*>()) {
    grabs.Grab(dialog, "plan_dialog");
    dialog->reject();
  } else {
    grabs.Fail("the plan's dialog did not open");
  }
  Click(Controls(w).BtSelTabSettings);
  grabs.Grab(&w, "polling_connection");

  Click(Controls(w).BtSelTabTemp);
  grabs.Grab(&w, "editor_temp_waiting");
  if (!s.TickUntil([&] { return Controls(w).BtSetTempWrite->isEnabled(); }, 300))
    grabs.Fail("the temperature editor was not loaded");
  grabs.Grab(&w, "editor_temp_loaded");
  Click(Controls(w).BtSetTempUp);
  grabs.Grab(&w, "editor_temp_up");
  for (int i = 0; i < 3; ++i)
    Click(Controls(w).BtSetTempDn);
  grabs.Grab(&w, "editor_temp_down_three_times");
  Controls(w).ScBarSetTemp->setValue(Controls(w).ScBarSetTemp->maximum());
  grabs.Grab(&w, "editor_temp_scrolled_to_max");
  Controls(w).ScBarSetTemp->setValue(Controls(w).ScBarSetTemp->minimum());
  grabs.Grab(&w, "editor_temp_scrolled_to_min");
  Click(Controls(w).BtSetTempWrite);
  grabs.Grab(&w, "editor_temp_written");

  Click(Controls(w).BtSelTabTime);
  grabs.Grab(&w, "editor_time_waiting");
  if (!s.TickUntil([&] { return Controls(w).BtSetTimeWrite->isEnabled(); }, 300))
    grabs.Fail("the work-time editor was not loaded");
  grabs.Grab(&w, "editor_time_loaded");
  Click(Controls(w).BtSetTimeDn);
  grabs.Grab(&w, "editor_time_down");
  Controls(w).ScBarSetTime->setValue(Controls(w).ScBarSetTime->maximum());
  grabs.Grab(&w, "editor_time_scrolled_to_max");

  // Back to the temperature editor: waiting for its block again, then loaded.
  Click(Controls(w).BtSelTabTemp);
  grabs.Grab(&w, "editor_temp_reopened_waiting");
  if (!s.TickUntil([&] { return Controls(w).BtSetTempWrite->isEnabled(); }, 300))
    grabs.Fail("the temperature editor was not loaded again");
  grabs.Grab(&w, "editor_temp_reopened_loaded");

  // Polling stopped from the connection page.
  Click(Controls(w).BtSelTabSettings);
  Click(Controls(w).BtWiFiConnect);
  s.Ticks(2 * TSession::TURN);
  grabs.Grab(&w, "polling_stopped_connection");
  Click(Controls(w).BtSelTabMain);
  grabs.Grab(&w, "polling_stopped_main");
}

// A heat-up: the ready box with its estimate, then ready, on the main page and with the curve
// on the parameters page; then the heater off. With NOTICE_MARK the ready notice lights the
// window's own mark.
void GrabHeatUp(TGrabs& grabs, TSession::TNotice notice, const char* prefix) {
  TSession s(true, notice);
  TMainWindow& w = *s.window;
  const auto grab = [&](const char* state) {
    grabs.Grab(&w, (QByteArray(prefix) + state).constData());
  };
  const auto boxText = [&] {
    return Controls(w).RectReady->isVisibleTo(&w) ? Controls(w).LabReady->text() : QString();
  };
  s.Ticks(4 * TSession::TURN);
  s.room.heater = true;
  // The estimate's minutes and clock time (digits in every language).
  const QRegularExpression estimate(QStringLiteral("\\d+.*\\(\\d\\d:\\d\\d\\)"));
  if (!s.TickUntil([&] { return estimate.match(boxText()).hasMatch(); }, 60 * TSession::TURN))
    grabs.Fail("no estimate");
  s.Ticks(3 * TSession::TURN);
  grab("estimate_main");
  Click(Controls(w).BtSelTabParam);
  grab("estimate_curve");
  Click(Controls(w).BtSelTabMain);
  if (!s.TickUntil([&] { return !boxText().isEmpty() && !estimate.match(boxText()).hasMatch(); },
                   60 * TSession::TURN))
    grabs.Fail("never ready");
  s.Ticks(2 * TSession::TURN);
  grab("ready_main");
  Click(Controls(w).BtSelTabParam);
  grab("ready_curve");
  Click(Controls(w).BtSelTabMain);
  s.room.heater = false;
  s.Ticks(4 * TSession::TURN);
  grab("heater_off_main");
  Click(Controls(w).BtSelTabParam);
  grab("heater_off_curve");
  // The link lost: the estimate goes, the curve stays.
  Click(Controls(w).BtSelTabMain);
  s.room.heater = true;
  s.Ticks(20 * TSession::TURN);
  s.environment.client->connected = false;
  s.environment.port->shownError = ERR_NOT_CONNECTED;
  s.environment.port->Report(PORT_ERROR);  // the port's report, which the heat-up hears too
  grab("link_lost_main");
}

int GrabAll(const QString& dir, const QString& language) {
  TGrabs grabs(dir, language);
  GrabPages(grabs);
  GrabConnectionPage(grabs);
  GrabPortStates(grabs);
  GrabRegisterImages(grabs);
  GrabEditors(grabs);
  GrabHeatUp(grabs, TSession::NOTICE_LIST, "heatup_");
  GrabHeatUp(grabs, TSession::NOTICE_MARK, "heatup_mark_");
  std::printf("%s: %d pictures\n", qPrintable(language), grabs.Count());
  QFile wire(QDir(dir).filePath(language + QStringLiteral("_wire.txt")));
  const bool written = wire.open(QIODevice::WriteOnly) &&
                       wire.write(gWire.join(QLatin1Char('\n')).toLatin1() + '\n') > 0;
  gWire.clear();
  if (!written) grabs.Fail("could not write the wire trace");
  return grabs.Failures();
}

// ---- comparing two folders -------------------------------------------------------------------

int Compare(const QString& dirA, const QString& dirB) {
  const QStringList filter{QStringLiteral("*.png")};
  const QStringList a = QDir(dirA).entryList(filter, QDir::Files, QDir::Name);
  const QStringList b = QDir(dirB).entryList(filter, QDir::Files, QDir::Name);
  if (a.isEmpty()) {
    std::fprintf(stderr, "no pictures in %s\n", qPrintable(dirA));
    return 2;
  }
  std::set<QString> names(a.begin(), a.end());
  names.insert(b.begin(), b.end());
  int differing = 0;
  // The wire traces: the same requests in the same order.
  for (const QString& language : {QStringLiteral("pl"), QStringLiteral("en")}) {
    const QString name = language + QStringLiteral("_wire.txt");
    QFile fa(QDir(dirA).filePath(name));
    QFile fb(QDir(dirB).filePath(name));
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
      std::printf("no wire trace %s in both folders\n", qPrintable(name));
      ++differing;
    } else if (fa.readAll() != fb.readAll()) {
      std::printf("differs: %s\n", qPrintable(name));
      ++differing;
    }
  }
  for (const QString& name : names) {
    if (!a.contains(name) || !b.contains(name)) {
      std::printf("only in %s: %s\n", qPrintable(a.contains(name) ? dirA : dirB), qPrintable(name));
      ++differing;
      continue;
    }
    const QImage ia =
        QImage(QDir(dirA).filePath(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage ib =
        QImage(QDir(dirB).filePath(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ia.isNull() || ib.isNull()) {
      std::printf("unreadable: %s\n", qPrintable(name));
      ++differing;
    } else if (ia.size() != ib.size()) {
      std::printf("differs: %s (size %dx%d against %dx%d)\n", qPrintable(name), ia.width(),
                  ia.height(), ib.width(), ib.height());
      ++differing;
    } else if (ia != ib) {
      int pixels = 0;
      QRect box;
      for (int y = 0; y < ia.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(ia.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(ib.constScanLine(y));
        for (int x = 0; x < ia.width(); ++x) {
          if (la[x] != lb[x]) {
            ++pixels;
            box |= QRect(x, y, 1, 1);
          }
        }
      }
      std::printf("differs: %s (%d pixels in %d,%d %dx%d)\n", qPrintable(name), pixels, box.x(),
                  box.y(), box.width(), box.height());
      ++differing;
    }
  }
  std::printf("%zu pictures compared, %d differ\n", names.size(), differing);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--compare")
    return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc != 2 || QByteArray(argv[1]).startsWith('-')) {
    std::fprintf(stderr,
                 "usage: %s OUTDIR\n"
                 "       %s --compare DIR_A DIR_B\n",
                 argv[0], argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 2;
  }
  int failures = GrabAll(dir, QStringLiteral("pl"));
  {
    TTepoTranslations translations;
    if (translations.Install(TEPO_LANG_EN)) {
      failures += GrabAll(dir, QStringLiteral("en"));
    } else {
      std::fprintf(stderr, "no English translation\n");
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
