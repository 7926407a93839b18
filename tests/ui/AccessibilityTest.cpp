// The window as a screen reader sees it, read through QAccessible: every control's name in both
// languages, its role and its state; no actionable control without a name anywhere in the
// window or its dialogs; and the changes told to assistive technology, once per real change.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QList>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "AccessibleEvents.h"
#include "ControllerChoiceDialog.h"
#include "FakeController.h"
#include "PlanDialog.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"

// Names in a failure message as text.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// A window on a fake controller with every device, live, showing known readings: 85.3 °C, set
// to 90 °C, 30 of 120 minutes worked, light 1 on, the infrared heating type, a K52 with
// firmware 2.55.
struct LiveWindow {
  LiveWindow() {
    environment.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1502"), true, false,
                              true);
    // Make installs a port factory that fills environment.client and environment.timer, so the
    // fake server and the ticks below can only be reached after the window has been built.
    window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->show();
    // A screen reader listens: the window keeps its readings up to date only then.
    QAccessible::setActive(true);
    // Each request written is answered at once with the controller's single reply, queued as one
    // arrival for the next read.
    environment.client->server = [this](const QByteArray& request) {
      return std::vector<QByteArray>{controller.Answer(request)};
    };
    auto& regs = controller.regs;
    regs[SaunaMap::REG_CONFIG_TYPE] = 30;
    for (int reg : {SaunaMap::REG_HAS_AROMA, SaunaMap::REG_HAS_VENT, SaunaMap::REG_HAS_LIGHT2})
      regs[reg] = 1;
    // Registers hold tenths of a degree: 853 is 85.3 °C and 900 is 90 °C. The page table expects
    // 85 and 90 in the names.
    regs[SaunaMap::REG_TEMP] = 853;
    regs[SaunaMap::REG_SET_TEMP] = 900;
    // Minutes, named as 00:30 and 02:00 in the page table.
    regs[SaunaMap::REG_WORK_TIMER] = 30;
    regs[SaunaMap::REG_SET_WORK_TIME] = 120;
    regs[SaunaMap::REG_HEATING_TYPE] = 1;
    regs[SaunaMap::REG_CONTROLLER_TYPE] = 50;
    regs[SaunaMap::REG_FIRMWARE] = 0x255;
    controller.coils[SaunaMap::COIL_LIGHT1] = true;
    // While the client counts as connected, a read with nothing queued times out instead of
    // reporting a closed connection.
    environment.client->connected = true;
  }
  // Polling until the readings are live, then a whole turn of the polls.
  bool MakeLive() {
    // Up to 200 ticks, stopping as soon as the remote reads as live. The turn after that runs
    // every poll once more on live data, so the reading names match the registers above.
    for (int i = 0; i < 200 && !window->Remote().Live(); ++i)
      environment.timer->Tick();
    Turn();
    // False when 200 ticks were not enough. Each test asserts on it before looking at any name.
    return window->Remote().Live();
  }
  // Every standing poll once more.
  void Turn() {
    // Eighteen ticks. Each one runs the port's timer callback, which the test environment wraps so
    // that a shown error is cleared first.
    for (int i = 0; i < 18; ++i)
      environment.timer->Tick();
  }

  TestWindowEnvironment environment;
  FakeController controller;
  std::unique_ptr<TMainWindow> window;
};

// Null for an object that has no accessible interface, so callers that may meet one assert before
// dereferencing.
QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

// Roles a user acts on: each needs a name a screen reader can say.
bool Actionable(QAccessible::Role role) {
  // Built once on first call and searched linearly; only membership matters.
  static const QList<QAccessible::Role> roles = {
      QAccessible::Button,    QAccessible::CheckBox,       QAccessible::RadioButton,
      QAccessible::ComboBox,  QAccessible::EditableText,   QAccessible::SpinBox,
      QAccessible::ScrollBar, QAccessible::Slider,         QAccessible::Dial,
      QAccessible::PageTab,   QAccessible::ButtonMenu,     QAccessible::ButtonDropDown,
      QAccessible::List,      QAccessible::Tree,           QAccessible::Table,
      QAccessible::MenuItem,  QAccessible::ButtonDropDown, QAccessible::Link};
  return roles.contains(role);
}

