// The benchmark's fair yardstick: one plain widgets window that shows what the program's window
// shows, built from the table that TepoSameContentGen writes at build time from the window
// description (resources/MainWindow.ui) and the fonts of the style book
// (resources/TepoStyle.qss), see SameContentItem.h. Every text is a QLabel with the same text,
// font, alignment and place; every picture the plain picture widget the program's pictures use
// (TPicture: the SVG drawn once, when first painted, fitted into the same box); every other
// control an empty QWidget of its size, so the tree has the program's shape. The pages of the
// stacked area other than the first are hidden, as in the program. No style sheet, no effects,
// none of the program's buttons, digits or frames: what the program takes beyond this window is
// its own cost.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include "SameContentItem.h"

class TSameContentWindow : public QWidget {
 public:
  // A text shown by the window.
  struct TText {
    QString name;  // object name of the control in the description
    QString text;
    QFont font;
    QRect box;  // in window coordinates
    bool visible;
  };
  // A picture shown by the window.
  struct TPictureShown {
    QString name;
    QString file;  // resource path of the SVG
    QRect box;     // the box it is fitted into, in window coordinates
    bool visible;
  };

  explicit TSameContentWindow(const TSameContentTable& table = kSameContentTable);

  const QList<TText>& Texts() const { return FTexts; }
  const QList<TPictureShown>& Pictures() const { return FPictures; }

 private:
  QList<TText> FTexts;
  QList<TPictureShown> FPictures;
};
