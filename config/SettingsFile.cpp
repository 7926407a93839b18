#include "SettingsFile.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

const QString kRecordsElement = QStringLiteral("Records");

// Text of the root's first child element called `name`. An absent or empty element reads as
// empty text. Content that is not character data alone (a child element, a comment) has no text.
std::optional<QString> ChildText(const QDomElement& root, const QString& name) {
  if (name.isEmpty()) return QString();  // an empty name would match any element
  const QDomElement element = root.firstChildElement(name);
  QString text;
  for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
    if (!node.isText()) return std::nullopt;  // CDATA sections count as text
    text += node.toText().data();
  }
  return text;
}

std::optional<int> ToInt(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Whether elements nest deeper than maxDepth anywhere in the document. The stream reader takes
// linear time; a document that is not well-formed stops the scan where it breaks.
bool NestsDeeperThan(const QByteArray& content, int maxDepth) {
  QXmlStreamReader reader(content);
  int depth = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        if (++depth > maxDepth) return true;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

// The first of name.bad, name.bad.1, name.bad.2, ... that does not exist.
QString FreeBadFileName(const QString& fileName) {
  const QString base = fileName + QStringLiteral(".bad");
  QString candidate = base;
  for (int n = 1; QFileInfo::exists(candidate); ++n)
    candidate = base + QLatin1Char('.') + QString::number(n);
  return candidate;
}

}  // namespace

TSettingsFile::TSettingsFile() : FRecords(1) {}

TConfigRecord& TSettingsFile::NewRecord(const QString& name, TRecordType type) {
  ++FRecordsCount;
  FRecords.resize(FRecordsCount + 1);
  TConfigRecord& record = FRecords[FRecordsCount];
  record.Name = name;
  record.RType = type;
  return record;
}

void TSettingsFile::AddRecord(const QString& name, bool val) {
  NewRecord(name, TRECORD_BOOL).ValBool = val;
}

void TSettingsFile::AddRecord(const QString& name, int val) {
  NewRecord(name, TRECORD_INT).ValInt = val;
}

void TSettingsFile::AddRecord(const QString& name, const QString& val) {
  NewRecord(name, TRECORD_STR).ValStr = val;
}

int TSettingsFile::RNum(const QString& name) const {
  for (int n = 1; n <= FRecordsCount; ++n)
    if (FRecords[n].Name == name) return n;
  return 0;
}

const TConfigRecord& TSettingsFile::Record(int num) const {
  return FRecords[IsRecord(num) ? num : 0];
}

void TSettingsFile::ReadVal(int num, bool& val) const {
  val = IsRecord(num) && FRecords[num].ValBool;
}

void TSettingsFile::ReadVal(int num, int& val) const {
  val = IsRecord(num) ? FRecords[num].ValInt : 0;
}

void TSettingsFile::ReadVal(int num, QString& val) const {
  val = IsRecord(num) ? FRecords[num].ValStr : QString();
}

void TSettingsFile::WriteVal(int num, bool val) {
  if (IsRecord(num)) FRecords[num].ValBool = val;
}

void TSettingsFile::WriteVal(int num, int val) {
  if (IsRecord(num)) FRecords[num].ValInt = val;
}

void TSettingsFile::WriteVal(int num, const QString& val) {
  if (IsRecord(num)) FRecords[num].ValStr = val;
}

bool TSettingsFile::LoadDocument(const QString& fileName) {
  // Parse into a fresh document: a failed parse may leave part of a document behind.
  XMLConfig = QDomDocument();
  if (fileName.isEmpty()) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray content = file.read(MAX_FILE_SIZE + 1);
  if (content.size() > MAX_FILE_SIZE || NestsDeeperThan(content, MAX_DEPTH)) return false;
  QDomDocument loaded;
  if (!loaded.setContent(content)) return false;
  XMLConfig = loaded;
  return true;
}

// Reads one record from its element. Text that does not fit the record (an integer that does not
// convert, content that is not text alone) leaves the record as it was.
void TSettingsFile::ReadRecord(const QDomElement& root, TConfigRecord& record) {
  const std::optional<QString> text = ChildText(root, record.Name);
  if (!text) return;
  switch (record.RType) {
    case TRECORD_BOOL:
      record.ValBool = *text != QLatin1String("0");
      break;
    case TRECORD_INT: {
      const std::optional<int> value = ToInt(*text);
      if (!value) return;
      record.ValInt = *value;
      break;
    }
    case TRECORD_STR:
      break;
  }
  record.ValStr = *text;
}

void TSettingsFile::OpenFile(const QString& name) {
  if (!name.isEmpty()) FFileName = name;
  QString source = FFileName;
  if (!QFileInfo::exists(FFileName)) {
    if (!FPresetFileName.isEmpty() && QFileInfo::exists(FPresetFileName)) {
      source = FPresetFileName;  // the saves go to FileName, starting from these values
    } else {
      SaveFile(QString());
    }
  }

  FStatus = LoadDocument(source) ? STATUS_DONE : STATUS_FAILED;
  // An unreadable file of our own is kept for the user; the preset is never written anyway.
  const bool keep = FStatus == STATUS_FAILED && source == FFileName && QFileInfo(source).isFile();
  FUnreadFileName = keep ? source : QString();
  FBadFileName = keep ? FreeBadFileName(source) : QString();
  const QDomElement root = XMLConfig.documentElement();
  const std::optional<QString> countText = ChildText(root, kRecordsElement);
  const int fileCount = countText ? ToInt(*countText).value_or(0) : 0;
  if (fileCount <= 0) return;

  // The store's own count decides which records are read; the file's only whether.
  for (int n = 1; n <= FRecordsCount; ++n)
    ReadRecord(root, FRecords[n]);
  FStatus = STATUS_READ;
}

// Rebuilds the document from the records and answers its bytes.
QByteArray TSettingsFile::BuildDocument() {
  XMLConfig = QDomDocument();
  XMLConfig.appendChild(XMLConfig.createProcessingInstruction(
      QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
  QDomElement root = XMLConfig.createElement(FConfigName);
  XMLConfig.appendChild(root);

  const auto appendChild = [&](const QString& name, const QString& text) {
    if (root.isNull()) return;  // no root name: nothing to write into
    QDomElement child = XMLConfig.createElement(name);
    // A reader drops text made of white space alone; a CDATA section keeps it.
    const bool blank = !text.isEmpty() && text.trimmed().isEmpty();
    child.appendChild(blank ? QDomNode(XMLConfig.createCDATASection(text))
                            : QDomNode(XMLConfig.createTextNode(text)));
    root.appendChild(child);
  };

  appendChild(kRecordsElement, QString::number(FRecordsCount));
  for (int n = 1; n <= FRecordsCount; ++n) {
    TConfigRecord& record = FRecords[n];
    if (record.RType == TRECORD_INT) record.ValStr = QString::number(record.ValInt);
    if (record.RType == TRECORD_BOOL)
      record.ValStr = record.ValBool ? QStringLiteral("1") : QStringLiteral("0");
    appendChild(record.Name, record.ValStr);
  }
  return XMLConfig.toByteArray(2);
}

void TSettingsFile::SaveFile(const QString& name) {
  const QByteArray content = BuildDocument();
  if (!name.isEmpty()) FFileName = name;

  // No file name, no root name, a record name that is no element name or a character that XML
  // cannot carry: the file could not be written or not be read back; keep the previous one.
  if (FFileName.isEmpty() || !QDomDocument().setContent(content)) {
    FStatus = STATUS_FAILED;
    return;
  }

  // Written to a temporary file beside the target and renamed over it only when complete, so
  // a crash or a full disk never leaves a damaged or half-written settings file. Unbuffered, so
  // that a short write shows in write()'s count: a buffered one would only be flushed inside
  // commit(), which can then rename a truncated file over the old one.
  if (!KeepUnreadableFile()) {
    FStatus = STATUS_FAILED;
    return;
  }
  QSaveFile file(FFileName);
  file.setDirectWriteFallback(false);
  const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                     file.write(content) == content.size() && file.commit();
  FStatus = saved ? STATUS_DONE : STATUS_FAILED;
  if (saved) RemoveLeftoverTemporaryFiles();
}

// Moves the file that OpenFile could not read out of the way of a save that would replace it,
// never over an earlier one. False when it is still in the way.
bool TSettingsFile::KeepUnreadableFile() {
  if (FUnreadFileName.isEmpty() || FUnreadFileName != FFileName) return true;
  if (!QFileInfo(FUnreadFileName).isFile()) {
    FUnreadFileName.clear();  // gone meanwhile: nothing left to keep
    return true;
  }
  const QString target = FreeBadFileName(FUnreadFileName);
  if (!QFile::rename(FUnreadFileName, target)) return false;
  FBadFileName = target;
  FUnreadFileName.clear();
  return true;
}

// A save that is killed before it renames its temporary file leaves it behind, named after the
// settings file and a dot and six letters or digits.
void TSettingsFile::RemoveLeftoverTemporaryFiles() const {
  const QFileInfo info(FFileName);
  const QRegularExpression leftover(
      QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
  QDir dir = info.absoluteDir();
  const QStringList candidates = dir.entryList({info.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : candidates) {
    if (leftover.match(name).hasMatch()) dir.remove(name);
  }
}
