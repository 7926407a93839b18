// The connection settings against the settings file: the bytes a first start and the demo's
// settings writer produce, and values through a save and a load.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "ConnectionSettings.h"

// Found by the test's messages through the settings' own namespace.
static void PrintTo(const TConnectionSettings& s, std::ostream* os) {
  *os << "{" << s.address.toStdString() << ", " << s.port << ", " << s.constIp << ", " << s.autoIp
      << ", " << s.connectAuto << ", " << s.chosenIp.toStdString() << "}";
}

namespace {

// A file as written now (six records), or as written before the chosen controller was kept.
QByteArray FileWith(const char* address, int port, bool sixRecords = true) {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<TepoSauna_Config>\n"
             "  <Records>") +
         (sixRecords ? "6" : "5") +
         "</Records>\n"
         "  <ServerTCP-IP>" +
         address +
         "</ServerTCP-IP>\n"
         "  <ServerTCP-Port>" +
         QByteArray::number(port) +
         "</ServerTCP-Port>\n"
         "  <ServerTCP-ConstIP>1</ServerTCP-ConstIP>\n"
         "  <ServerTCP-AutoIP>0</ServerTCP-AutoIP>\n"
         "  <ServerTCP-ConnectAuto>1</ServerTCP-ConnectAuto>\n" +
         (sixRecords ? "  <ServerTCP-ChosenIP></ServerTCP-ChosenIP>\n" : "") +
         "</TepoSauna_Config>\n";
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

class ConnectionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path() const { return dir_.filePath(QLatin1String(TConnectionSettings::FILE_NAME)); }

  QTemporaryDir dir_;
};

TEST_F(ConnectionSettingsTest, FirstStartAndTheLoopbackWriterProduceTheKnownFiles) {
  TSettingsFile config;
  RegisterConnectionRecords(config);
  config.OpenFile(Path());  // no file yet: written with the defaults
  EXPECT_EQ(ReadAll(Path()), FileWith("192.168.0.222", 502));
  EXPECT_EQ(TConnectionSettings::Load(config), TConnectionSettings{});

  ASSERT_TRUE(WriteLoopbackSettings(Path(), 1502));
  EXPECT_EQ(ReadAll(Path()), FileWith("127.0.0.1", 1502));

  EXPECT_FALSE(WriteLoopbackSettings(dir_.filePath(QStringLiteral("missing/folder/file.xml")), 1));
}

TEST_F(ConnectionSettingsTest, ValuesComeBackFromTheFileAsTheyWereStored) {
  TConnectionSettings stored;
  stored.address = QStringLiteral("127.0.0.7");
  stored.port = 65535;
  stored.constIp = false;
  stored.autoIp = true;
  stored.connectAuto = false;
  stored.chosenIp = QStringLiteral("127.0.0.77");
  {
    TSettingsFile config;
    RegisterConnectionRecords(config);
    stored.Store(config);
    config.SaveFile(Path());
    ASSERT_EQ(config.Status(), TSettingsFile::STATUS_DONE);
  }
  TSettingsFile config;
  RegisterConnectionRecords(config);
  config.OpenFile(Path());
  ASSERT_EQ(config.Status(), TSettingsFile::STATUS_READ);
  EXPECT_EQ(TConnectionSettings::Load(config), stored);
}

// A file from before the chosen controller was kept loads as it is, with none chosen; the next
// save adds the record.
TEST_F(ConnectionSettingsTest, AFileWithoutTheChosenControllerStillLoads) {
  {
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FileWith("127.0.0.7", 1502, false));
  }
  TSettingsFile config;
  RegisterConnectionRecords(config);
  config.OpenFile(Path());
  ASSERT_EQ(config.Status(), TSettingsFile::STATUS_READ);
  TConnectionSettings expected;
  expected.address = QStringLiteral("127.0.0.7");
  expected.port = 1502;
  EXPECT_EQ(TConnectionSettings::Load(config), expected);
  config.SaveFile();
  EXPECT_EQ(ReadAll(Path()), FileWith("127.0.0.7", 1502));
}

}  // namespace
