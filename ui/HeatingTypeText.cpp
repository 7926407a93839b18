#include "HeatingTypeText.h"

#include <QCoreApplication>
#include <iterator>

QString HeatingTypeText(int type) {
  // In the order of the pictures: the stove, the infrared panel, the stove with the drop, the
  // stove with the steam bowl.
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("HeatingType", "Sucha"), QT_TRANSLATE_NOOP("HeatingType", "Podczerwień"),
      QT_TRANSLATE_NOOP("HeatingType", "Kombi"), QT_TRANSLATE_NOOP("HeatingType", "Parowa")};
  if (type < 0 || type >= static_cast<int>(std::size(names))) return {};
  return QCoreApplication::translate("HeatingType", names[type]);
}
