#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "ConfigLocation.h"

namespace {

// Makes a folder immutable, or normal again: in an immutable folder not even root can create a
// file. False where the system does not allow it (no privilege, a file system without the flag).
bool SetImmutable(const QString& dir, bool on) {
#ifdef Q_OS_LINUX
  const int fd = open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
#else
  Q_UNUSED(dir);
  Q_UNUSED(on);
  return false;
#endif
}

}  // namespace

TEST(ConfigLocation, BesideTheProgramWhenWritableElseInTheUsersFolder) {
  QStandardPaths::setTestModeEnabled(true);  // keeps the user's real folders out of it
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString name = QStringLiteral("TepoSauna_Config.xml");

  EXPECT_EQ(SettingsFilePath(tmp.path(), name), QDir(tmp.path()).filePath(name));
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{});  // the probe leaves nothing behind

  // A program folder where no file can be created (here: a file standing in its place; tests
  // run as root, where permissions stop nothing).
  const QString notADir = tmp.filePath(QStringLiteral("program"));
  QFile blocker(notADir);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  const QString path = SettingsFilePath(notADir, name);
  EXPECT_EQ(path, QDir(userDir).filePath(name));
  EXPECT_TRUE(QDir(userDir).exists());
  QStandardPaths::setTestModeEnabled(false);
}

TEST(ConfigLocation, TheFileBesideAReadOnlyProgramIsItsUsersPreset) {
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString name = QStringLiteral("TepoSauna_Config.xml");
  const QString beside = tmp.filePath(name);
  EXPECT_EQ(SettingsPresetPath(tmp.path(), name), QString());  // no file there
  QFile file(beside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_EQ(SettingsPresetPath(tmp.path(), name), QString());  // writable: it is the file itself

  if (!SetImmutable(tmp.path(), true)) {
    QStandardPaths::setTestModeEnabled(false);
    GTEST_SKIP() << "no read-only folder can be made here";
  }
  const QString preset = SettingsPresetPath(tmp.path(), name);
  const QString path = SettingsFilePath(tmp.path(), name);
  SetImmutable(tmp.path(), false);
  EXPECT_EQ(preset, beside);
  EXPECT_EQ(
      path,
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(name));
  QStandardPaths::setTestModeEnabled(false);
}
