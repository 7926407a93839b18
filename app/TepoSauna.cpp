// TepoSauna: remote control of a sauna controller. Reads the command line, brings up the
// application with its one window and runs the event loop until the window closes.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <process.h>
#else
#include <unistd.h>
#endif

#include "BackgroundKeeper.h"
#include "CloseOnSignal.h"
#include "InstalledSettingsDir.h"
#include "MainWindow.h"
#include "ScreenFit.h"
#include "SharedOptions.h"
#include "SingleInstance.h"
#include "TepoDemo.h"
#include "TepoLanguage.h"
#include "TepoVersion.h"

namespace {

struct TCommandLine {
  bool demo = false;
  TTepoDemoOptions demoOptions;
  bool searchLoopback = false;  // the automatic address search looks through 127.0.0.0/24 only
  int quitAfterMs = -1;         // -1: run until the window closes
};

void SetIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral(TEPO_APP_NAME));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEPO_VERSION));
}

// The language of the window and of every message: the user's interface languages, unless
// --lang names one. Installed before the command line is read, so its texts follow it too.
void InstallLanguage(TTepoTranslations& translations) {
  if (!translations.Install(
          ChooseLanguage(QLocale::system().uiLanguages(), LangArgument(QApplication::arguments()))))
    qWarning("TepoSauna: the translation of the chosen language is missing from this build");
}

// Reads the command line of app; answers --help and --version and refuses unknown options and
// values by ending the process.
TCommandLine ReadCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QCoreApplication::translate(
      "TepoSauna",
      "Zdalne sterowanie sterownikiem sauny w sieci lokalnej (Modbus TCP).\n"
      "Ustawienia połączenia są w pliku TepoSauna_Config.xml, w folderze\n"
      "konfiguracji użytkownika albo obok kopii programu w folderze z prawem zapisu."));
  parser.addHelpOption();
  parser.addVersionOption();
  const TSharedOptions shared;
  // Never read here: the program without a window takes over before (ExecHeadless).
  const QCommandLineOption headless(
      QStringLiteral("headless"),
      QCoreApplication::translate(
          "TepoSauna",
          "Działaj bez okna (np. na domowym serwerze): odpytuje sterownik, śledzi nagrzewanie i "
          "wykonuje zaplanowany start; zob. --headless --help."));
  QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                               QStringLiteral("Close the window after <ms> milliseconds."),
                               QStringLiteral("ms"));
  quitAfter.setFlags(QCommandLineOption::HiddenFromHelp);  // for automated runs only
  QCommandLineOption searchLoopback(
      QStringLiteral("search-loopback"),
      QStringLiteral("Search for the controller on 127.0.0.0/24 only (a simulator)."));
  searchLoopback.setFlags(QCommandLineOption::HiddenFromHelp);  // for demos on the simulator
  shared.AddTo(parser);
  parser.addOption(headless);
  parser.addOption(quitAfter);
  parser.addOption(searchLoopback);
  parser.process(app);

  TCommandLine result;
  result.demo = shared.Read(parser, result.demoOptions);
  result.searchLoopback = result.demo || parser.isSet(searchLoopback);
  if (parser.isSet(quitAfter)) {
    bool ok = false;
    result.quitAfterMs = parser.value(quitAfter).toInt(&ok);
    if (!ok || result.quitAfterMs < 0) {
      std::fprintf(stderr, "--quit-after needs a number of milliseconds\n");
      std::exit(1);
    }
  }
  return result;
}

// Whether the command line asks for the program without a window.
bool AsksForHeadless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "--") break;
    if (arg == "--headless") return true;
  }
  return false;
}

// Replaces this process with the program without a window, from the same folder and with the
// same arguments, before anything of the window is set up: so no widget code runs in it, and on
// a desktop-free server none is loaded. Returns only when that program cannot be started.
int ExecHeadless(int argc, char** argv) {
  std::vector<QByteArray> copies(argv, argv + argc);  // the application object may edit argv
  QString program;
  {
    QCoreApplication app(argc, argv);
    program = QDir(QCoreApplication::applicationDirPath())
                  .filePath(QStringLiteral(TEPO_HEADLESS_PROGRAM));
  }
  const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(program));
  std::vector<char*> args;
  args.push_back(const_cast<char*>(path.constData()));
  for (std::size_t i = 1; i < copies.size(); ++i)
    args.push_back(copies[i].data());
  args.push_back(nullptr);
#ifdef Q_OS_WIN
  _execv(path.constData(), args.data());
#else
  execv(path.constData(), args.data());
