// Image lists: numbered pictures that buttons and glyphs show by index, drawn crisp at any size.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// Index layout shared by ImageListSS, ImageListBR and ImageListKR. Indices 0 to 3 are the four
// heating types, in the order of register 46.
enum TImageIndex : int {
  IMAGE_HEATER = 0,
  IMAGE_HEATER_IR = 1,
  IMAGE_HEATER_CB = 2,
  IMAGE_HEATER_VAP = 3,
  IMAGE_LIGHT = 4,
  IMAGE_VENT = 5,
  IMAGE_AROMA = 6,
  IMAGE_TEMP = 7,
  IMAGE_TIME = 8,
  IMAGE_VAP = 9,
  IMAGE_SET = 10,
  IMAGE_CONFIG = 11,
  IMAGE_KEY_ENTER = 12,
  IMAGE_KEY_UP = 13,
  IMAGE_KEY_DN = 14,
  IMAGE_COUNT = 15
};

// ImageList7Seg: digits 0 to 9 at their own index, the unlit glyph at 10.
inline constexpr int SEG7_EMPTY = 10;
inline constexpr int SEG7_COUNT = 11;

// A fixed list of SVG pictures from the compiled-in resources. An index outside the list has no
// picture. The process-wide lists are reached by name or through the accessors below; the live
// view swaps a button between ImageListBR and ImageListKR and keeps its index.
class TImageList {
 public:
  TImageList(QString name, QStringList files);
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  const QString& Name() const { return FName; }
  int Count() const { return static_cast<int>(FFiles.size()); }
  bool Has(int index) const { return index >= 0 && index < Count(); }
  // Resource path of a picture; empty for an index outside the list.
  QString File(int index) const;
  // The picture's own size (its SVG canvas); empty for an index outside the list.
  QSize SourceSize(int index) const;
  // The picture drawn into a box of the given logical size with its aspect ratio kept, at the
  // device pixel ratio dpr. The pixmap's logical size is the fitted size. Null when the index
  // is outside the list or the box is empty.
  QPixmap Pixmap(int index, const QSize& box, qreal dpr = 1.0) const;

  static const TImageList& SS();
  static const TImageList& BR();
  static const TImageList& KR();
  static const TImageList& Seg7();
  static const TImageList& Bt();
  // One of the five lists by its name ("ImageListSS", ...); nullptr for any other name.
  static const TImageList* ByName(const QString& name);

 private:
  QString FName;
  QStringList FFiles;
  mutable QHash<QString, QPixmap> FCache;
};
