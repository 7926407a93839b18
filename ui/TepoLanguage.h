// The window's language: Polish (the language its texts are written in) or English (shipped as a
// translation compiled into the program). The user's interface languages decide, and the
// command line can override them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtGlobal>
#include <memory>
#include <optional>

enum TTepoLanguage : quint8 {
  TEPO_LANG_PL = 0,  // the window's own texts
  TEPO_LANG_EN = 1   // the English translation
};

// "pl" or "en" (any case) names a language; anything else names none.
std::optional<TTepoLanguage> LanguageFromName(const QString& name);

// Short name of a language: "pl" or "en".
QString LanguageName(TTepoLanguage language);

// The language to show. cliLang, when it names a language, decides. Otherwise the first of the
// user's interface languages (in order of preference, as QLocale::uiLanguages() gives them, e.g.
// "de-DE", "pl-PL", "pl") that is Polish or English decides; with neither among them, English.
TTepoLanguage ChooseLanguage(const QStringList& uiLanguages, const QString& cliLang);

// The value of the --lang option among the program's arguments (the program name first), as
// "--lang en" or "--lang=en"; empty when the option is not given. Other arguments are left to
// the program's own command-line handling.
QString LangArgument(const QStringList& arguments);

// Qt's own texts of the command line, as QCommandLineParser words them (context
// "QCommandLineParser"): the help's headings and the lines of its help and version options, and
// its messages about a command line it cannot read. The program's Polish translation carries
// them, so the help is Polish also where Qt's translation lacks them or is not installed.
QStringList QtCommandLineTexts();

// Installs the translations of one language into the application: the program's own (for
// Polish only Qt's command-line texts above) and Qt's own for the standard texts of its
// controls, such as the edit boxes' context menus, where Qt ships them. The program's own come
// first where both have a text. Installing another language replaces them; the destructor removes
// them.
class TTepoTranslations {
 public:
  TTepoTranslations() = default;
  ~TTepoTranslations();
  TTepoTranslations(const TTepoTranslations&) = delete;
  TTepoTranslations& operator=(const TTepoTranslations&) = delete;

  // False when the program's own translation of the language is missing (a broken build); the
  // window then shows its Polish texts.
  bool Install(TTepoLanguage language);

 private:
  void Remove();

  std::unique_ptr<QTranslator> FProgram;
  std::unique_ptr<QTranslator> FQt;
};