#endif
  std::fprintf(stderr, "TepoSauna: %s: %s\n", path.constData(), std::strerror(errno));
  return 1;
}

// Whether the command line asks only for a text (help or version): that is answered without a
// display.
bool AsksForTextOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" ||
        arg == "--version")
      return true;
  }
  return false;
}

// The folder of the heat-up history and the plan this run acts on, which one copy at a time
// holds: the window's for the program; the demo's own for a demo that keeps its folder (the same
// simulated sauna); none for a demo in a temporary folder, which has a simulated sauna of its own.
QString GuardedFolder(const TCommandLine& commandLine, const TTepoEnvironment& environment,
                      const std::optional<TTepoDemo>& demo) {
  if (!demo) return QFileInfo(environment.HistoryFile()).absolutePath();
  return commandLine.demoOptions.dir.isEmpty() ? QString() : demo->DataDir();
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForHeadless(argc, argv)) return ExecHeadless(argc, argv);
  SetIdentity();
  if (AsksForTextOnly(argc, argv)) {
    QCoreApplication app(argc, argv);
    TTepoTranslations translations;
    InstallLanguage(translations);
    ReadCommandLine(app);  // prints the text and ends the process
    return 0;
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(TEPO_APP_ID));
  TTepoTranslations translations;
  InstallLanguage(translations);
  const TCommandLine commandLine = ReadCommandLine(app);

  TTepoEnvironment environment;
  std::optional<TTepoDemo> demo;  // outlives the window, so it stops the simulator last
  if (commandLine.demo)
    demo.emplace(commandLine.demoOptions);
  else
    environment.settingsDir = InstalledSettingsDir();

  // Only one copy acts on a data folder, so only one carries out its plan: a second start shows
  // the first one's window and ends, and ends all the same when it cannot reach the first (one
  // started with another runtime folder). Settled before the demo writes its settings and
  // before the window takes up the plan.
  std::unique_ptr<TSingleInstance> instance;
  if (const QString folder = GuardedFolder(commandLine, environment, demo); !folder.isEmpty()) {
    instance = TSingleInstance::ForDataFolder(folder);
    const int status = instance->StartOrExitStatus(QCoreApplication::translate(
        "TepoSauna", "TepoSauna już działa: jego okno wysunięto na wierzch."));
    if (status >= 0) return status;
  }

  if (demo) {
    QString error;
    if (!demo->Start(error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    environment.settingsDir = demo->SettingsDir();
    // The simulated sauna's heat-ups teach nothing about the real one.
    environment.dataDir = demo->DataDir();
    environment.clock = demo->SaunaClock();
    environment.steadyClock = demo->SteadyClock();
  }
  // The simulated sauna is on loopback: there a demo's automatic address search finds it, and
  // it never looks through the user's network.
  if (commandLine.searchLoopback) environment.subnetSource = LoopbackSubnetSource();

  TMainWindow window(nullptr, environment);
  if (demo) TTepoDemo::MarkWindow(window);
  // A plan's heater command goes out only while this copy holds its data folder.
  window.Service().SetPlanLock([guard = instance.get()] { return !guard || guard->HoldsLock(); });
  QApplication::setWindowIcon(window.windowIcon());
  // Closing the window while a planned heat-up waits for its start or is being carried out
  // leaves the program in the tray; otherwise closing ends it.
  TBackgroundKeeper keeper(&window);
  TSaunaService& service = window.Service();
  keeper.SetKeepRunning([&service] { return service.PlanPending(); });
  // The tray's "cancel" asks as the window's does when the plan has switched the heater on.
  keeper.SetCancelPlan([&window] { window.PlanView().CancelClick(); });
  keeper.SetHeating(
      [&service] { return service.PlanHeating(); },
      [&window](std::function<void()> done) { window.PlanView().SwitchOffThen(std::move(done)); });
  QObject::connect(&keeper, &TBackgroundKeeper::WentToBackground, &window,
                   &TMainWindow::SaveSettings);
  if (instance)
    QObject::connect(instance.get(), &TSingleInstance::ShowRequested, &keeper,
                     &TBackgroundKeeper::ShowWindow);
  // On a screen too small for it the window is scaled down to fit, and kept on its screen.
  new TScreenFit(&window);
  window.show();
  if (commandLine.quitAfterMs >= 0)
    QTimer::singleShot(commandLine.quitAfterMs, &app, &QCoreApplication::quit);
  CloseOnTerminationSignals(&window, [&keeper] { keeper.QuitNow(); });
  return app.exec();
}
