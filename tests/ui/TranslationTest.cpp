// The window in two languages: every text of the program goes through Qt's translation system,
// the English translation is complete, the language follows the user's interface languages or
// --lang, every translated text fits its control, and Qt's own texts follow the same language.
// Screenshots of the English pages go next to the Polish ones in the build directory.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <memory>

#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

const QString kSourceDir = QStringLiteral(TEPO_SOURCE_DIR);

// ---- the translation file --------------------------------------------------------------------

struct TsEntry {
  QString translation;
  QString type;  // "", "unfinished", "vanished" or "obsolete"
};

// The messages of a .ts file by context and source text.
QMap<QString, TsEntry> ReadTs(const QString& path) {
  QMap<QString, TsEntry> entries;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return entries;
  QDomDocument doc;
  if (!doc.setContent(&file)) return entries;
  for (QDomElement context = doc.documentElement().firstChildElement(QStringLiteral("context"));
       !context.isNull(); context = context.nextSiblingElement(QStringLiteral("context"))) {
    const QString name = context.firstChildElement(QStringLiteral("name")).text();
    for (QDomElement message = context.firstChildElement(QStringLiteral("message"));
         !message.isNull(); message = message.nextSiblingElement(QStringLiteral("message"))) {
      const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
      entries.insert(
          name + QStringLiteral(" | ") + message.firstChildElement(QStringLiteral("source")).text(),
          {translation.text(), translation.attribute(QStringLiteral("type"))});
    }
  }
  return entries;
}

// Both translations: the English one of the whole program and the Polish one of Qt's texts of
// the command line.
TEST(TranslationFileTest, LupdateFindsEveryTextOfTheSourcesTranslatedInTheFiles) {
  const QString folder = kSourceDir + QStringLiteral("/resources/translations/");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString names[] = {QStringLiteral("TepoSauna_en.ts"), QStringLiteral("TepoSauna_pl.ts")};

  QProcess lupdate;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LUPDATE"), QStringLiteral(TEPO_LUPDATE_PATH));
  lupdate.setProcessEnvironment(env);
  lupdate.setProcessChannelMode(QProcess::MergedChannels);
  lupdate.start(QStringLiteral("bash"),
                {kSourceDir + QStringLiteral("/scripts/update-translations.sh"),
                 dir.filePath(names[0]), dir.filePath(names[1])});
  ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().constData();

  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QMap<QString, TsEntry> before = ReadTs(folder + name);
    const QMap<QString, TsEntry> after = ReadTs(dir.filePath(name));
    ASSERT_FALSE(before.isEmpty());
    // A text new in the sources comes in unfinished, a text gone from them is dropped: either
    // way the refreshed file differs from the committed one. Run scripts/update-translations.sh
    // and translate what it added.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
      EXPECT_TRUE(before.contains(it.key())) << "not in the file: " << qPrintable(it.key());
      EXPECT_TRUE(it->type.isEmpty()) << it->type.toStdString() << ": " << qPrintable(it.key());
      EXPECT_FALSE(it->translation.isEmpty()) << "no translation for: " << qPrintable(it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      EXPECT_TRUE(after.contains(it.key())) << "no longer in the sources: " << qPrintable(it.key());
  }
  // The source texts of the window description must all be there (lupdate read the .ui), and
  // Qt's texts of the command line in Polish.
  EXPECT_TRUE(
      ReadTs(dir.filePath(names[0])).contains(QStringLiteral("TMainWindow | Sterowanie sauną")));
  EXPECT_TRUE(
      ReadTs(dir.filePath(names[1])).contains(QStringLiteral("QCommandLineParser | Options:")));
}

// ---- texts outside the translation system ----------------------------------------------------

struct Literal {
  qsizetype start;  // offset of the opening quote
  QString text;
};

// The string literals of a C++ source, with the source's comments and literals blanked out, so
// that what is left can be searched for calls and parentheses.
QList<Literal> Literals(const QString& source, QString& code) {
  QList<Literal> literals;
  code = source;
  const qsizetype n = source.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = source[i];
    if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('/')) {
      for (; i < n && source[i] != QLatin1Char('\n'); ++i)
        code[i] = QLatin1Char(' ');
    } else if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('*')) {
      const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype last = end < 0 ? n : end + 2;
      for (; i < last; ++i)
        code[i] = QLatin1Char(' ');
      --i;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const qsizetype start = i;
      QString text;
      for (++i; i < n && source[i] != c; ++i) {
        if (source[i] == QLatin1Char('\\') && i + 1 < n) text += source[i++];
        text += source[i];
      }
      for (qsizetype k = start + 1; k < i && k < n; ++k)
        code[k] = QLatin1Char(' ');
      if (c == QLatin1Char('"')) literals.append({start, text});
    }
  }
  return literals;
}

