// TepoSauna: remote control of a sauna controller. Brings up the application with its one
// window and runs the event loop until the window closes.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>
#include <cstdio>

#include "TepoLanguage.h"
#include "UTepoSauna.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TepoSauna"));
  QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));

  // The language of the window (and of the messages below): the user's interface languages,
  // unless --lang names one.
  TTepoTranslations translations;
  if (!translations.Install(
          ChooseLanguage(QLocale::system().uiLanguages(), LangArgument(QApplication::arguments()))))
    qWarning("TepoSauna: the English translation is missing from this build");

  QCommandLineParser parser;
  const QCommandLineOption langOption(
      QStringLiteral("lang"),
      QCoreApplication::translate("TepoSauna", "Język okna: pl (polski) albo en (angielski)."),
      QStringLiteral("pl|en"));
  parser.addOption(langOption);
  parser.process(app);
  if (parser.isSet(langOption) && !LanguageFromName(parser.value(langOption))) {
    const QString message =
        QCoreApplication::translate("TepoSauna", "Nieznany język \"%1\": do wyboru pl albo en.")
            .arg(parser.value(langOption));
    fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
  }

  TTepoMainNavigation window;
  QApplication::setWindowIcon(window.windowIcon());
  window.show();
  return app.exec();
}
