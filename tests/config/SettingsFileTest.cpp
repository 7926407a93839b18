/*
 * Exercises TSettingsFile, an XML store of numbered records, through the six connection records
 * that RegisterConnectionRecords adds and TConnectionSettings reads and writes. Each test gets a
 * fresh temporary directory and one file path in it. The fixture's Open registers the records,
 * writes the given bytes to that path and calls OpenFile; the test then checks Status, the record
 * values, the file's exact bytes and what else the directory holds. The expectations fix what
 * Status means: 0 after records were read (and after a first start writes the defaults), 1 after a
 * save or a parse that yields no records, and -1 when a file cannot be read or a save fails.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <sys/resource.h>
#endif

#include "ConnectionSettings.h"
#include "SettingsFile.h"

// Found by the test's messages through the settings' own namespace.
static void PrintTo(const TConnectionSettings& s, std::ostream* os) {
  *os << "{" << s.address.toStdString() << ", " << s.port << ", " << s.constIp << ", " << s.autoIp
      << ", " << s.connectAuto << ", " << s.chosenIp.toStdString() << "}";
}

namespace {

// The program's six settings (RegisterConnectionRecords) serve as the store's records; their
// values are read and written through TConnectionSettings.
using Settings = TConnectionSettings;

// The values the records register with, in the field order PrintTo prints: address, port, constIp,
// autoIp, connectAuto, chosenIp; kDefaultFile holds them as text.
const Settings kDefaults{QStringLiteral("192.168.0.222"), 502, true, false, true, QString()};
// Differs from kDefaults in every field, so one comparison shows for each record whether it came
// from the file or kept its registered value.
const Settings kOther{QStringLiteral("127.0.0.7"), 1502, false, true, false,
                      QStringLiteral("127.0.0.8")};

// Record numbers for ReadVal and WriteVal; number 0 is the placeholder that
// RecordNumbersNamesAndThePlaceholder checks.
constexpr int kIp = RECORD_SERVER_IP;
constexpr int kPort = RECORD_SERVER_PORT;
constexpr int kConstIp = RECORD_CONST_IP;
constexpr int kAutoIp = RECORD_AUTO_IP;

// Reads all six records at once, so a single EXPECT_EQ covers every field.
Settings Values(const TSettingsFile& config) {
  return TConnectionSettings::Load(config);
}

void SetValues(TSettingsFile& config, const Settings& s) {
  s.Store(config);
}

// Reads a record's text form through the QString overload of ReadVal; the starting empty string is
// what a number outside the records returns.
QString Text(const TSettingsFile& config, int num) {
  QString text;
  config.ReadVal(num, text);
  return text;
}

// The exact bytes a save of kDefaults writes: declaration, root element, Records count first, one
// element per record in record order, two-space indent, LF endings. An empty string is written as
// an open and close tag pair, not as a self-closing element.
const QByteArray kDefaultFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TepoSauna_Config>\n"
    "  <Records>6</Records>\n"
    "  <ServerTCP-IP>192.168.0.222</ServerTCP-IP>\n"
    "  <ServerTCP-Port>502</ServerTCP-Port>\n"
    "  <ServerTCP-ConstIP>1</ServerTCP-ConstIP>\n"
    "  <ServerTCP-AutoIP>0</ServerTCP-AutoIP>\n"
    "  <ServerTCP-ConnectAuto>1</ServerTCP-ConnectAuto>\n"
    "  <ServerTCP-ChosenIP></ServerTCP-ChosenIP>\n"
    "</TepoSauna_Config>\n";

// The same layout with kOther's values; tests compare saved files with it byte for byte.
const QByteArray kOtherFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TepoSauna_Config>\n"
    "  <Records>6</Records>\n"
    "  <ServerTCP-IP>127.0.0.7</ServerTCP-IP>\n"
    "  <ServerTCP-Port>1502</ServerTCP-Port>\n"
    "  <ServerTCP-ConstIP>0</ServerTCP-ConstIP>\n"
    "  <ServerTCP-AutoIP>1</ServerTCP-AutoIP>\n"
    "  <ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto>\n"
    "  <ServerTCP-ChosenIP>127.0.0.8</ServerTCP-ChosenIP>\n"
    "</TepoSauna_Config>\n";

// The elements of kOther, without Records.
const QByteArray kOtherElements =
    "<ServerTCP-IP>127.0.0.7</ServerTCP-IP><ServerTCP-Port>1502</ServerTCP-Port>"
    "<ServerTCP-ConstIP>0</ServerTCP-ConstIP><ServerTCP-AutoIP>1</ServerTCP-AutoIP>"
    "<ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto><ServerTCP-ChosenIP>127.0.0.8</"
    "ServerTCP-ChosenIP>";

// No declaration, indent or line breaks; the variant test shows this reads the same as the full
// layout.
QByteArray Doc(const QByteArray& children) {
  return "<TepoSauna_Config>" + children + "</TepoSauna_Config>";
}

// Each test owns its QTemporaryDir, which is deleted with the fixture, so Entries sees only files
// this test made.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a valid directory every path below would be meaningless, so the test stops here.
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("TepoSauna_Config.xml"));
  }

  // A fatal assertion in this void helper only returns from the helper; the failure is still
  // recorded against the test.
  void WriteFile(const QByteArray& bytes) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // The marker cannot equal any expected content, so a test can check that no file was created.
  QByteArray ReadFile() const {
    QFile file(path_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }

  // What the directory holds; a temporary file left behind by a save would show here.
  QStringList Entries() const {
    // Hidden adds dot-files and NoDotAndDotDot drops "." and ".."; entries come back in name
    // order, which the sorted expectation in the temporary-file test relies on.
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  // A store with the program's records that has opened `bytes` as its file.
  void Open(TSettingsFile& config, const QByteArray& bytes) {
    // Records are registered before OpenFile, since reading fills only the records the store
    // already has.
    RegisterConnectionRecords(config);
    WriteFile(bytes);
    config.OpenFile(path_);
  }

  QTemporaryDir dir_;
  QString path_;
};

// Covers the first start: no file exists yet, so opening writes the registered defaults in the one
// layout and leaves no temporary file beside it.
TEST_F(SettingsFileTest, FirstStartWritesTheDefaultsAndReadsThemBack) {
  TSettingsFile config;
  // A store that has done nothing yet reports 0.
  EXPECT_EQ(config.Status(), 0);
  RegisterConnectionRecords(config);
  config.SetFileName(path_);
  // An empty name keeps the name given to SetFileName.
  config.OpenFile(QString());

  EXPECT_EQ(config.Status(), 0);
  EXPECT_EQ(ReadFile(), kDefaultFile);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("TepoSauna_Config.xml")});
  EXPECT_EQ(Values(config), kDefaults);
  const QStringList texts{QStringLiteral("192.168.0.222"),
                          QStringLiteral("502"),
                          QStringLiteral("1"),
                          QStringLiteral("0"),
                          QStringLiteral("1"),
                          QString()};
  // Records are numbered 1 to 6; the text form shows booleans as "1" or "0", the port in decimal
  // and the empty chosen address as an empty string.
  for (int n = 1; n <= 6; ++n)
    EXPECT_EQ(Text(config, n), texts[n - 1]) << n;
}

// Records must hold a positive integer for any record to be read. Its size does not limit which
// records are read: 2 and 9 both read all six. Otherwise Status is 1 and every record keeps its
// registered value.
TEST_F(SettingsFileTest, RecordsElementDecidesWhetherRecordsAreRead) {
  const struct {
    const char* records;
    bool read;
  } cases[] = {
      {"<Records>6</Records>", true},
      {"<Records>5</Records>", true},  // a file from before the sixth record
      {"<Records>2</Records>", true},  // the store's own count decides which records
      {"<Records>9</Records>", true},
      {"<Records>0</Records>", false},
      {"", false},
      {"<Records>-1</Records>", false},
      {"<Records>five</Records>", false},
      {"<Records></Records>", false},
      {"<Records><n>5</n></Records>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    TSettingsFile config;
    // The const char* is appended to a QByteArray, so the result is a QByteArray.
    const QByteArray file = Doc(c.records + kOtherElements);
    Open(config, file);
    EXPECT_EQ(config.Status(), c.read ? 0 : 1);
    EXPECT_EQ(Values(config), c.read ? kOther : kDefaults);
    // Opening an existing file never rewrites it, even when its records were not read.
    EXPECT_EQ(ReadFile(), file);  // an existing file is only read
  }
}

// Only the exact text "0" reads as false. An empty, self-closing or absent element gives empty
// text, which is not "0", so it reads true although the record registers false; "false", " 0" and
// "00" are true as well.
TEST_F(SettingsFileTest, BooleanTextZeroIsFalseAndAnythingElseTrue) {
  const struct {
    const char* element;  // ServerTCP-AutoIP, registered false
    bool value;
    const char* text;
  } cases[] = {
      {"<ServerTCP-AutoIP>0</ServerTCP-AutoIP>", false, "0"},
      {"<ServerTCP-AutoIP>1</ServerTCP-AutoIP>", true, "1"},
      {"<ServerTCP-AutoIP></ServerTCP-AutoIP>", true, ""},
      {"<ServerTCP-AutoIP/>", true, ""},
      {"", true, ""},
      {"<ServerTCP-AutoIP>false</ServerTCP-AutoIP>", true, "false"},
      {"<ServerTCP-AutoIP> 0</ServerTCP-AutoIP>", true, " 0"},
      {"<ServerTCP-AutoIP>00</ServerTCP-AutoIP>", true, "00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    TSettingsFile config;
    Open(config, Doc("<Records>5</Records>" + QByteArray(c.element)));
    EXPECT_EQ(config.Status(), 0);
    // Starting from the opposite value makes the check fail if ReadVal left the variable alone.
    bool value = !c.value;
    config.ReadVal(kAutoIp, value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Text(config, kAutoIp), QString::fromUtf8(c.text));
  }
}

// The text is converted as a base-10 int. Anything that fails (overflow, letters, a decimal point,
// a 0x prefix, empty or absent) keeps the registered 502, and the text is then empty. For example
// 2147483648 is INT_MAX + 1, so it fails and the value is 502, while -2147483648 is INT_MIN and is
// read.
TEST_F(SettingsFileTest, IntegerThatDoesNotConvertKeepsItsValue) {
  const struct {
    const char* element;  // ServerTCP-Port, registered 502
    int value;
  } cases[] = {
      {"<ServerTCP-Port>1502</ServerTCP-Port>", 1502},
      {"<ServerTCP-Port>0</ServerTCP-Port>", 0},
      {"<ServerTCP-Port>-7</ServerTCP-Port>", -7},
      {"<ServerTCP-Port>2147483647</ServerTCP-Port>", INT_MAX},
      {"<ServerTCP-Port>-2147483648</ServerTCP-Port>", INT_MIN},
      {"<ServerTCP-Port>2147483648</ServerTCP-Port>", 502},
      {"<ServerTCP-Port>-2147483649</ServerTCP-Port>", 502},
      {"<ServerTCP-Port>port</ServerTCP-Port>", 502},
      {"<ServerTCP-Port>12ab</ServerTCP-Port>", 502},
      {"<ServerTCP-Port>1.5</ServerTCP-Port>", 502},
      {"<ServerTCP-Port>0x10</ServerTCP-Port>", 502},
      {"<ServerTCP-Port></ServerTCP-Port>", 502},
      {"", 502},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    TSettingsFile config;
    Open(config,
         Doc("<Records>5</Records><ServerTCP-IP>127.0.0.7</ServerTCP-IP>" + QByteArray(c.element)));
    EXPECT_EQ(config.Status(), 0);
    // Starting at 0 shows that ReadVal writes 502 itself on a failed conversion.
    int port = 0;
    config.ReadVal(kPort, port);
    EXPECT_EQ(port, c.value);
    // The text stays in step with the value, and the other records are still read.
    EXPECT_EQ(Text(config, kPort), c.value == 502 ? QString() : QString::number(c.value));
    EXPECT_EQ(Text(config, kIp), QStringLiteral("127.0.0.7"));
  }
}

// An element holding a child element or a comment keeps its record's registered value: the
// address, 502 and constIp true stay. AutoIp (1) and ConnectAuto (0) are read, and the absent
// ChosenIP reads empty.
TEST_F(SettingsFileTest, ElementsWithMoreThanTextKeepTheirRecords) {
  TSettingsFile config;
  Open(config, Doc("<Records>5</Records>"
                   "<ServerTCP-IP>10.<b/>0.0.7</ServerTCP-IP>"
                   "<ServerTCP-Port><v>1502</v></ServerTCP-Port>"
                   "<ServerTCP-ConstIP>0<!-- off --></ServerTCP-ConstIP>"
                   "<ServerTCP-AutoIP>1</ServerTCP-AutoIP>"
                   "<ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto>"));
  EXPECT_EQ(config.Status(), 0);
  EXPECT_EQ(Values(config), (Settings{kDefaults.address, 502, true, true, false, QString()}));
}

// Every variant reads as kOther, and a save rewrites it in the one layout with LF endings and the
// TepoSauna_Config root. The "<Settings>" case shows that the root's name is not checked on
// reading.
TEST_F(SettingsFileTest, FileVariantsReadAlikeAndSaveInTheOneLayout) {
  const QByteArray cases[] = {
      Doc("<Records>5</Records>" + kOtherElements),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" +
          QByteArray(kOtherFile.mid(kOtherFile.indexOf('\n') + 1)).replace("\n", "\r\n"),
      "<Settings><Records>5</Records>" + kOtherElements + "</Settings>",
      // Records anywhere among the children, records in another order, unknown elements
      "<TepoSauna_Config><ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto><Window>3</Window>"
      "<ServerTCP-AutoIP>1</ServerTCP-AutoIP><ServerTCP-ConstIP>0</ServerTCP-ConstIP>"
      "<ServerTCP-Port>1502</ServerTCP-Port><ServerTCP-IP>127.0.0.7</ServerTCP-IP>"
      "<ServerTCP-ChosenIP>127.0.0.8</ServerTCP-ChosenIP><Records>5</Records></TepoSauna_Config>",
      // of several elements with one name, the first counts
      Doc("<Records>5</Records><Records>0</Records>" + kOtherElements +
          "<ServerTCP-Port>9</ServerTCP-Port><ServerTCP-IP>127.9.9.9</ServerTCP-IP>"),
  };
  for (const QByteArray& file : cases) {
    SCOPED_TRACE(file.constData());
    TSettingsFile config;
    Open(config, file);
    EXPECT_EQ(config.Status(), 0);
    EXPECT_EQ(Values(config), kOther);
    config.SaveFile(QString());
    EXPECT_EQ(config.Status(), 1);
    EXPECT_EQ(ReadFile(), kOtherFile);
  }
}

// A file nested n levels below the root element, with the elements of kOther beside the nest.
QByteArray Nested(int n) {
  // The nest comes after the records, so a refusal caused by depth is the only reason those
  // records could go unread.
  return Doc("<Records>5</Records>" + kOtherElements + QByteArray("<a>").repeated(n) +
             QByteArray("</a>").repeated(n));
}

// An unreadable file gives Status -1 and keeps every default, and opening leaves its bytes alone.
// BadFileName then names path + ".bad". The first save puts those bytes there and writes the
// defaults in the file's place.
TEST_F(SettingsFileTest, UnreadableFileKeepsTheRecordsAndIsKeptAsBadOnSave) {
  const QByteArray cases[] = {
      "",
      "  \n",
      "TepoSauna_Config",
      "<TepoSauna_Config><Records>5</Records>",
      Doc("<Records>5</Records>" + kOtherElements).chopped(3),
      "<TepoSauna_Config></Settings>",
      Doc("<Records>5</Records>" + kOtherElements) + "<Extra/>",
      QByteArray("\xff\xfe\x00<\x00", 5),
      // A degree sign typed in Latin-1 into a file without a declaration.
      Doc("<Records>5</Records><ServerTCP-IP>Sauna 90\xb0</ServerTCP-IP>"),
      // Larger than a settings file can be, or deeper: refused before it is parsed.
      Doc("<Records>5</Records>" + kOtherElements + "<!--" + QByteArray(64 * 1024, 'x') + "-->"),
      Nested(TSettingsFile::MAX_DEPTH),
      Nested(20000),
  };
  const QString bad = path_ + QStringLiteral(".bad");
  for (const QByteArray& file : cases) {
    // Percent-encoding keeps the binary cases printable; 100 bytes keep the trace short.
    SCOPED_TRACE(file.left(100).toPercentEncoding().constData());
    TSettingsFile config;
    Open(config, file);
    EXPECT_EQ(config.Status(), -1);
    EXPECT_EQ(Values(config), kDefaults);
    EXPECT_EQ(ReadFile(), file);
    EXPECT_EQ(config.BadFileName(), bad);
    config.SaveFile(QString());
    EXPECT_EQ(config.Status(), 1);
    EXPECT_EQ(ReadFile(), kDefaultFile);
    QFile kept(bad);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), file);
    // Removing the kept copy frees the ".bad" name for the next case, which expects it again;
    // otherwise the save would pick ".bad.1".
    kept.remove();
  }
}

// One level below MAX_DEPTH is read, while MAX_DEPTH itself is refused in the case above: this
// marks the boundary.
TEST_F(SettingsFileTest, NestingUpToTheLimitIsRead) {
  TSettingsFile config;
  Open(config, Nested(TSettingsFile::MAX_DEPTH - 1));
  EXPECT_EQ(config.Status(), 0);
  EXPECT_EQ(Values(config), kOther);
  // A file that reads well names no bad file.
  EXPECT_EQ(config.BadFileName(), QString());
}

// The second unreadable file goes to ".bad.1" because ".bad" is taken. Within one store the second
// save keeps nothing more, so each pass adds exactly one kept file.
TEST_F(SettingsFileTest, AnEarlierBadFileIsNeverOverwrittenAndTheSecondSaveKeepsNothing) {
  for (const QByteArray& old : {QByteArray("first"), QByteArray("second")}) {
    TSettingsFile config;
    Open(config, old);
    config.SaveFile(QString());
    config.SaveFile(QString());  // the unreadable file was kept once; now it is ours again
    EXPECT_EQ(config.Status(), 1);
  }
  EXPECT_EQ(Entries(), (QStringList{QStringLiteral("TepoSauna_Config.xml"),
                                    QStringLiteral("TepoSauna_Config.xml.bad"),
                                    QStringLiteral("TepoSauna_Config.xml.bad.1")}));
  QFile second(path_ + QStringLiteral(".bad.1"));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(second.readAll(), "second");
}

// As the cases show, a save removes names made of the file name, a dot and exactly six characters;
// five or seven characters, ".bad" or another file's base are left.
TEST_F(SettingsFileTest, SaveRemovesTemporaryFilesThatKilledSavesLeftBehind) {
  const QStringList names{
      QStringLiteral("TepoSauna_Config.xml.Ab3dE9"),   // a killed save's: removed
      QStringLiteral("TepoSauna_Config.xml.zzzzzz"),   // removed
      QStringLiteral("TepoSauna_Config.xml.bad"),      // kept: none of a save's
      QStringLiteral("TepoSauna_Config.xml.Ab3dE"),    // kept
      QStringLiteral("TepoSauna_Config.xml.Ab3dE9x"),  // kept
      QStringLiteral("Other.xml.Ab3dE9"),              // kept: another file's
  };
  for (const QString& name : names) {
    // Opening WriteOnly creates an empty file; it is closed when f leaves scope.
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  TSettingsFile config;
  Open(config, kOtherFile);
  EXPECT_EQ(Entries().size(), names.size() + 1);  // loading alone removes nothing
  config.SaveFile(QString());
  EXPECT_EQ(config.Status(), 1);
  // mid(2) drops the two names the save removes; sorting matches Entries' name order.
  QStringList expected = names.mid(2);
  expected << QStringLiteral("TepoSauna_Config.xml");
  expected.sort();
  EXPECT_EQ(Entries(), expected);
}

// While the user's file is missing, the preset is read and nothing is written until a save, and
// saves go to the user's file. Once that file exists it is read instead, and the preset's bytes
// never change.
TEST_F(SettingsFileTest, PresetIsReadWhileTheFileIsMissingAndNeverWritten) {
  const QString preset = dir_.filePath(QStringLiteral("preset.xml"));
  QFile presetFile(preset);
  ASSERT_TRUE(presetFile.open(QIODevice::WriteOnly));
  presetFile.write(kOtherFile);
  presetFile.close();

  TSettingsFile first;
  RegisterConnectionRecords(first);
  first.SetPresetFileName(preset);
  first.OpenFile(path_);
  EXPECT_EQ(first.Status(), 0);
  EXPECT_EQ(Values(first), kOther);
  EXPECT_EQ(ReadFile(), "<no file>");  // nothing written before the first save
  first.WriteVal(kPort, 2502);
  first.SaveFile(QString());
  EXPECT_EQ(first.Status(), 1);

  // Later starts read the user's file first.
  TSettingsFile later;
  RegisterConnectionRecords(later);
  later.SetPresetFileName(preset);
  later.OpenFile(path_);
  EXPECT_EQ(later.Status(), 0);
  Settings expected = kOther;
  // WriteVal changed the port before the first store saved, so the later store reads 2502.
  expected.port = 2502;
  EXPECT_EQ(Values(later), expected);
  ASSERT_TRUE(presetFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(presetFile.readAll(), kOtherFile);
  presetFile.close();

  // An unreadable preset is left where it is: the saves go to the user's file.
  QFile::remove(path_);
  ASSERT_TRUE(presetFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
  presetFile.write("not xml");
  presetFile.close();
  TSettingsFile broken;
  RegisterConnectionRecords(broken);
  broken.SetPresetFileName(preset);
  broken.OpenFile(path_);
  EXPECT_EQ(broken.Status(), -1);
  // No bad-file name: the unreadable file is the preset, which is neither moved nor kept.
  EXPECT_EQ(broken.BadFileName(), QString());
  broken.SaveFile(QString());
  EXPECT_EQ(ReadFile(), kDefaultFile);
  EXPECT_EQ(Entries(),
            (QStringList{QStringLiteral("preset.xml"), QStringLiteral("TepoSauna_Config.xml")}));
}

// Each spoiler makes the new document unwritable after a valid change. The save then reports -1,
// leaves the old file byte for byte, leaves no temporary file and keeps the in-memory values.
TEST_F(SettingsFileTest, FailedSaveLeavesThePreviousFileByteForByte) {
  const struct {
    const char* why;
    std::function<void(TSettingsFile&)> spoil;
  } cases[] = {
      {"a character XML cannot carry",
       [](TSettingsFile& c) { c.WriteVal(kIp, QStringLiteral("10.0.0.\x01")); }},
      {"a record name that is no element name",
       [](TSettingsFile& c) { c.AddRecord(QStringLiteral("Window size"), 3); }},
      {"no root name", [](TSettingsFile& c) { c.SetConfigName(QString()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TSettingsFile config;
    Open(config, kOtherFile);
    ASSERT_EQ(config.Status(), 0);
    config.WriteVal(kPort, 2502);
    c.spoil(config);
    config.SaveFile(QString());
    EXPECT_EQ(config.Status(), -1);
    EXPECT_EQ(ReadFile(), kOtherFile);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("TepoSauna_Config.xml")});
    int port = 0;
    config.ReadVal(kPort, port);
    EXPECT_EQ(port, 2502);  // the records keep their values
  }
}

// Opening a directory fails with -1, and so does saving over it. The directory stays empty and no
// temporary file appears beside it.
TEST_F(SettingsFileTest, SaveThatCannotBeWrittenFailsAndLeavesNothingBehind) {
  // A directory stands where the file must go, then the file's directory is missing.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("TepoSauna_Config.xml")));
  TSettingsFile config;
  RegisterConnectionRecords(config);
  config.OpenFile(path_);
  EXPECT_EQ(config.Status(), -1);
  config.SaveFile(QString());
  EXPECT_EQ(config.Status(), -1);
  EXPECT_TRUE(QFileInfo(path_).isDir());
  EXPECT_TRUE(QDir(path_).isEmpty());
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("TepoSauna_Config.xml")});

  // A save into a directory that does not exist also fails without creating it.
  config.SaveFile(dir_.filePath(QStringLiteral("missing/TepoSauna_Config.xml")));
  EXPECT_EQ(config.Status(), -1);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("TepoSauna_Config.xml")});
  // The failed open left every record at its registered value.
  EXPECT_EQ(Values(config), kDefaults);
}

#ifdef Q_OS_LINUX
// The disk fills while the new file is written: the old file must survive whole.
TEST_F(SettingsFileTest, SaveOnAFullDiskKeepsTheOldFile) {
  // Simulates a full disk by letting the process write no file larger than the old one, so writing
  // the new file fails part way through.
  TSettingsFile config;
  Open(config, kDefaultFile);
  ASSERT_EQ(config.Status(), 0);
  // A 4096-character address makes the new file far larger than kDefaultFile.
  SetValues(config, Settings{QString(4096, QLatin1Char('x')), 1, true, true, true, QString()});

  // Files may grow no larger than the old one: writing the new one fails part way.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignored, the
  // write fails with an error instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = static_cast<rlim_t>(kDefaultFile.size());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  config.SaveFile(QString());
  // The limit and the handler are restored straight after the save, before any check, so the rest
  // of the process runs without them.
  const int status = config.Status();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, -1);
  EXPECT_EQ(ReadFile(), kDefaultFile);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("TepoSauna_Config.xml")});
}
#endif

// Each case is saved by one store and opened by another. Characters XML must escape, non-ASCII
// text, leading and trailing spaces, whitespace-only text, tabs, CR, LF and CRLF, and INT_MIN and
// INT_MAX all load back unchanged.
TEST_F(SettingsFileTest, SavedValuesLoadBackUnchanged) {
  const Settings cases[] = {
      kOther,
      {QString(), 0, false, false, false, QString()},
      {QStringLiteral("a&b<c>\"d'e]]>f"), -1, true, true, true, QStringLiteral("<&>")},
      {QStringLiteral("Sauna zażółć 90 °C"), INT_MAX, true, false, true, QStringLiteral("zażółć")},
      {QStringLiteral(" 127.0.0.7 "), INT_MIN, false, true, false, QStringLiteral(" 127.0.0.8 ")},
      {QStringLiteral("   "), 65535, true, true, false, QStringLiteral("   ")},
      {QStringLiteral(" \t\n "), 1, false, false, true, QStringLiteral("\n")},
      {QStringLiteral("line\r\nbreak\rreturn\ttab"), 2, true, false, false,
       QStringLiteral("a\r\nb")},
  };
  for (const Settings& values : cases) {
    // PrintToString uses the PrintTo defined above, so the trace shows every field.
    SCOPED_TRACE(::testing::PrintToString(values));
    TSettingsFile saved;
    RegisterConnectionRecords(saved);
    SetValues(saved, values);
    // Saving with a name sets the file name; no file was opened before.
    saved.SaveFile(path_);
    ASSERT_EQ(saved.Status(), 1);
    // Saving leaves each record's text in step with its value: the port in decimal, booleans as
    // "1" or "0".
    EXPECT_EQ(Text(saved, kPort), QString::number(values.port));
    EXPECT_EQ(Text(saved, kConstIp), values.constIp ? QStringLiteral("1") : QStringLiteral("0"));

    TSettingsFile loaded;
    RegisterConnectionRecords(loaded);
    loaded.OpenFile(path_);
    EXPECT_EQ(loaded.Status(), 0);
    EXPECT_EQ(Values(loaded), values);
  }
}

// RNum matches names exactly and case-sensitively and returns 0 for none or an empty name. With
// two records of one name it returns the first (2, not 7).
TEST_F(SettingsFileTest, RecordNumbersNamesAndThePlaceholder) {
  TSettingsFile config;
  EXPECT_EQ(config.RecordsCount(), 0);
  RegisterConnectionRecords(config);
  config.AddRecord(QStringLiteral("ServerTCP-Port"), 7);  // a second record of one name
  ASSERT_EQ(config.RecordsCount(), 7);

  EXPECT_EQ(config.RNum(QStringLiteral("ServerTCP-IP")), 1);
  EXPECT_EQ(config.RNum(QStringLiteral("ServerTCP-ConnectAuto")), 5);
  EXPECT_EQ(config.RNum(QStringLiteral("ServerTCP-ChosenIP")), 6);
  EXPECT_EQ(config.RNum(QStringLiteral("ServerTCP-Port")), 2);
  EXPECT_EQ(config.RNum(QStringLiteral("servertcp-ip")), 0);
  EXPECT_EQ(config.RNum(QStringLiteral("ServerTCP")), 0);
  EXPECT_EQ(config.RNum(QString()), 0);
  // Index 0 is the placeholder, with an empty name; 1 to 6 are the registered records and 7 is the
  // added integer record.
  const TRecordType types[] = {TRECORD_STR,  TRECORD_STR,  TRECORD_INT, TRECORD_BOOL,
                               TRECORD_BOOL, TRECORD_BOOL, TRECORD_STR, TRECORD_INT};
  for (int n = 0; n <= 7; ++n)
    EXPECT_EQ(config.Record(n).RType, types[n]) << n;
  EXPECT_TRUE(config.Record(0).Name.isEmpty());

  // The overload goes by the value's type, not the record's: a boolean record's integer is its
  // own field, which the file never touches.
  config.WriteVal(kConstIp, 42);
  int num = 0;
  config.ReadVal(kConstIp, num);
  EXPECT_EQ(num, 42);

  // A write by an unknown name lands in the placeholder, which no file operation touches;
  // numbers outside the records read empty and are not written.
  config.WriteVal(config.RNum(QStringLiteral("Unknown")), "lost");
  config.WriteVal(-1, "lost");
  // 8 is past the seven records, so nothing is written. Reading it sets the flag to false rather
  // than leaving it true.
  config.WriteVal(8, true);
  bool flag = true;
  config.ReadVal(8, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(Text(config, -1), QString());
  config.SaveFile(path_);
  ASSERT_EQ(config.Status(), 1);
  EXPECT_FALSE(ReadFile().contains("lost"));
  EXPECT_FALSE(ReadFile().contains("42"));
  // The Records count written is the store's own count, 7 here.
  EXPECT_TRUE(ReadFile().contains("<Records>7</Records>"));

  // Both records of one name read the first element of that name.
  WriteFile(
      Doc("<Records>7</Records><ServerTCP-Port>1502</ServerTCP-Port>"
          "<ServerTCP-Port>9</ServerTCP-Port>"));
  // The empty name reuses the path that SaveFile(path_) set.
  config.OpenFile(QString());
  EXPECT_EQ(config.Status(), 0);
  int first = 0;
  int second = 0;
  config.ReadVal(2, first);
  config.ReadVal(7, second);
  EXPECT_EQ(first, 1502);
  EXPECT_EQ(second, 1502);
}

// Without records a save writes only the root, named by SetConfigName, and a Records count of 0;
// saving with a name also sets FileName.
TEST_F(SettingsFileTest, StoreWithoutRecordsWritesRootAndRecordsZero) {
  TSettingsFile config;
  config.SetConfigName(QStringLiteral("Cfg"));
  const QString other = dir_.filePath(QStringLiteral("other.xml"));
  config.SaveFile(other);
  EXPECT_EQ(config.Status(), 1);
  EXPECT_EQ(config.FileName(), other);
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cfg>\n  <Records>0</Records>\n</Cfg>\n");
  config.OpenFile(QString());  // an empty name keeps the file name
  EXPECT_EQ(config.FileName(), other);
  EXPECT_EQ(config.Status(), 1);  // loaded, no record to read
}

}  // namespace