// The name of the call whose parentheses hold the given offset, and the offset of its name.
QString EnclosingCall(const QString& code, qsizetype at, qsizetype* nameStart = nullptr) {
  int depth = 0;
  for (qsizetype i = at - 1; i >= 0; --i) {
    if (code[i] == QLatin1Char(')')) ++depth;
    if (code[i] == QLatin1Char('(') && depth-- == 0) {
      qsizetype end = i;
      while (end > 0 && code[end - 1].isSpace())
        --end;
      qsizetype begin = end;
      while (begin > 0 && (code[begin - 1].isLetterOrNumber() || code[begin - 1] == '_'))
        --begin;
      if (nameStart) *nameStart = begin;
      return code.mid(begin, end - begin);
    }
    if (code[i] == QLatin1Char(';') || code[i] == QLatin1Char('{')) break;
  }
  return {};
}

// The link device's own status words: the same in every language.
const QStringList kUntranslatedTexts = {QStringLiteral("TCP NOT Connected"),
                                        QStringLiteral("TCP Timeout"), QStringLiteral("Tx Error"),
                                        QStringLiteral("Rx Error")};

TEST(TranslationFileTest, NoTextOfTheProgramBypassesTheTranslationSystem) {
  static const QStringList translating = {
      QStringLiteral("tr"), QStringLiteral("translate"), QStringLiteral("QT_TR_NOOP"),
      QStringLiteral("QT_TRANSLATE_NOOP"), QStringLiteral("QT_TRANSLATE_N_NOOP")};
  static const QStringList wrappers = {QStringLiteral("QStringLiteral"),
                                       QStringLiteral("QLatin1String"), QStringLiteral("QString"),
                                       QStringLiteral("fromUtf8"), QStringLiteral("fromLatin1")};
  // Calls that put a text before the user.
  static const QRegularExpression showing(QStringLiteral(
      "^(setText|setToolTip|setWindowTitle|setPlaceholderText|setStatusTip|setWhatsThis|"
      "setAccessibleName|setAccessibleDescription|setTitle|setInformativeText|setDetailedText|"
      "setLabelText|showMessage|addItem|addAction|information|warning|critical|question|about)$"));
  static const QRegularExpression polish(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
  // A word: two letters in a row, once escapes such as \u00B0 are left out.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression escape(QStringLiteral("\\\\(u[0-9A-Fa-f]{4}|.)"));

  int files = 0;
  for (const char* folder : {"app", "ui", "remote", "config", "link"}) {
    QDirIterator it(kSourceDir + QLatin1Char('/') + QLatin1String(folder),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
      ++files;
      const QString source = QString::fromUtf8(file.readAll());
      QString code;
      for (const Literal& literal : Literals(source, code)) {
        qsizetype callStart = 0;
        QString call = EnclosingCall(code, literal.start, &callStart);
        if (translating.contains(call)) continue;
        // QStringLiteral("...") and the like pass the text on to the call around them.
        if (wrappers.contains(call)) call = EnclosingCall(code, callStart);
        const int line = source.left(literal.start).count(QLatin1Char('\n')) + 1;
        const QString where = QStringLiteral("%1:%2: \"%3\"").arg(path).arg(line).arg(literal.text);
        EXPECT_FALSE(polish.match(literal.text).hasMatch())
            << "Polish text outside tr(): " << qPrintable(where);
        if (showing.match(call).hasMatch() &&
            word.match(QString(literal.text).remove(escape)).hasMatch()) {
          EXPECT_TRUE(kUntranslatedTexts.contains(literal.text))
              << "shown text outside tr(): " << qPrintable(where);
        }
      }
    }
  }
  EXPECT_GT(files, 10);
}

// ---- the language chosen ---------------------------------------------------------------------

TEST(LanguageTest, LangArgumentReadsTheOptionAndLeavesTheRestAlone) {
  const struct {
    QStringList arguments;
    const char* value;
  } cases[] = {
      {{QStringLiteral("TepoSauna")}, ""},
      {{QStringLiteral("TepoSauna"), QStringLiteral("--lang"), QStringLiteral("en")}, "en"},
      {{QStringLiteral("TepoSauna"), QStringLiteral("--lang=pl")}, "pl"},
      {{QStringLiteral("TepoSauna"), QStringLiteral("--lang"), QStringLiteral("EN")}, "EN"},
      {{QStringLiteral("TepoSauna"), QStringLiteral("--version"), QStringLiteral("--lang=en")},
       "en"},
      {{QStringLiteral("TepoSauna"), QStringLiteral("--lang")}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(QLatin1Char(' '))));
    EXPECT_EQ(LangArgument(c.arguments), QLatin1String(c.value));
  }
}

