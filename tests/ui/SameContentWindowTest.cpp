// The benchmark's same-content window shows what the program's window shows: the same texts in
// the same fonts at the same places, and the same pictures in the same boxes, page by page, so
// that it cannot drift into a yardstick that draws less than the program must.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMap>

#include "Glyph.h"
#include "MainWindow.h"
#include "Picture.h"
#include "PictureButton.h"
#include "SameContentWindow.h"
#include "TepoImageList.h"
#include "TestWindow.h"

namespace {

// Turns each item into one line of plain text, so that both sides can be sorted and compared. For
// example, "LabPlan", "Brak planu / F 12px w400" and a box at (10,20) sized 100x16 give "LabPlan:
// Brak planu / F 12px w400 at 10,20 100x16". An item not visible gets " (hidden)" added.
QString Describe(const QString& name, const QString& what, const QRect& box, bool visible) {
  return QStringLiteral("%1: %2 at %3,%4 %5x%6%7")
      .arg(name, what)
      .arg(box.x())
      .arg(box.y())
      .arg(box.width())
      .arg(box.height())
      .arg(visible ? QString() : QStringLiteral(" (hidden)"));
}

// Qt gives a pixelSize of -1 for a font set in points, so such a font shows as "-1px" on its side.
QString FontText(const QFont& font) {
  return QStringLiteral("%1 %2px w%3").arg(font.family()).arg(font.pixelSize()).arg(font.weight());
}

class SameContentWindowTest : public ::testing::Test {
 protected:
  // Polishing first applies the style to the window and its children, so the fonts read below are
  // the ones drawn.
  void SetUp() override { window.ensurePolished(); }

  // Boxes are compared in the window's coordinates, so a widget nested deep in its pages is placed
  // the same as a flat one.
  QRect InWindow(const QWidget* w) const {
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
  }

  TestWindowEnvironment environment;
  TMainWindow window{nullptr, environment.Make()};
  TSameContentWindow same;
};

TEST_F(SameContentWindowTest, ShowsTheWindowsTexts) {
  QStringList expected;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    QString text;
    // Picture buttons are left out here; the pictures test compares what they show.
    if (auto* label = qobject_cast<QLabel*>(w))
      text = label->text();
    else if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<TPictureButton*>(w))
      text = static_cast<QAbstractButton*>(w)->text();
    if (!text.isEmpty())
      expected << Describe(w->objectName(), text + QLatin1String(" / ") + FontText(w->font()),
                           InWindow(w), w->isVisibleTo(&window));
  }
  QStringList shown;
  for (const TSameContentWindow::TText& t : same.Texts())
    shown << Describe(t.name, t.text + QLatin1String(" / ") + FontText(t.font), t.box, t.visible);
  // Sorting drops the order that findChildren returns, but an item repeated on one side must be
  // repeated on the other.
  expected.sort();
  shown.sort();
  EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(same.windowTitle(), window.windowTitle());
  EXPECT_EQ(same.size(), window.size());
}

TEST_F(SameContentWindowTest, ShowsTheWindowsPictures) {
  QStringList expected;
  // Boxes given in the widget's own coordinates are shifted by its place in the window; an empty
  // file name adds nothing.
  const auto add = [&](QWidget* w, const QString& file, const QRect& box) {
    if (!file.isEmpty())
      expected << Describe(w->objectName(), file, box.translated(InWindow(w).topLeft()),
                           w->isVisibleTo(&window));
  };
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (auto* picture = qobject_cast<TPicture*>(w)) {
      add(w, picture->source(), w->rect());
    } else if (auto* glyph = qobject_cast<TGlyph*>(w)) {
      if (glyph->Images()) add(w, glyph->Images()->File(glyph->imageIndex()), w->rect());
    } else if (auto* button = qobject_cast<TPictureButton*>(w)) {
      // A button with a face expects the first picture of the Bt list over its whole rect, and its
      // own image in LookPictureBox.
      if (TPictureButton::HasFace(button->look())) add(w, TImageList::Bt().File(0), w->rect());
      if (button->Images())
        add(w, button->Images()->File(button->imageIndex()), button->LookPictureBox());
    }
  }
  QStringList shown;
  for (const TSameContentWindow::TPictureShown& p : same.Pictures())
    shown << Describe(p.name, p.file, p.box, p.visible);
  expected.sort();
  shown.sort();
  EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
}

}  // namespace