// Every actionable control below `root` in the accessible tree without a name, by object name.
QStringList UnnamedControls(QAccessibleInterface* root) {
  QStringList unnamed;
  // A std::function so the lambda can call itself. The walk is depth-first and starts with the
  // root, so the window or dialog itself is checked too.
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    // Trimming makes a name of only spaces count as missing. A node without a QObject is listed as
    // "?" together with its numeric role.
    if (Actionable(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << (node->object() ? node->object()->objectName() : QStringLiteral("?")) +
                     QStringLiteral(" (role %1)").arg(node->role());
    for (int i = 0; i < node->childCount(); ++i)
      if (QAccessibleInterface* child = node->child(i)) walk(child);
  };
  walk(root);
  return unnamed;
}

// None means not checkable; Off and On mean checkable and unchecked or checked. Both state flags
// are compared against this.
enum class Check { None, Off, On };

struct Row {
  const char* object;
  const char* pl;
  const char* en;
  QAccessible::Role role;
  Check check;
  // Null leaves the description unchecked. Only the two scroll bars give one, their value in
  // words.
  const char* description = nullptr;  // checked where given
};

// Every named control and reading of the window, page by page with the navigation button that
// opens the page (the navigation bar and the header with the main page).
struct Page {
  const char* opener;
  std::vector<Row> rows;
};
// Pages are visited in this order on the same window. The opener is clicked before its rows are
// read, and the main page lists its own opener among its rows.
const Page kPages[] = {
    {"BtSelTabMain",
     {{"BtLight1SS", "Oświetlenie 1", "Light 1", QAccessible::CheckBox, Check::On},
      {"BtLight2SS", "Oświetlenie 2", "Light 2", QAccessible::CheckBox, Check::Off},
      {"BtVentSS", "Wentylacja", "Ventilation", QAccessible::CheckBox, Check::Off},
      {"BtAromaSS", "Aromat", "Aroma", QAccessible::CheckBox, Check::Off},
      {"BtHeaterSS", "Piec", "Heater", QAccessible::CheckBox, Check::Off},
      {"BtSaunaMode", "Typ grzania: Podczerwień", "Heating type: Infrared", QAccessible::Button,
       Check::None},
      {"BtPlan", "Gotowa o…", "Ready at…", QAccessible::Button, Check::None},
      {"Rectangle7LED", "Temperatura 85 °C", "Temperature 85 °C", QAccessible::StaticText,
       Check::None},
      {"LabelTempSet", "Temperatura zadana 90 °C", "Set temperature 90 °C", QAccessible::StaticText,
       Check::None},
      {"LabWorkTimer", "Czas pracy 00:30", "Work time 00:30", QAccessible::StaticText, Check::None},
      {"LabSetWorkTime", "Ustawiony czas pracy 02:00", "Set work time 02:00",
       QAccessible::StaticText, Check::None},
      {"PieWorkTimer", "Czas pracy 00:30 z 02:00", "Work time 00:30 of 02:00",
       QAccessible::StaticText, Check::None},
      {"LabConType", "Typ sterownika K52", "Controller type K52", QAccessible::StaticText,
       Check::None},
      {"LabConVersion", "Wersja programu 2.55", "Firmware version 2.55", QAccessible::StaticText,
       Check::None},
      {"RectConnStatus", "Połączenie: działa", "Connection: working", QAccessible::StaticText,
       Check::None},
      {"LabReady", "Gotowość: brak oszacowania", "Ready: no estimate", QAccessible::StaticText,
       Check::None},
      {"BtSelTabMain", "Sterowanie sauną", "Sauna control", QAccessible::Button, Check::None},
      {"BtSelTabTemp", "Ustawianie temperatury", "Set temperature", QAccessible::Button,
       Check::None},
      {"BtSelTabTime", "Ustawianie czasu pracy", "Set work time", QAccessible::Button, Check::None},
      {"BtSelTabParam", "Ustawienia sauny", "Sauna settings", QAccessible::Button, Check::None},
      {"BtSelTabSettings", "Ustawienia programu", "Program settings", QAccessible::Button,
       Check::None}}},
    {"BtSelTabTemp",
     {{"BtSetTempUp", "Zwiększ temperaturę", "Raise the temperature", QAccessible::Button,
       Check::None},
      {"BtSetTempDn", "Zmniejsz temperaturę", "Lower the temperature", QAccessible::Button,
       Check::None},
      {"LabSetTemp", "Temperatura zadana 90 °C", "Set temperature 90 °C", QAccessible::StaticText,
       Check::None},
      {"BtSetTempWrite", "Zapisz", "Save", QAccessible::Button, Check::None},
      {"ScBarSetTemp", "Temperatura zadana", "Set temperature", QAccessible::ScrollBar, Check::None,
       "90 °C"}}},
    {"BtSelTabTime",
     {{"BtSetTimeUp", "Wydłuż czas pracy", "Lengthen the work time", QAccessible::Button,
       Check::None},
      {"BtSetTimeDn", "Skróć czas pracy", "Shorten the work time", QAccessible::Button,
       Check::None},
      {"LabSetTime", "Ustawiony czas pracy 02:00", "Set work time 02:00", QAccessible::StaticText,
       Check::None},
      {"BtSetTimeWrite", "Zapisz", "Save", QAccessible::Button, Check::None},
      {"ScBarSetTime", "Czas pracy", "Work time", QAccessible::ScrollBar, Check::None, "02:00"}}},
    {"BtSelTabParam",
     {{"BtPlanCurve", "Gotowa o…", "Ready at…", QAccessible::Button, Check::None}}},
    {"BtSelTabSettings",
     {{"EditTCP_IPNum", "Adres IP", "IP address", QAccessible::EditableText, Check::None},
      {"EditTCP_PortNum", "Numer portu", "Port number", QAccessible::EditableText, Check::None},
      {"CheckBoxIPAuto", "IP Wyszukaj automatycznie", "Find IP automatically",
       QAccessible::CheckBox, Check::Off},
      {"CheckBoxConnectAuto", "Połącz automatycznie", "Connect automatically",
       QAccessible::CheckBox, Check::On},
      {"BtWiFiConnect", "SERWER STOP", "SERVER STOP", QAccessible::Button, Check::None}}},
};

// A fresh window is built for each language after that language's translation is installed, so
// every name is worked out in that language from the start.
TEST(Accessibility, EveryControlHasItsNameRoleAndStateInBothLanguages) {
  TTepoTranslations translations;
  for (const TTepoLanguage language : {TEPO_LANG_PL, TEPO_LANG_EN}) {
    ASSERT_TRUE(translations.Install(language));
    const bool english = language == TEPO_LANG_EN;
    LiveWindow h;
    ASSERT_TRUE(h.MakeLive());
    TMainWindow& w = *h.window;
    for (const Page& page : kPages) {
      SCOPED_TRACE(std::string(page.opener) + (english ? " en" : " pl"));
      QTest::mouseClick(w.findChild<QWidget*>(QLatin1String(page.opener)), Qt::LeftButton);
      // A turn after the click lets the page's readings be polled and named before they are
      // checked.
      h.Turn();
      for (const Row& row : page.rows) {
        SCOPED_TRACE(row.object);
        auto* widget = w.findChild<QWidget*>(QLatin1String(row.object));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* iface = Accessible(widget);
        ASSERT_NE(iface, nullptr);
        // The row texts are UTF-8 literals with Polish letters and the degree sign, so they are
        // decoded as UTF-8 rather than Latin-1.
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(english ? row.en : row.pl));
        EXPECT_EQ(iface->role(), row.role);
        const QAccessible::State state = iface->state();
        EXPECT_EQ(state.checkable, row.check != Check::None);
        EXPECT_EQ(state.checked, row.check == Check::On);
        if (row.description) {
          EXPECT_EQ(iface->text(QAccessible::Description), QString::fromUtf8(row.description));
        }
      }
      // Checked after every page, so an unnamed control that only a given page shows is caught
      // with that page in the trace.
      EXPECT_EQ(UnnamedControls(Accessible(&w)), QStringList());
    }
  }
}