TEST(LanguageTest, ChooseLanguageFollowsTheFirstKnownInterfaceLanguage) {
  const QStringList pl = {QStringLiteral("pl")};
  const struct {
    QStringList uiLanguages;
    const char* cli;
    TTepoLanguage expected;
  } cases[] = {
      {{QStringLiteral("de-DE"), QStringLiteral("pl-PL"), QStringLiteral("en")}, "", TEPO_LANG_PL},
      {{QStringLiteral("de-DE"), QStringLiteral("en-GB"), QStringLiteral("pl")}, "", TEPO_LANG_EN},
      {{QStringLiteral("pl_PL")}, "", TEPO_LANG_PL},
      {{QStringLiteral("fr"), QStringLiteral("de")}, "", TEPO_LANG_EN},
      {{}, "", TEPO_LANG_EN},
      {{QStringLiteral("C")}, "", TEPO_LANG_EN},
      {{QStringLiteral("plx-XX")}, "", TEPO_LANG_EN},
      {pl, "xx", TEPO_LANG_PL},  // a value naming no language is not a choice
      {pl, "EN", TEPO_LANG_EN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.uiLanguages.join(QLatin1Char(',')) + QStringLiteral(" / ") +
                            QLatin1String(c.cli)));
    EXPECT_EQ(ChooseLanguage(c.uiLanguages, QLatin1String(c.cli)), c.expected);
  }
}

// The system locale and the command line against the language the window shows, its own texts
// and Qt's texts of the edits' context menus alike.
TEST(LanguageTest, TheWindowShowsTheChosenLanguage) {
  const struct {
    const char* locale;
    const char* cli;
    bool english;
  } cases[] = {
      {"pl_PL", "", false}, {"pl_PL", "en", true},  {"pl_PL", "pl", false},
      {"en_US", "", true},  {"en_US", "pl", false}, {"en_US", "en", true},
      {"de_DE", "", true},  {"de_DE", "pl", false}, {"de_DE", "en", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " --lang " + c.cli);
    const QStringList uiLanguages = QLocale(QLatin1String(c.locale)).uiLanguages();
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(ChooseLanguage(uiLanguages, QLatin1String(c.cli))));
    TestWindowEnvironment environment;
    TMainWindow window(nullptr, environment.Make());

    EXPECT_EQ(Controls(window).LabelTab1->text(),
              c.english ? QStringLiteral("Sauna control") : QStringLiteral("Sterowanie sauną"));
    EXPECT_EQ(Controls(window).CheckBoxConnectAuto->text(),
              c.english ? QStringLiteral("Connect automatically")
                        : QStringLiteral("Połącz automatycznie"));
    EXPECT_EQ(Controls(window).BtSelTabSettings->toolTip(),
              c.english ? QStringLiteral("Program settings (Ctrl+5)")
                        : QStringLiteral("Ustawianie parametrów programu (Ctrl+5)"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tepo Sauna 1.0"));

    std::unique_ptr<QMenu> menu(Controls(window).EditTCP_PortNum->createStandardContextMenu());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0),
              c.english ? QStringLiteral("&Undo") : QStringLiteral("&Cofnij"));
  }
}

