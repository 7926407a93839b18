// The command-line options the program with its window and the program without one share: the
// language and the demo's options, with their checks. Each program adds them to its parser, then
// reads them once the parser has processed the command line.
#pragma once

#include <QCommandLineOption>
#include <QString>

#include "TepoDemo.h"

class QCommandLineParser;

// Ends the process over a command line it cannot follow: the message on the error output, status 1.
[[noreturn]] void RefuseCommandLine(const QString& message);

class TSharedOptions {
 public:
  TSharedOptions();

  void AddTo(QCommandLineParser& parser) const;
  // Checks the language and the demo's options (refusing, by RefuseCommandLine, an unknown
  // language, demo options without --demo and a port out of range) and gives the demo's options;
  // true when --demo is set.
  bool Read(const QCommandLineParser& parser, TTepoDemoOptions& demoOptions) const;

 private:
  QCommandLineOption FLang;
  QCommandLineOption FDemo;
  QCommandLineOption FDemoDir;
  QCommandLineOption FDemoPort;
  QCommandLineOption FDemoLog;
  QCommandLineOption FDemoSimArgs;
};
