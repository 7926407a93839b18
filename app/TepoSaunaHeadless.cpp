// TepoSaunaHeadless: the sauna service without a window, for a small home server. It reads the
// same settings, heat-up history and plan files as the program with its window, polls the
// controller, follows the heat-up and carries out a planned start with the same safety rules,
// writes what it does to standard output, and ends on SIGTERM or SIGINT. Only Qt Core and
// Network are linked: no widget library is loaded. `TepoSauna --headless` starts this program.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTime>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "CloseOnSignal.h"
#include "HeadlessFrontEnd.h"
#include "InstalledSettingsDir.h"
#include "SaunaService.h"
#include "SharedOptions.h"
#include "SingleInstance.h"
#include "TepoDemo.h"
#include "TepoLanguage.h"
#include "TepoVersion.h"

namespace {

// What the program without a window reads from its command line; besides the shared demo options
// it carries a plan time, the safety confirmation and four hidden options for automated runs, and
// a demo always turns on the loopback search.
struct TCommandLine {
  bool demo = false;
  TTepoDemoOptions demoOptions;
  QTime planAt;                 // invalid: no plan to make
  bool confirmSafety = false;   // the remote start's safety notice is stated as confirmed
  QString settingsDir;          // for automated runs: the settings file's folder
  int saunaSpeed = 0;           // for automated runs: the sauna clock runs this much faster
  bool searchLoopback = false;  // the automatic address search looks through 127.0.0.0/24 only
  // -1 runs until a termination signal; 0 or more has a single-shot timer quit the event loop
  // after that many milliseconds.
  int quitAfterMs = -1;
};

// Reads the option's value as a base-10 integer and ends the process through RefuseCommandLine
// when it is not a number or lies outside min..max inclusive; with min 1, `--sauna-speed 0` is
// refused, and the message names the option by its first name.
int NumberOf(const QCommandLineParser& parser, const QCommandLineOption& option, int min, int max) {
  bool ok = false;
  const int value = parser.value(option).toInt(&ok, 10);
  if (!ok || value < min || value > max)
    RefuseCommandLine(QCoreApplication::translate("TepoSaunaHeadless",
                                                  "Opcja --%1: do wyboru liczba od %2 do %3.")
                          .arg(option.names().constFirst())
                          .arg(min)
                          .arg(max));
  return value;
}

// Builds the parser, lets process() answer --help and --version and end the process on unknown
// options, then reads and checks the values; any refusal ends the process before anything else
// starts.
TCommandLine ReadCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "TepoSaunaHeadless",
      "TepoSauna bez okna: odpytuje sterownik sauny, śledzi nagrzewanie i wykonuje zaplanowany "
      "start z tymi samymi zasadami bezpieczeństwa co okno, a co robi, wypisuje na "
      "standardowe wyjście. Czyta te same pliki ustawień, historii nagrzewania i planu co "
      "okno; plan zrobiony w oknie trwa tu dalej i odwrotnie. Kończy się na SIGTERM albo "
      "Ctrl+C, zapisując ustawienia."));
  parser.addHelpOption();
  parser.addVersionOption();
  // Accepted only so that `TepoSauna --headless`, which hands this program its own arguments, is
  // not refused as an unknown option; its value is never read.
  const QCommandLineOption headless(
      QStringLiteral("headless"),
      QCoreApplication::translate("TepoSaunaHeadless",
                                  "Bez okna (ten program działa zawsze bez okna)."));
  const TSharedOptions shared;
  const QCommandLineOption plan(
      QStringLiteral("plan"),
      QCoreApplication::translate(
          "TepoSaunaHeadless",
          "Zaplanuj saunę gotową o tej godzinie (najbliższej: dziś albo jutro), gdy tylko "
          "odczyty ze sterownika będą pełne. Wymaga potwierdzenia --confirm-safety, chyba że "
          "potwierdzono je wcześniej w oknie."),
      QCoreApplication::translate("TepoSaunaHeadless", "GG:MM"));
  const QCommandLineOption confirmSafety(
      QStringLiteral("confirm-safety"),
      QCoreApplication::translate(
          "TepoSaunaHeadless",
          "Potwierdzam: sterownik ma uzbrojony zdalny tryb czuwania albo wyłącznik drzwiowy, na "
          "piecu nic nie leży, a odpowiedzialność za bezpieczne zdalne uruchomienie pieca "
          "spoczywa na mnie. Zapamiętywane jak w oknie."));
  // For automated runs only.
  QCommandLineOption settingsDir(QStringLiteral("settings-dir"),
                                 QStringLiteral("Keep the settings file in <dir>."),
                                 QStringLiteral("dir"));
  QCommandLineOption saunaSpeed(QStringLiteral("sauna-speed"),
                                QStringLiteral("Run the sauna clock <n> times faster."),
                                QStringLiteral("n"));
  QCommandLineOption searchLoopback(QStringLiteral("search-loopback"),
                                    QStringLiteral("Search for the controller on 127.0.0.0/24."));
  QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                               QStringLiteral("End after <ms> milliseconds."),
                               QStringLiteral("ms"));
  // The four options still parse; they are only left out of --help.
  for (QCommandLineOption* hidden : {&settingsDir, &saunaSpeed, &searchLoopback, &quitAfter})
    hidden->setFlags(QCommandLineOption::HiddenFromHelp);
  for (const QCommandLineOption& option :
       {headless, plan, confirmSafety, settingsDir, saunaSpeed, searchLoopback, quitAfter})
    parser.addOption(option);
  shared.AddTo(parser);
  // Must come before shared.Read and every isSet/value below, which read what process() found.
  parser.process(app);

  TCommandLine result;
  // Read ends the process over an unknown language, demo options without --demo or a port out of
  // range.
  result.demo = shared.Read(parser, result.demoOptions);
  if (parser.isSet(plan)) {
    // An hour without a leading zero is accepted, so both "7:05" and "19:30" parse; an hour such
    // as "25:00" gives an invalid time and is refused.
    result.planAt = QTime::fromString(parser.value(plan), QStringLiteral("H:mm"));
    if (!result.planAt.isValid())
      RefuseCommandLine(
          QCoreApplication::translate("TepoSaunaHeadless",
                                      "Godzina planu \"%1\": podaj ją jako GG:MM, np. 19:30.")
              .arg(parser.value(plan)));
  }
  result.confirmSafety = parser.isSet(confirmSafety);
  result.settingsDir = parser.value(settingsDir);
  // Any value from 1 to 1000 is accepted, but only a value above 1 replaces the clocks, so 1
  // leaves the real clock.
  if (parser.isSet(saunaSpeed)) result.saunaSpeed = NumberOf(parser, saunaSpeed, 1, 1000);
  result.searchLoopback = result.demo || parser.isSet(searchLoopback);
  // The ceiling 1 << 30 is 1073741824 ms, about 12.4 days, and still fits an int for the timer.
  if (parser.isSet(quitAfter)) result.quitAfterMs = NumberOf(parser, quitAfter, 0, 1 << 30);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setApplicationName(QStringLiteral(TEPO_APP_NAME));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEPO_VERSION));
  QCoreApplication app(argc, argv);
  TTepoTranslations translations;
  // Installed before the command line is read, so --help and every refusal use the chosen
  // language; --lang is picked from the raw arguments because the parser has not run yet.
  if (!translations.Install(ChooseLanguage(QLocale::system().uiLanguages(),
                                           LangArgument(QCoreApplication::arguments()))))
    qWarning("TepoSauna: the translation of the chosen language is missing from this build");
  const TCommandLine commandLine = ReadCommandLine(app);
  // Taken from the start, so a signal that comes while the service starts still ends the program
  // by saving (handled once the event loop runs).
  THeadlessFrontEnd* logTo = nullptr;
  // Registered before the service exists: until logTo is set the handler only quits, and logTo is
  // read through the reference, so it sees the front end once it is built.
  CloseOnTerminationSignals(&app, [&logTo] {
    if (logTo)
      logTo->Log(QCoreApplication::translate("TepoSaunaHeadless",
                                             "Sygnał zakończenia: zapisuję i kończę."));
    QCoreApplication::quit();
  });

  TSaunaSetup setup;
  // --settings-dir replaces the installed folder, and a started demo replaces both with its own
  // folder.
  setup.settingsDir =
      commandLine.settingsDir.isEmpty() ? InstalledSettingsDir() : commandLine.settingsDir;
  // Built but not started: the simulator starts only after the single-instance check, so a copy
  // that ends there never starts one or writes demo settings.
  std::optional<TTepoDemo> demo;  // outlives the service, so it stops the simulator last
  if (commandLine.demo) demo.emplace(commandLine.demoOptions);

  // The folder of the history and the plan; a demo in a temporary folder has a sauna of its own.
  std::unique_ptr<TSingleInstance> instance;
  // No guard for a demo in a temporary folder; a demo with a folder guards its data folder, known
  // before Start; otherwise the guard is the folder holding the history file.
  const QString folder = demo
                             ? (commandLine.demoOptions.dir.isEmpty() ? QString() : demo->DataDir())
                             : QFileInfo(setup.HistoryFile()).absolutePath();
  if (!folder.isEmpty()) {
    instance = TSingleInstance::ForDataFolder(folder);
    const int status = instance->StartOrExitStatus(QCoreApplication::translate(
        "TepoSaunaHeadless", "TepoSauna już działa na tych danych: ta kopia się kończy."));
    // 0 when another copy runs and was asked for its window, 1 when refused; -1 runs on, also when
    // only part of the guard could be taken.
    if (status >= 0) return status;
  }

  if (demo) {
    QString error;
    if (!demo->Start(error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    // The demo's own folders and its clocks, running TTepoDemo::SPEED times faster, replace what
    // the command line set.
    setup.settingsDir = demo->SettingsDir();
    setup.dataDir = demo->DataDir();
    setup.clock = demo->SaunaClock();
    setup.steadyClock = demo->SteadyClock();
  } else if (commandLine.saunaSpeed > 1) {
    // Shared by both clocks so they stay in step and outlive this block; with speed 60, one real
    // second reads as 60 sauna seconds on both.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    const QDateTime start = QDateTime::currentDateTime();
    const int speed = commandLine.saunaSpeed;
    setup.clock = [elapsed, start, speed] { return start.addMSecs(elapsed->elapsed() * speed); };
    setup.steadyClock = [elapsed, speed] { return elapsed->elapsed() * speed; };
  }
  if (commandLine.searchLoopback) setup.subnetSource = LoopbackSubnetSource();

  TSaunaService service(setup);
  // A plan's heater command goes out only while this copy holds its data folder.
  service.SetPlanLock([guard = instance.get()] { return !guard || guard->HoldsLock(); });
  THeadlessFrontEnd frontEnd(service);
  logTo = &frontEnd;
  frontEnd.Log(
      QCoreApplication::translate(
          "TepoSaunaHeadless",
          "TepoSauna bez okna %1%2: ustawienia %3, historia nagrzewania %4, plan %5.")
          .arg(QStringLiteral(TEPO_VERSION),
               demo ? QStringLiteral(" ") +
                          QCoreApplication::translate("TepoSaunaHeadless", "(pokaz na symulatorze)")
                    : QString(),
               QDir::toNativeSeparators(service.SettingsFile().FileName()),
               QDir::toNativeSeparators(service.HistoryFile()),
               QDir::toNativeSeparators(service.PlanFile())));
  // A settings file that cannot be read only leaves the defaults in use and is reported, and the
  // run goes on.
  if (service.SettingsFile().Status() == TSettingsFile::STATUS_FAILED)
    frontEnd.Log(QCoreApplication::translate(
        "TepoSaunaHeadless", "Nie można odczytać pliku ustawień: używam ustawień domyślnych."));

  // A damaged or oversized plan file is skipped and reported; any other status goes unreported.
  const TPlanStore::TStatus stored = service.ResumePlan();
  if (stored == TPlanStore::STORE_DAMAGED || stored == TPlanStore::STORE_TOO_BIG)
    frontEnd.Log(QCoreApplication::translate(
        "TepoSaunaHeadless", "Plik planu nagrzewania jest uszkodzony i został pominięty."));
  // --confirm-safety is applied only together with --plan; a confirmation stored earlier is enough
  // without it.
  if (commandLine.planAt.isValid()) {
    if (commandLine.confirmSafety) service.Planned().SetSafetyConfirmed(true);
    if (!service.Planned().SafetyConfirmed()) {
      std::fprintf(stderr, "%s\n",
                   qPrintable(QCoreApplication::translate(
                       "TepoSaunaHeadless",
                       "Zdalne uruchomienie pieca wymaga jego własnego zabezpieczenia: "
                       "potwierdź to opcją --confirm-safety (zob. --help). Nic nie "
                       "zostało zaplanowane.")));
      // Without any confirmation the process ends with status 1 before connecting, and nothing is
      // planned.
      return 1;
    }
    // Only requests the plan; the message below says it is made once the controller's readings are
    // complete.
    frontEnd.PlanAt(commandLine.planAt);
    frontEnd.Log(
        QCoreApplication::translate("TepoSaunaHeadless",
                                    "Plan na %1 powstanie, gdy odczyty ze sterownika będą pełne.")
            .arg(commandLine.planAt.toString(QStringLiteral("HH:mm"))));
  }
  frontEnd.ConnectAtStart();

  if (commandLine.quitAfterMs >= 0)
    QTimer::singleShot(commandLine.quitAfterMs, &app, &QCoreApplication::quit);
  // exec returns on a termination signal or on the --quit-after timer; settings are saved in both
  // cases, and exec's status becomes the exit status.
  const int status = app.exec();
  service.SaveSettings();
  frontEnd.Log(QCoreApplication::translate("TepoSaunaHeadless", "Ustawienia zapisane; koniec."));
  return status;
}