// The program itself: the user's interface languages come from LANG and LANGUAGE, --lang
// overrides them. A bad command line makes it answer in the chosen language and end before it
// opens the window; Qt's own message about an unknown option comes in the chosen language too.
TEST(LanguageTest, TheProgramTakesItsLanguageFromTheEnvironmentAndTheCommandLine) {
  // A copy of the program in a folder of its own, whose settings name only the loopback address,
  // should it ever get as far as its window.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = dir.filePath(QStringLiteral("TepoSauna"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TEPO_APP_PATH), program));
  TestWindowEnvironment settings;
  settings.WriteSettings(QStringLiteral("127.0.0.1"), QStringLiteral("1"), true, false, false);
  ASSERT_TRUE(
      QFile::copy(settings.SettingsPath(), dir.filePath(QStringLiteral("TepoSauna_Config.xml"))));

  const struct {
    const char* lang;
    const char* language;  // LANGUAGE, the list of preferred languages
    QStringList arguments;
    const char* expected;
  } cases[] = {
      {"pl_PL.UTF-8", "", {QStringLiteral("--no-such-option")}, "Nieznana opcja"},
      {"en_US.UTF-8", "", {QStringLiteral("--no-such-option")}, "Unknown option"},
      {"de_DE.UTF-8", "", {QStringLiteral("--no-such-option")}, "Unknown option"},
      {"de_DE.UTF-8", "de:pl", {QStringLiteral("--no-such-option")}, "Nieznana opcja"},
      {"pl_PL.UTF-8", "", {QStringLiteral("--lang=en"), QStringLiteral("-x")}, "Unknown option"},
      {"de_DE.UTF-8",
       "",
       {QStringLiteral("--lang"), QStringLiteral("pl"), QStringLiteral("-x")},
       "Nieznana opcja"},
      {"pl_PL.UTF-8", "", {QStringLiteral("--lang=de")}, "Nieznany język \"de\""},
      {"en_US.UTF-8", "", {QStringLiteral("--lang=de")}, "Unknown language \"de\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LANG=") + c.lang + " LANGUAGE=" + c.language + " " +
                 c.arguments.join(QLatin1Char(' ')).toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
      env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
    if (*c.language) env.insert(QStringLiteral("LANGUAGE"), QLatin1String(c.language));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, c.arguments);
    if (!process.waitForFinished(20000)) {
      process.kill();
      process.waitForFinished(5000);
      FAIL() << "the program did not end";
    }
    EXPECT_NE(process.exitCode(), 0);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(errors.contains(QString::fromUtf8(c.expected))) << errors.toStdString();
  }
}

// Qt's own lines of the command line's help, in Qt's English, and their Polish translation.
TEST(LanguageTest, QtsCommandLineTextsAreTranslatedIntoPolish) {
  const QStringList texts = QtCommandLineTexts();
  ASSERT_FALSE(texts.isEmpty());
  for (const TTepoLanguage language : {TEPO_LANG_PL, TEPO_LANG_EN}) {
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(language));
    for (const QString& text : texts) {
      SCOPED_TRACE(text.toStdString());
      const QString shown = QCoreApplication::translate("QCommandLineParser", qPrintable(text));
      EXPECT_EQ(shown == text, language == TEPO_LANG_EN) << shown.toStdString();
    }
  }
}

// The help the program prints: in the chosen language from its first line to its last, Qt's
// headings and the lines of the help and version options included.
TEST(LanguageTest, TheHelpIsInTheChosenLanguage) {
  const struct {
    const char* lang;
    QStringList arguments;
    bool polish;
  } cases[] = {
      {"pl_PL.UTF-8", {QStringLiteral("--help")}, true},
      {"pl_PL.UTF-8", {QStringLiteral("-h"), QStringLiteral("--lang=en")}, false},
      {"en_US.UTF-8", {QStringLiteral("--help")}, false},
      {"en_US.UTF-8",
       {QStringLiteral("--lang"), QStringLiteral("pl"), QStringLiteral("--help")},
       true},
  };
  // The help's own lines, as Qt words them (without the usage line's program name).
  QStringList english;
  for (const QString& text : QtCommandLineTexts())
    english.append(QString(text).remove(QStringLiteral("%1")).trimmed());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LANG=") + c.lang + " " +
                 c.arguments.join(QLatin1Char(' ')).toStdString());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
      env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TEPO_APP_PATH), c.arguments);
    if (!process.waitForFinished(20000)) {
      process.kill();
      process.waitForFinished(5000);
      FAIL() << "the program did not end";
    }
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    ASSERT_TRUE(help.contains(QStringLiteral("--demo"))) << help.toStdString();
    const char* const expected[] = {
        "Sposób użycia:", "Opcje:", "Wyświetla pomoc o opcjach wiersza poleceń.",
        "Wyświetla numer wersji.", "Język okna"};
    for (const char* line : expected)
      EXPECT_EQ(help.contains(QString::fromUtf8(line)), c.polish) << line << "\n"
                                                                  << help.toStdString();
    for (const QString& line : english) {
      // Only the lines the help shows ("Arguments:" only with arguments, the messages never).
      if (line.startsWith(QLatin1String("Unknown")) || line.startsWith(QLatin1String("Missing")) ||
          line.startsWith(QLatin1String("Unexpected")) || line == QLatin1String("Arguments:"))
        continue;
      EXPECT_EQ(help.contains(line), !c.polish) << line.toStdString() << "\n" << help.toStdString();
    }
  }
}

// ---- the English window ----------------------------------------------------------------------

