#include "TepoLanguage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>

namespace {

// In Qt's words: a change of a word in Qt shows as an English line in the Polish help.
const char* const kQtCommandLineTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays version information."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

}  // namespace

QStringList QtCommandLineTexts() {
  QStringList texts;
  for (const char* text : kQtCommandLineTexts)
    texts.append(QString::fromLatin1(text));
  return texts;
}

std::optional<TTepoLanguage> LanguageFromName(const QString& name) {
  if (name.compare(QLatin1String("pl"), Qt::CaseInsensitive) == 0) return TEPO_LANG_PL;
  if (name.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return TEPO_LANG_EN;
  return std::nullopt;
}

QString LanguageName(TTepoLanguage language) {
  return language == TEPO_LANG_PL ? QStringLiteral("pl") : QStringLiteral("en");
}

TTepoLanguage ChooseLanguage(const QStringList& uiLanguages, const QString& cliLang) {
  if (const auto chosen = LanguageFromName(cliLang)) return *chosen;
  for (const QString& tag : uiLanguages) {
    // "pl", "pl-PL", "pl_PL": the language is what stands before the first separator.
    const QString language = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (const auto known = LanguageFromName(language)) return *known;
  }
  return TEPO_LANG_EN;
}

QString LangArgument(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("pl|en"));
  parser.addOption(lang);
  // Unknown options and a missing value are the program's own parser's to report.
  parser.parse(arguments);
  return parser.value(lang);
}

TTepoTranslations::~TTepoTranslations() {
  Remove();
}

void TTepoTranslations::Remove() {
  if (FProgram) QCoreApplication::removeTranslator(FProgram.get());
  if (FQt) QCoreApplication::removeTranslator(FQt.get());
  FProgram.reset();
  FQt.reset();
}

bool TTepoTranslations::Install(TTepoLanguage language) {
  Remove();
  const QString name = LanguageName(language);

  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + name,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    FQt = std::move(qt);
  }

  // Polish is the language the window is written in: its translation holds only Qt's texts of
  // the command line.
  auto program = std::make_unique<QTranslator>();
  if (!program->load(QStringLiteral(":/i18n/TepoSauna_") + name)) return false;
  QCoreApplication::installTranslator(program.get());
  FProgram = std::move(program);
  return true;
}
