// The window at other scales: fitted to small screens (scaled down uniformly, whole on the
// screen's free area, every control on screen) and drawn at a device pixel ratio of 2 (laid out
// as at 1, pictures drawn sharp, no text cut). The screens come from the offscreen platform's
// screen configuration (scale-screens.json, given by the test's QT_QPA_PLATFORM).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QStackedWidget>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "Glyph.h"
#include "Picture.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "TestWindow.h"
#include "WaitFor.h"
#include "WindowControls.h"
#include "WindowScale.h"

// Rectangles and points as a failure prints them.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
void PrintTo(const QPoint& p, std::ostream* os) {
  *os << p.x() << ',' << p.y();
}

namespace {

std::string Text(const QRect& r) {
  std::ostringstream os;
  PrintTo(r, &os);
  return os.str();
}

const QSize kDesign(TMainWindow::CLIENT_WIDTH, TMainWindow::CLIENT_HEIGHT);

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == QLatin1String(name)) return screen;
  ADD_FAILURE() << "no screen " << name
                << ": run with QT_QPA_PLATFORM=offscreen:configfile=tests/ui/scale-screens.json";
  return nullptr;
}

TEST(ScreenFitTest, ScaleKeepsTheWindowAndItsFrameInsideTheFreeArea) {
  const struct {
    const char* what;
    QMargins frame;
    QRect available;
    qreal scale;
  } cases[] = {
      {"a large screen: as designed", {1, 30, 1, 1}, {0, 0, 1920, 1160}, 1.0},
      {"exactly the window's room", {0, 0, 0, 0}, {0, 0, 420, 884}, 1.0},
      {"1366x768 less a 40 px panel", {1, 30, 1, 1}, {0, 0, 1366, 728}, 697.0 / 884},
      {"1280x720 without panels", {2, 2, 2, 2}, {0, 0, 1280, 720}, 716.0 / 884},
      {"a narrow free area", {0, 0, 0, 0}, {0, 0, 378, 1000}, 0.9},
      {"too small even at the least scale", {1, 30, 1, 1}, {0, 0, 800, 600}, 0.75},
      {"a screen beside another", {0, 20, 0, 0}, {1366, 0, 1280, 720}, 700.0 / 884},
  };
  for (const auto& c : cases) {
    const qreal scale = TScreenFit::FitScale(kDesign, c.frame, c.available);
    EXPECT_NEAR(scale, c.scale, 1e-9) << c.what;
    if (scale > TWindowScale::MIN_SCALE) {
      const QRect client = TWindowScale::Scaled(QRect(QPoint(0, 0), kDesign), scale);
      EXPECT_LE(client.height() + c.frame.top() + c.frame.bottom(), c.available.height()) << c.what;
      EXPECT_LE(client.width() + c.frame.left() + c.frame.right(), c.available.width()) << c.what;
    }
  }
}

TEST(ScreenFitTest, PlacedMovesTheFrameInsideTheFreeAreaAsLittleAsPossible) {
  const QRect available(0, 40, 1366, 728);
  const struct {
    QRect frame;
    QPoint at;
  } cases[] = {
      {{100, 100, 340, 700}, {100, 68}},   // below the bottom: moved up
      {{-50, 60, 340, 600}, {0, 60}},      // off the left edge
      {{1200, 50, 340, 600}, {1026, 50}},  // off the right edge
      {{300, 0, 340, 600}, {300, 40}},     // under the top panel
      {{100, 100, 340, 800}, {100, 40}},   // taller than the area: the title bar stays on it
      {{500, 100, 340, 600}, {500, 100}},  // inside: not moved
  };
  for (const auto& c : cases)
    EXPECT_EQ(TScreenFit::Placed(c.frame, available), c.at) << Text(c.frame);
}

TEST(WindowScaleTest, StyleSheetSizesScaleWithFontsRoundedDown) {
  const struct {
    const char* sheet;
    qreal scale;
    const char* scaled;
  } cases[] = {
      {"QWidget { font-size: 13px; }", 0.8, "QWidget { font-size: 10px; }"},
      {"#A { font-size: 80px; border: 1px solid #1E90FF; }", 0.75,
       "#A { font-size: 60px; border: 1px solid #1E90FF; }"},
      {"#B { padding: 4px 6px; margin: 0px; width: 88px; }", 0.75,
       "#B { padding: 3px 5px; margin: 0px; width: 66px; }"},
      {"#C { font-size: 12px; border-radius: 3px; }", 2,
       "#C { font-size: 24px; border-radius: 6px; }"},
      {"#D { font-size: 13px; }", 1, "#D { font-size: 13px; }"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TWindowScale::ScaledStyleSheet(QString::fromLatin1(c.sheet), c.scale),
              QString::fromLatin1(c.scaled))
        << c.sheet << " at " << c.scale;
}

// The controls a user sees: every widget of the window that is not hidden, Qt's own parts of
// the stock controls and other windows left out.
QList<QWidget*> Controls(QWidget* window) {
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || w->isHidden() || w->objectName().isEmpty() ||
        w->objectName().startsWith(QLatin1String("qt_")))
      continue;
    controls << w;
  }
  return controls;
}

