// TepoSauna: remote control of a sauna controller. Reads the command line, brings up the
// application with its one window and runs the event loop until the window closes.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "TepoDemo.h"
#include "TepoVersion.h"
#include "UTepoSauna.h"

namespace {

struct TCommandLine {
  bool demo = false;
  int quitAfterMs = -1;  // -1: run until the window closes
};

void SetIdentity() {
  QCoreApplication::setApplicationName(QStringLiteral(TEPO_APP_NAME));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEPO_VERSION));
}

// Reads the command line of app; answers --help and --version and refuses unknown options by
// ending the process.
TCommandLine ReadCommandLine(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Remote control of a sauna controller over the local network (Modbus TCP).\n"
      "The connection settings are kept in TepoSauna_Config.xml, in the user's\n"
      "configuration folder, or beside a copy of the program in a writable folder."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption demo(
      QStringLiteral("demo"),
      QStringLiteral("Try the app without a sauna: start the bundled controller simulator on "
                     "127.0.0.1 and show it. The demo keeps its settings in a temporary folder "
                     "and never touches yours."));
  QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                               QStringLiteral("Close the window after <ms> milliseconds."),
                               QStringLiteral("ms"));
  quitAfter.setFlags(QCommandLineOption::HiddenFromHelp);  // for automated runs
  parser.addOption(demo);
  parser.addOption(quitAfter);
  parser.process(app);

  TCommandLine result;
  result.demo = parser.isSet(demo);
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

// The settings folder of an installed program: the user's configuration folder, also where
// the program's own folder happens to be writable (as for root); empty otherwise, which leaves
// the choice to the window.
QString InstalledSettingsDir() {
#ifdef TEPO_INSTALLED_MARKER
  const QDir programDir(QCoreApplication::applicationDirPath());
  if (QFileInfo::exists(programDir.filePath(QStringLiteral(TEPO_INSTALLED_MARKER)))) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(dir);
    return dir;
  }
#endif
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  SetIdentity();
  if (AsksForTextOnly(argc, argv)) {
    QCoreApplication app(argc, argv);
    ReadCommandLine(app);  // prints the text and ends the process
    return 0;
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(TEPO_APP_ID));
  const TCommandLine commandLine = ReadCommandLine(app);

  TTepoEnvironment environment;
  std::optional<TTepoDemo> demo;  // outlives the window, so it stops the simulator last
  if (commandLine.demo) {
    demo.emplace();
    QString error;
    if (!demo->Start(error)) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
    environment.settingsDir = demo->SettingsDir();
  } else {
    environment.settingsDir = InstalledSettingsDir();
  }

  TTepoMainNavigation window(nullptr, environment);
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  if (commandLine.quitAfterMs >= 0)
    QTimer::singleShot(commandLine.quitAfterMs, &app, &QCoreApplication::quit);
  return app.exec();
}
