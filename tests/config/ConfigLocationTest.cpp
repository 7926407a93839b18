#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ConfigLocation.h"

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