// The labels and buttons whose text does not fit the room they have, by name.
QMap<QString, QString> CutTexts(QWidget* window) {
  QMap<QString, QString> cut;
  for (QWidget* w : Controls(window)) {
    if (!w->isVisible()) continue;
    QString text;
    QSize need;
    QRect room = w->contentsRect();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
      if (text.isEmpty() || label->textFormat() == Qt::RichText) continue;
      const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
      room.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
      need = QFontMetrics(label->font())
                 .boundingRect(room, flags | int(label->alignment()), text)
                 .size();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
      if (text.isEmpty()) continue;
      need = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, text);
    } else {
      continue;
    }
    if (need.width() > room.width() || need.height() > room.height())
      cut.insert(w->objectName(), QStringLiteral("\"%1\" needs %2x%3 in %4x%5")
                                      .arg(text)
                                      .arg(need.width())
                                      .arg(need.height())
                                      .arg(room.width())
                                      .arg(room.height()));
  }
  return cut;
}

// Runs check on each page of the window, the main page last.
template <typename F>
void OnEachPage(TMainWindow& window, F check) {
  for (int page : {1, 2, 3, 4, 0}) {
    Controls(window).TabControl->setCurrentIndex(page);
    QCoreApplication::processEvents();
    check(page);
  }
}

// The texts cut on each page as the window is now, that are not cut as designed.
void ExpectNoMoreCutTexts(TMainWindow& window, const QMap<int, QMap<QString, QString>>& designed) {
  OnEachPage(window, [&](int page) {
    const auto cut = CutTexts(&window);
    for (auto it = cut.cbegin(); it != cut.cend(); ++it)
      EXPECT_TRUE(designed.value(page).contains(it.key()))
          << "page " << page << ": " << it.key().toStdString() << " " << it.value().toStdString();
  });
}

QMap<int, QMap<QString, QString>> CutTextsOnEachPage(TMainWindow& window) {
  QMap<int, QMap<QString, QString>> cut;
  OnEachPage(window, [&](int page) { cut.insert(page, CutTexts(&window)); });
  return cut;
}

// The window moved to the screen (shown there if it is not shown yet); the fit follows it there
// by itself.
void ShowOn(TMainWindow& window, QScreen* screen) {
  window.setScreen(screen);
  window.move(screen->availableGeometry().topLeft() + QPoint(40, 40));
  if (!window.isVisible()) window.show();
  ASSERT_TRUE(WaitFor([&] { return window.isVisible() && window.screen() == screen; }));
  QCoreApplication::processEvents();
}

TEST(WindowScaleTest, WindowFitsSmallScreensWithEveryControlOnIt) {
  TestWindowEnvironment env;
  TMainWindow window(nullptr, env.Make());
  QScreen* desk = ScreenNamed("desk");
  ASSERT_NE(desk, nullptr);
  ShowOn(window, desk);
  const auto cutAtDesign = CutTextsOnEachPage(window);
  const QImage designed = window.grab().toImage();
  // Fitted from now on: as designed on this screen, scaled down when moved to a smaller one (its
  // frame, moved there at 40, 40, would reach below the screen's bottom).
  new TScreenFit(&window);
  EXPECT_EQ(TWindowScale::Of(&window), 1.0);
  for (const char* name : {"laptop", "small"}) {
    SCOPED_TRACE(name);
    QScreen* screen = ScreenNamed(name);
    ASSERT_NE(screen, nullptr);
    ShowOn(window, screen);
    const QRect available = screen->availableGeometry();
    const qreal scale = TWindowScale::Of(&window);
    EXPECT_GE(scale, TWindowScale::MIN_SCALE);
    EXPECT_LT(scale, 1.0);
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << Text(window.frameGeometry()) << " on " << Text(available);
    // The proportions are kept to the rounding of a pixel.
    EXPECT_NEAR(window.width() / scale, kDesign.width(), 1.0 / scale);
    EXPECT_NEAR(window.height() / scale, kDesign.height(), 1.0 / scale);
    OnEachPage(window, [&](int page) {
      for (QWidget* w : Controls(&window)) {
        if (!w->isVisible()) continue;
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(available.contains(global))
            << "page " << page << ": " << w->objectName().toStdString() << " at " << Text(global);
      }
    });
    ExpectNoMoreCutTexts(window, cutAtDesign);
  }
  // On a screen with room for it the window is as designed again, to the pixel.
  ShowOn(window, desk);
  EXPECT_EQ(TWindowScale::Of(&window), 1.0);
  EXPECT_EQ(window.size(), kDesign);
  EXPECT_EQ(window.grab().toImage(), designed);
}

// Grey level of a pixel, 0 to 255.
int Grey(QRgb p) {
  return (qRed(p) * 11 + qGreen(p) * 16 + qBlue(p) * 5) / 32;
}