// No settings are written and the timer is never ticked, so no reply ever arrives. The names
// expected are the Polish ones.
TEST(Accessibility, BeforeTheFirstReplyTheReadingsSayNothingWasRead) {
  TestWindowEnvironment environment;
  TMainWindow w(nullptr, environment.Make());
  QAccessible::setActive(true);
  for (QWidget* reading :
       std::initializer_list<QWidget*>{Controls(w).Rectangle7LED, Controls(w).LabelTempSet,
                                       Controls(w).PieWorkTimer, Controls(w).LabConType})
    EXPECT_TRUE(
        Accessible(reading)->text(QAccessible::Name).endsWith(QStringLiteral(": brak odczytu")))
        << qPrintable(reading->objectName());
  EXPECT_EQ(Accessible(Controls(w).RectConnStatus)->text(QAccessible::Name),
            QStringLiteral("Połączenie: zatrzymane"));
}

// The window is built and made live in Polish, and English is installed only afterwards.
TEST(Accessibility, TheNamesFollowAChangeOfLanguage) {
  LiveWindow h;
  ASSERT_TRUE(h.MakeLive());
  TTepoTranslations translations;
  ASSERT_TRUE(translations.Install(TEPO_LANG_EN));
  // The change of language reaches the window through the event loop.
  EXPECT_TRUE(WaitFor([&] {
    return Accessible(Controls(*h.window).BtLight1SS)->text(QAccessible::Name) !=
           QStringLiteral("Oświetlenie 1");
  }));
  EXPECT_EQ(Accessible(Controls(*h.window).BtLight1SS)->text(QAccessible::Name),
            QStringLiteral("Light 1"));
  // The 853 tenths in the register are named in whole degrees in English too.
  EXPECT_EQ(Accessible(Controls(*h.window).Rectangle7LED)->text(QAccessible::Name),
            QStringLiteral("Temperature 85 \u00B0C"));
}