// Where a control draws its text, in window coordinates: false when the text does not fit the
// control or is cut off by a control it sits in. A label's text counts by its ink, as drawn in
// the label's font and alignment (a label that wraps: by its lines, wrapped at its width); a
// check box needs its indicator, the gap and the text, its size hint.
bool TextFits(QWidget* control, const QWidget* windowWidget, QRect& drawn) {
  QRect rect;
  QRect room = control->rect();
  if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
    room = label->contentsRect();
    rect = label->fontMetrics().boundingRect(
        room, static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
  } else if (label) {
    const QFontMetrics fm = label->fontMetrics();
    const QSize line(fm.horizontalAdvance(label->text()), fm.height());
    const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), line,
                                             label->contentsRect());
    rect =
        fm.tightBoundingRect(label->text()).translated(placed.left(), placed.top() + fm.ascent());
    room = label->contentsRect();
  } else {
    rect = QRect(QPoint(), control->sizeHint());
  }
  drawn = rect.translated(control->mapTo(windowWidget, QPoint()));
  if (!room.contains(rect)) return false;
  for (const QWidget* w = control->parentWidget(); w && w != windowWidget; w = w->parentWidget()) {
    if (!QRect(w->mapTo(windowWidget, QPoint()), w->size()).contains(drawn)) return false;
  }
  return true;
}

// The English texts have no say in the window's size: each must fit where the Polish one stood.
TEST(WindowTextsTest, EveryEnglishTextFitsItsControl) {
  TTepoTranslations translations;
  ASSERT_TRUE(translations.Install(TEPO_LANG_EN));
  TestWindowEnvironment environment;
  TMainWindow window(nullptr, environment.Make());
  window.ensurePolished();

  int checked = 0;
  const auto expectFits = [&](QWidget* control) {
    // Words, not the values the live view and the editors show (they do not change with the
    // language).
    const QString text = control->property("text").toString();
    if (!text.contains(QRegularExpression(QStringLiteral("[^\\W\\d]{2,}")))) return;
    ++checked;
    QRect drawn;
    EXPECT_TRUE(TextFits(control, &window, drawn))
        << qPrintable(control->objectName()) << " \"" << qPrintable(text) << "\" needs "
        << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
  };
  for (QLabel* label : window.findChildren<QLabel*>())
    expectFits(label);
  for (QCheckBox* box : window.findChildren<QCheckBox*>())
    expectFits(box);
  // The connection page's running look has a text of its own.
  window.ShowServerState(true);
  ASSERT_EQ(Controls(window).LabSSSerwer->text(), QStringLiteral("SERVER STOP"));
  expectFits(Controls(window).LabSSSerwer);
  EXPECT_GE(checked, 15);
}

// The editors' notes wrap within their label under the arrows, in both languages.
TEST(WindowTextsTest, TheEditorsNotesFitTheirLabelInBothLanguages) {
  const char* const notes[] = {"Brak połączenia", "Odczyt…",
                               "Sterownik nie odpowiada – otwórz edytor ponownie",
                               "Sterownik nie wczytał nastawy – otwórz edytor ponownie"};
  for (const bool english : {false, true}) {
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(english ? TEPO_LANG_EN : TEPO_LANG_PL));
    TestWindowEnvironment environment;
    TMainWindow window(nullptr, environment.Make());
    window.ensurePolished();
    for (QLabel* label : {Controls(window).LabSetTempNote, Controls(window).LabSetTimeNote}) {
      for (const char* note : notes) {
        const QString text = QCoreApplication::translate("TSetPointPage", note);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text == QString::fromUtf8(note), !english || text.isEmpty());
        label->setText(text);
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        const QFontMetrics fm = label->fontMetrics();
        for (const QString& word : text.split(QLatin1Char(' ')))
          EXPECT_LE(fm.horizontalAdvance(word), label->contentsRect().width());
      }
    }
  }
}

TEST(WindowTextsTest, ScreenshotsOfTheEnglishPagesGoNextToThePolishOnes) {
  TTepoTranslations translations;
  ASSERT_TRUE(translations.Install(TEPO_LANG_EN));
  TestWindowEnvironment environment;
  TMainWindow window(nullptr, environment.Make());
  window.show();
  const QString dir = QStringLiteral(TEPO_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  const char* const pages[] = {"0_TabPanel", "1_TabSetTemp", "2_TabSetTime", "3_TabSetSauna",
                               "4_TabConfig"};
  for (int i = 0; i < 5; ++i) {
    Controls(window).TabControl->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/page_%1_en.png").arg(QLatin1String(pages[i]))));
  }
}

}  // namespace
