// The settings store's load, save and reload round trip on whatever the settings file holds:
// the values read must survive a save and a reload, and a file that cannot be read must be kept
// byte for byte.
//
// Input: the settings file's content.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ConnectionSettings.h"
#include "FuzzInput.h"
#include "SettingsFile.h"

namespace {

QByteArray Content(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In memory where the system offers it: every save is synced to disk.
  static QTemporaryDir dir(
      (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
      QStringLiteral("/tepo-fuzz-XXXXXX"));
  if (!dir.isValid()) return 0;
  const QString path = dir.filePath(QStringLiteral("TepoSauna_Config.xml"));
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(input);
  }

  TSettingsFile first;
  RegisterConnectionRecords(first);
  first.OpenFile(path);
  const bool unreadable = first.Status() == TSettingsFile::STATUS_FAILED;
  const TConnectionSettings read = TConnectionSettings::Load(first);
  first.SaveFile(QString());
  if (first.Status() == TSettingsFile::STATUS_DONE) {
    if (unreadable) FUZZ_CHECK(Content(first.BadFileName()) == input);
    TSettingsFile again;
    RegisterConnectionRecords(again);
    again.OpenFile(path);
    FUZZ_CHECK(again.Status() == TSettingsFile::STATUS_READ);
    FUZZ_CHECK(TConnectionSettings::Load(again) == read);
  } else {
    FUZZ_CHECK(Content(path) == input);  // a failed save leaves the file as it was
  }

  QDir d(dir.path());
  for (const QString& name : d.entryList(QDir::Files | QDir::Hidden))
    d.remove(name);
  return 0;
}