// How sharp a picture is: the mean square of the steps of grey between neighbouring pixels. An
// edge drawn over one pixel counts more than the same edge blurred over two.
double Sharpness(const QImage& image) {
  double sum = 0;
  for (int y = 0; y + 1 < image.height(); ++y)
    for (int x = 0; x + 1 < image.width(); ++x) {
      const int here = Grey(image.pixel(x, y));
      const int right = Grey(image.pixel(x + 1, y)) - here;
      const int below = Grey(image.pixel(x, y + 1)) - here;
      sum += right * right + below * below;
    }
  return sum / qMax(1, (image.width() - 1) * (image.height() - 1));
}

// The mean difference of grey between two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      sum += std::abs(Grey(a.pixel(x, y)) - Grey(b.pixel(x, y)));
  return sum / (a.width() * a.height());
}

QImage Grab(QWidget& window) {
  QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

TEST(WindowScaleTest, AtHigherDisplayScalesLaidOutAsAtOnceWithSharpPicturesAndNoTextCut) {
  // How much sharper each picture must be than the picture drawn at 1 enlarged smoothly (the
  // mean square of its steps of grey: an edge over one pixel counts more than the same edge
  // blurred over two), and how far it must be from the picture at 1 enlarged by repeating pixels,
  // against how far the smooth enlargement is. A picture drawn for the pixels it has passes both;
  // one drawn at 1 and enlarged fails one of them (smoothly: blurred; else: blocks). At 1.25 blocks
  // of one and two pixels are too close to a picture drawn at that scale to tell by this.
  const struct {
    const char* screen;
    qreal dpr;
    double sharperBy;
    double offBlocksBy;
  } cases[] = {{"hidpi", 2.0, 1.8, 0.5}, {"hidpi150", 1.5, 1.4, 0.85}, {"hidpi125", 1.25, 1.25, 0}};
  // One window at a time (the window is the program's one): drawn at 1 first, then moved to
  // each screen of more pixels.
  QScreen* desk = ScreenNamed("desk");
  ASSERT_NE(desk, nullptr);
  TestWindowEnvironment env;
  TMainWindow window(nullptr, env.Make());
  new TScreenFit(&window);
  ShowOn(window, desk);
  const auto cutAtOne = CutTextsOnEachPage(window);
  QMap<int, QImage> atOne;
  OnEachPage(window, [&](int page) { atOne.insert(page, Grab(window)); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    QScreen* screen = ScreenNamed(c.screen);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->devicePixelRatio(), c.dpr);
    ShowOn(window, screen);
    ASSERT_EQ(window.devicePixelRatioF(), c.dpr);
    EXPECT_EQ(TWindowScale::Of(&window), 1.0);
    ExpectNoMoreCutTexts(window, cutAtOne);

    OnEachPage(window, [&](int page) {
      const QImage one = atOne.value(page);
      const QImage many = Grab(window);
      ASSERT_EQ(many.size(), (QSizeF(one.size()) * c.dpr).toSize());
      // Laid out as at 1: brought back to its size the picture is the one drawn at 1, up to the
      // finer edges of its texts and pictures.
      const QImage back = many.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      EXPECT_LT(MeanDifference(back, one), 3.0) << "page " << page;
      // Each picture drawn for the pixels it has, not the picture drawn at 1 enlarged.
      for (QWidget* w : Controls(&window)) {
        if (!w->isVisible() || !(qobject_cast<TGlyph*>(w) || qobject_cast<TPicture*>(w) ||
                                 qobject_cast<TPictureButton*>(w)))
          continue;
        // A button's picture alone, without the face and the shadows around it.
        auto* button = qobject_cast<TPictureButton*>(w);
        const QRect own = button ? button->LookPictureBox() : w->rect();
        const QRect box = own.translated(w->mapTo(&window, QPoint(0, 0)));
        const QRect scaledBox(QPointF(QPointF(box.topLeft()) * c.dpr).toPoint(),
                              (QSizeF(box.size()) * c.dpr).toSize());
        const QImage sharp = many.copy(scaledBox);
        const QImage enlarged =
            one.copy(box).scaled(scaledBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage blocky =
            one.copy(box).scaled(scaledBox.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const double drawn = Sharpness(sharp);
        const double blurred = Sharpness(enlarged);
        if (blurred < 1.0) continue;  // nothing drawn there on this page
        const double offBlocks = MeanDifference(sharp, blocky);
        const double smoothOffBlocks = MeanDifference(enlarged, blocky);
        const std::string what =
            "page " + std::to_string(page) + ": " + w->objectName().toStdString();
        EXPECT_GE(drawn, c.sharperBy * blurred) << what << " " << drawn << " against " << blurred;
        EXPECT_GE(offBlocks, c.offBlocksBy * smoothOffBlocks)
            << what << " " << offBlocks << " against " << smoothOffBlocks;
      }
    });
  }
}

}  // namespace
