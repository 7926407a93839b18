/*
 * Declares the command-line options that both program variants share, the language and the demo
 * group, adds them to a parser and reads them back with checks. A wrong value prints a message to
 * standard error and ends the process with status 1 through RefuseCommandLine. Read returns
 * whether --demo was given and fills in the demo options, whose settings are allowed only together
 * with --demo.
 */
#include "SharedOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <cstdlib>

#include "TepoLanguage.h"

void RefuseCommandLine(const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  // Ends the process and never returns, so callers go on only with valid options.
  std::exit(1);
}

// The descriptions are translated when this object is built, so the translator must be installed
// before then.
TSharedOptions::TSharedOptions()
    : FLang(
          QStringLiteral("lang"),
          QCoreApplication::translate("TepoSauna", "Język okna: pl (polski) albo en (angielski)."),
          QStringLiteral("pl|en")),
      FDemo(QStringLiteral("demo"),
            QCoreApplication::translate(
                "TepoSauna",
                "Wypróbuj program bez sauny: uruchamia dołączony symulator sterownika na "
                "127.0.0.1 i pokazuje go. Pokaz trzyma swoje ustawienia w folderze tymczasowym "
                "(albo w folderze --demo-dir) i nigdy nie zmienia Twoich.")),
      FDemoDir(QStringLiteral("demo-dir"),
               QCoreApplication::translate(
                   "TepoSauna",
                   "Z --demo: folder na ustawienia pokazu i historię nagrzewania symulowanej "
                   "sauny, zachowywany między uruchomieniami."),
               QCoreApplication::translate("TepoSauna", "folder")),
      FDemoPort(
          QStringLiteral("demo-port"),
          QCoreApplication::translate(
              "TepoSauna", "Z --demo: port symulatora na 127.0.0.1 (domyślnie 0: wybiera system)."),
          QStringLiteral("port")),
      FDemoLog(QStringLiteral("demo-log"),
               QCoreApplication::translate(
                   "TepoSauna",
                   "Z --demo: dziennik symulatora do tego pliku zamiast na standardowe wyjście."),
               QCoreApplication::translate("TepoSauna", "plik")),
      FDemoSimArgs(QStringLiteral("demo-sim-args"),
                   QCoreApplication::translate(
                       "TepoSauna",
                       "Z --demo: dalsze opcje symulatora, np. \"--close-after-reply "
                       "--delay-ms 300\" (zob. TepoSaunaSim --help)."),
                   QCoreApplication::translate("TepoSauna", "opcje")) {}

void TSharedOptions::AddTo(QCommandLineParser& parser) const {
  for (const QCommandLineOption& option :
       {FLang, FDemo, FDemoDir, FDemoPort, FDemoLog, FDemoSimArgs})
    parser.addOption(option);
}

bool TSharedOptions::Read(const QCommandLineParser& parser, TTepoDemoOptions& demoOptions) const {
  // An unknown language name is refused, not ignored.
  if (parser.isSet(FLang) && !LanguageFromName(parser.value(FLang)))
    RefuseCommandLine(
        QCoreApplication::translate("TepoSauna", "Nieznany język \"%1\": do wyboru pl albo en.")
            .arg(parser.value(FLang)));
  const bool demo = parser.isSet(FDemo);
  // Any demo setting without --demo is refused, even when its value would be valid.
  if (!demo && (parser.isSet(FDemoDir) || parser.isSet(FDemoPort) || parser.isSet(FDemoLog) ||
                parser.isSet(FDemoSimArgs)))
    RefuseCommandLine(QCoreApplication::translate(
        "TepoSauna",
        "Opcje --demo-dir, --demo-port, --demo-log i --demo-sim-args działają tylko z "
        "--demo."));
  // Options that were not given read as empty strings.
  demoOptions.dir = parser.value(FDemoDir);
  demoOptions.logFile = parser.value(FDemoLog);
  // Splits the way a shell does, with quotes grouping words: "--close-after-reply --delay-ms 300"
  // becomes three arguments.
  demoOptions.simArgs = QProcess::splitCommand(parser.value(FDemoSimArgs));
  if (parser.isSet(FDemoPort)) {
    bool ok = false;
    // Read in base 10 and range-checked, where 0 lets the system pick the port: "70000" or "abc"
    // is refused.
    demoOptions.port = parser.value(FDemoPort).toInt(&ok, 10);
    if (!ok || demoOptions.port < 0 || demoOptions.port > 65535)
      RefuseCommandLine(QCoreApplication::translate(
                            "TepoSauna", "Port symulatora \"%1\": do wyboru liczba od 0 do 65535.")
                            .arg(parser.value(FDemoPort)));
  }
  // The demo options are filled in even when demo is false, with empty values and the port left as
  // it was.
  return demo;
}
