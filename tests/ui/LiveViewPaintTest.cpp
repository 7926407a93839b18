// The live view touches the screen only where something changed: a report that finds the
// register image and the port as the last one left them paints nothing, a coil paints its
// lamp and its button, and a font colour changes without touching any style sheet.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <functional>

#include "FontColor.h"
#include "PaintCounter.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

class LiveViewPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    Settle();
    TRegisterImage& sauna = window.Remote().Port().Image();
    // A busy sauna: every kind of control shows something.
    for (const auto& [reg, value] : {std::pair{15, 853},
                                     {14, 800},
                                     {118, 30},
                                     {55, 120},
                                     {41, 1},
                                     {43, 1},
                                     {46, 2},
                                     {100, 50},
                                     {101, 0x255}})
      sauna.WriteTableREG(reg, value);
    sauna.WriteTableBIT(47, true);
  }
  // Lets every pending repaint happen.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
  }
  void Report(TPortStatus state, TPortError error = ERR_NONE) {
    environment.port->shownError = error;
    window.PortTrans(state);
    Settle();
  }

  TestWindowEnvironment environment;
  TMainWindow window{nullptr, environment.Make()};
};

}  // namespace

TEST_F(LiveViewPaintTest, ASecondIdenticalReportPaintsNothing) {
  const struct {
    TPortStatus state;
    TPortError error;
    bool connected;
  } cases[] = {{PORT_TRANS, ERR_NONE, true},    {PORT_REC, ERR_NONE, true},
               {PORT_COMPLETE, ERR_NONE, true}, {PORT_ERROR, ERR_NOT_CONNECTED, false},
               {PORT_TRANS, ERR_TRANS, true},   {PORT_STOP, ERR_NONE, false},
               {PORT_IDLE, ERR_REC, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.state) << "/" << int(c.error));
    environment.client->connected = c.connected;
    Report(c.state, c.error);
    PaintCounter counter(&window);
    Report(c.state, c.error);
    EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.firstKey().toStdString();
  }
}

TEST_F(LiveViewPaintTest, ACoilRepaintsOnlyItsLampAndButton) {
  environment.client->connected = true;
  window.Remote().Port().Image().WriteTableBIT(47, false);  // every device off
  Report(PORT_COMPLETE);
  // The lamps' buttons lie on RectBtSS, on the main page: what shows through around them is
  // painted again too, and nothing else.
  QSet<QString> background;
  for (QWidget* w = Controls(window).RectBtSS; w; w = w->parentWidget())
    background.insert(w->objectName());
  const struct {
    int coil;
    TRectangle* lamp;
    TPictureButton* button;
  } coils[] = {{41, Controls(window).LampHeater, Controls(window).BtHeaterSS},
               {42, Controls(window).LampLight1, Controls(window).BtLight1SS},
               {43, Controls(window).LampLight2, Controls(window).BtLight2SS},
               {47, Controls(window).LampVent, Controls(window).BtVentSS},
               {46, Controls(window).LampAroma, Controls(window).BtAromaSS}};
  for (const auto& c : coils) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.coil << (on ? " on" : " off"));
      window.Remote().Port().Image().WriteTableBIT(c.coil, !on);
      Report(PORT_COMPLETE);
      PaintCounter counter(&window);
      window.Remote().Port().Image().WriteTableBIT(c.coil, on);
      Report(PORT_COMPLETE);
      // Lit for the first time, the button is painted anew; back to a look it showed lately,
      // it is drawn from the picture its shadow effect kept.
      if (on) {
        EXPECT_TRUE(counter.painted.contains(c.lamp->objectName()));
        EXPECT_TRUE(counter.painted.contains(c.button->objectName()));
      }
      // What lies on the button (its lamp, its name) is painted with it.
      for (const QString& name : counter.painted.keys()) {
        const QWidget* painted = window.findChild<QWidget*>(name);
        if (painted && (painted == c.button || painted->parentWidget() == c.button)) continue;
        EXPECT_TRUE(background.contains(name)) << name.toStdString() << " painted";
      }
      EXPECT_EQ(c.button->imageList(),
                on ? QStringLiteral("ImageListKR") : QStringLiteral("ImageListBR"));
    }
  }
}

// While the window cannot be seen the live view keeps still: reports that change the readings
// paint nothing; shown again, the window paints the current readings once.
TEST_F(LiveViewPaintTest, NothingIsPaintedWhileTheWindowCannotBeSeen) {
  const struct {
    const char* how;
    std::function<void(QWidget&)> conceal, reveal;
  } ways[] = {
      {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
      {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }}};
  TRegisterImage& sauna = window.Remote().Port().Image();
  environment.client->connected = true;
  int temp = 700;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Report(PORT_COMPLETE);
    way.conceal(window);
    Settle();
    PaintCounter counter(&window);
    for (TPortStatus state : {PORT_TRANS, PORT_REC, PORT_COMPLETE}) {
      sauna.WriteTableREG(14, temp += 10);  // the set temperature
      sauna.WriteTableBIT(41, temp % 20 == 0);
      Report(state);
    }
    EXPECT_TRUE(counter.painted.isEmpty()) << counter.painted.firstKey().toStdString();
    EXPECT_FALSE(Controls(window).LabelTempSet->text().startsWith(QString::number(temp / 10)));

    way.reveal(window);
    Settle();
    EXPECT_TRUE(Controls(window).LabelTempSet->text().startsWith(QString::number(temp / 10)));
    EXPECT_EQ(counter.painted.value(Controls(window).LabelTempSet->objectName()), 1);
    for (auto it = counter.painted.cbegin(); it != counter.painted.cend(); ++it)
      EXPECT_LE(it.value(), 1) << it.key().toStdString();
  }
}

