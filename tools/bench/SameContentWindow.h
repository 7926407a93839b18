// The benchmark's fair yardstick: one plain widgets window that shows what the program's window
// shows, built at run time from the window description (resources/TepoMainNavigation.ui) and the
// fonts of the style book (resources/TepoStyle.qss). Every text of a label, check box or push
// button becomes a QLabel with the same text, font, alignment and place; every picture (a
// picture, a glyph of an image list, a button's picture and face) becomes a QLabel showing that
// SVG drawn at the same size and place; every other control becomes an empty QWidget of its
// size, so the tree has the program's shape. The pages of the stacked area other than the first
// are hidden, as in the program. No style sheet, no effects, no custom widgets: what the program
// takes beyond this window is its own cost.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QDomElement;

class TSameContentWindow : public QWidget {
 public:
  // A text shown by the window, as the yardstick draws it.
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

  // Builds the window from the description's XML and the style book's text. An empty window
  // (and Valid() false) when the description cannot be read.
  TSameContentWindow(const QByteArray& description, const QString& styleBook);
  // The window from the description and the style book compiled into the program.
  TSameContentWindow();

  bool Valid() const { return FValid; }
  const QList<TText>& Texts() const { return FTexts; }
  const QList<TPictureShown>& Pictures() const { return FPictures; }

  // The font a control of this class and name gets from a style book: its rules for QWidget
  // and by class first, then those by name, each later rule over the earlier ones.
  static QFont StyleBookFont(const QString& styleBook, const QString& className,
                             const QString& name);

 private:
  void Build(const QDomElement& element, QWidget* parent, bool visible);
  void PlaceNavigation();
  void AddPicture(QWidget* parent, const QString& name, const QString& file, const QRect& box,
                  bool visible);

  QString FStyleBook;
  bool FValid = false;
  QList<TText> FTexts;
  QList<TPictureShown> FPictures;
};