// The plan dialog gets a planner that returns an empty plan, the current time as its clock and
// 19:00, and the choice dialog gets one candidate. Neither is shown; only their accessible trees
// are walked.
TEST(Accessibility, TheDialogsControlsAreNamed) {
  TTepoTranslations translations;
  for (const TTepoLanguage language : {TEPO_LANG_PL, TEPO_LANG_EN}) {
    ASSERT_TRUE(translations.Install(language));
    TPlanDialog plan(
        nullptr, [](const QDateTime&) { return THeatPlan{}; },
        [] { return QDateTime::currentDateTime(); }, QTime(19, 0));
    TControllerChoiceDialog choice({{QStringLiteral("127.0.0.2"), 2, 255}}, nullptr);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&plan, &choice}) {
      SCOPED_TRACE(dialog->metaObject()->className());
      EXPECT_EQ(UnnamedControls(Accessible(dialog)), QStringList());
    }
  }
}

TEST(Accessibility, PressingADeviceSwitchThroughItsInterfaceSendsItsCommand) {
  LiveWindow h;
  ASSERT_TRUE(h.MakeLive());
  // Set before the press; the shown code only sets this flag on the fake controller.
  h.controller.switchesDevices = true;
  QAccessibleInterface* light2 = Accessible(Controls(*h.window).BtLight2SS);
  ASSERT_NE(light2->actionInterface(), nullptr);
  EXPECT_TRUE(light2->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::toggleAction()));
  // The press goes through the accessible action interface, as assistive technology would, not
  // through a mouse click.
  light2->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  // Four whole turns give the command and the polls after it time to run before the switch's state
  // is read.
  for (int i = 0; i < 4; ++i)
    h.Turn();
  EXPECT_TRUE(light2->state().checked);
}

// What the window told assistive technology: each event's type and the object's name.
using Told = std::vector<std::pair<QAccessible::Event, QString>>;

// With no assistive technology listening the readings are not worked out at each report; once it
// starts to, every reading and switch is brought up to date at once.
TEST(Accessibility, TheReadingsAreBroughtUpToDateWhenAScreenReaderStartsToListen) {
  LiveWindow h;
  ASSERT_TRUE(h.MakeLive());
  // From here on the window is told that nothing listens, so names are not refreshed at each
  // report.
  QAccessible::setActive(false);
  h.controller.regs[SaunaMap::REG_SET_TEMP] = 800;
  h.controller.coils[SaunaMap::COIL_LIGHT2] = true;
  for (int i = 0; i < 3; ++i)
    h.Turn();
  // The label itself follows the new set point after three turns. Only its accessible name lags.
  ASSERT_EQ(Controls(*h.window).LabelTempSet->text(),
            QStringLiteral("80°C"));  // shown, not yet read out
  EXPECT_EQ(Accessible(Controls(*h.window).LabelTempSet)->text(QAccessible::Name),
            QStringLiteral("Temperatura zadana 90 °C"));
  // No tick comes between this call and the checks, so the update happens at the moment of
  // activation.
  QAccessible::setActive(true);
  EXPECT_EQ(Accessible(Controls(*h.window).LabelTempSet)->text(QAccessible::Name),
            QStringLiteral("Temperatura zadana 80 °C"));
  EXPECT_TRUE(Accessible(Controls(*h.window).BtLight2SS)->state().checked);
}

TEST(Accessibility, OnlyARealChangeIsToldAndOnlyOnce) {
  LiveWindow h;
  ASSERT_TRUE(h.MakeLive());
  Told told;
  // Records every event with the object's name, to compare against each case's expected list.
  SetAccessibleEventObserver([&told](QAccessible::Event type, QObject* object) {
    told.emplace_back(type, object->objectName());
  });
  struct Case {
    const char* what;
    std::function<void(FakeController&)> change;
    Told expected;
  } cases[] = {
      {"unchanged reports", [](FakeController&) {}, {}},
      {"light 2 on",
       [](FakeController& c) { c.coils[SaunaMap::COIL_LIGHT2] = true; },
       {{QAccessible::StateChanged, QStringLiteral("BtLight2SS")}}},
      {"a new set temperature",
       [](FakeController& c) { c.regs[SaunaMap::REG_SET_TEMP] = 800; },
       {{QAccessible::NameChanged, QStringLiteral("LabelTempSet")}}},
      {"the temperature's tenths only",
       [](FakeController& c) { c.regs[SaunaMap::REG_TEMP] = 857; },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared so each case sees only the events from its own three turns.
    told.clear();
    c.change(h.controller);
    for (int i = 0; i < 3; ++i)
      h.Turn();
    EXPECT_EQ(told, c.expected);
  }
  // The observer holds told by reference, and told ends with this test, so the observer is removed
  // before it can be called on a dead vector.
  SetAccessibleEventObserver({});
}

}  // namespace