// The transfer indicators change colour on nearly every report: only they are painted again,
// not the bar under them, and they show the colour on the bar's black.
TEST_F(LiveViewPaintTest, TransferIndicatorsRepaintOnlyThemselves) {
  environment.client->connected = true;
  Report(PORT_COMPLETE);
  const auto pixelsOf = [](QWidget* w, const QColor& color) {
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
  };
  const QColor greenYellow = QColor::fromRgba(0xFFADFF2F);
  const QColor forestGreen = QColor::fromRgba(0xFF228B22);
  const QColor black = QColor::fromRgba(0xFF000000);
  for (TPortStatus state : {PORT_TRANS, PORT_REC, PORT_COMPLETE, PORT_TRANS}) {
    SCOPED_TRACE(int(state));
    PaintCounter counter(&window);
    Report(state);
    EXPECT_EQ(counter.painted.keys(),
              (QList<QString>{QStringLiteral("LabRx"), QStringLiteral("LabTx")}));
  }
  EXPECT_GT(pixelsOf(Controls(window).LabTx, greenYellow), 10);
  EXPECT_GT(pixelsOf(Controls(window).LabRx, forestGreen), 10);
  EXPECT_GT(pixelsOf(Controls(window).LabTx, black),
            Controls(window).LabTx->width() * Controls(window).LabTx->height() / 2);
  // Disabled, an indicator shows its colour dimmed.
  Controls(window).LabTx->setEnabled(false);
  EXPECT_EQ(pixelsOf(Controls(window).LabTx, greenYellow), 0);
  Controls(window).LabTx->setEnabled(true);
  EXPECT_GT(pixelsOf(Controls(window).LabTx, greenYellow), 10);
}

TEST_F(LiveViewPaintTest, FontColourChangesWithoutStyleSheetsAndSurvivesARestyle) {
  QLabel* label = Controls(window).LabQ250Stat;
  const QString ownSheet = label->styleSheet();
  const QString windowSheet = window.styleSheet();
  // Pixels of the rendered label close to the given colour.
  const auto inkOf = [label](const QColor& color) {
    const QImage image = label->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        n += qAbs(p.red() - color.red()) + qAbs(p.green() - color.green()) +
                         qAbs(p.blue() - color.blue()) <
                     24
                 ? 1
                 : 0;
      }
    return n;
  };
  const QColor red = QColor::fromRgba(0xFFFF0000);
  const QColor greenYellow = QColor::fromRgba(0xFFADFF2F);
  SetFontColor(label, red);
  EXPECT_GT(inkOf(red), 10);
  SetFontColor(label, greenYellow);
  EXPECT_EQ(FontColor(label), greenYellow);
  EXPECT_GT(inkOf(greenYellow), 10);
  EXPECT_EQ(inkOf(red), 0);
  EXPECT_EQ(label->styleSheet(), ownSheet);
  EXPECT_EQ(window.styleSheet(), windowSheet);

  // A disabled label shows its colour dimmed.
  label->setEnabled(false);
  EXPECT_EQ(inkOf(greenYellow), 0);
  label->setEnabled(true);

  // A style sheet set later, on the window or the label, keeps the colour.
  window.setStyleSheet(windowSheet + QStringLiteral("\n"));
  EXPECT_GT(inkOf(greenYellow), 10);
  label->setStyleSheet(ownSheet + QStringLiteral(" font-size: 13px;"));
  EXPECT_GT(inkOf(greenYellow), 10);
  EXPECT_EQ(inkOf(red), 0);
}

TEST_F(LiveViewPaintTest, AKeptShadowPictureIsDrawnWhereTheWidgetIsPainted) {
  // The window has painted the buttons, so their effects keep pictures made at the buttons'
  // places in the window; a button painted on its own is drawn at its own place.
  TPictureButton* button = Controls(window).BtHeaterSS;
  const QImage inWindow = window.grab().toImage();
  const QImage alone = button->grab().toImage();
  const QRect picture = button->LookPictureBox();
  const QPoint origin = button->mapTo(&window, QPoint(0, 0));
  int differing = 0;
  for (int y = picture.top(); y <= picture.bottom(); ++y)
    for (int x = picture.left(); x <= picture.right(); ++x)
      differing += alone.pixel(x, y) != inWindow.pixel(origin + QPoint(x, y)) ? 1 : 0;
  EXPECT_EQ(differing, 0);
}
