// The words beside the window's pictures: which device each button switches, the heating type's
// name, which work time is which, in both languages, clear of the pictures and borders and
// readable against what lies behind them; and the first start, which shows no readings until a
// controller has answered and points the way to the connection page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "FontColor.h"
#include "HeatingTypeText.h"
#include "TepoImageList.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WindowControls.h"
#include "WindowLook.h"

namespace {

// Where a label draws its text, in the label's coordinates, wrapped where the label wraps.
QRect TextRect(const QLabel* label) {
  const QFontMetrics fm(label->font());
  const int flags =
      static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
  return fm.boundingRect(label->contentsRect(), flags, label->text());
}

// The ink of a label's one-line text (the work times' digits), in the label's coordinates.
QRect InkRect(const QLabel* label) {
  const QFontMetrics fm(label->font());
  const QSize line(fm.horizontalAdvance(label->text()), fm.height());
  const QRect placed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), line,
                                           label->contentsRect());
  return fm.tightBoundingRect(label->text()).translated(placed.left(), placed.top() + fm.ascent());
}

QRect InParent(const QLabel* label, const QRect& rect) {
  return rect.translated(label->pos());
}

class WindowLabelsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TMainWindow> Open() {
    auto window = std::make_unique<TMainWindow>(nullptr, environment.Make());
    window->ensurePolished();
    return window;
  }
  // A report of a good reply with the heating type in the image.
  static void Reply(TMainWindow& w, int heatingType) {
    w.Remote().Port().Image().WriteTableREG(SaunaMap::REG_HEATING_TYPE, heatingType);
    w.PortTrans(PORT_COMPLETE);
  }
  TestWindowEnvironment environment;
};

}  // namespace

// In each language, every name of a device or a heating type stays left of its button's picture,
// clear of the lamp and inside the face's border; the words over the work times stay clear of
// their digits; the first start's note and the demo's mark fit their boxes.
TEST_F(WindowLabelsTest, NamesFitBesideTheirPicturesInBothLanguages) {
  for (const TTepoLanguage language : {TEPO_LANG_PL, TEPO_LANG_EN}) {
    SCOPED_TRACE(LanguageName(language).toStdString());
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(language));
    auto window = Open();
    TMainWindow& w = *window;

    // The device buttons with their names, and the heating type with its caption and each name.
    std::vector<std::pair<QLabel*, QString>> onButtons = {
        {Controls(w).LabAroma, Controls(w).LabAroma->text()},
        {Controls(w).LabVent, Controls(w).LabVent->text()},
        {Controls(w).LabLight1, Controls(w).LabLight1->text()},
        {Controls(w).LabLight2, Controls(w).LabLight2->text()},
        {Controls(w).LabHeater, Controls(w).LabHeater->text()},
        {Controls(w).Label7, Controls(w).Label7->text()}};
    for (int type = 0; type < 4; ++type)
      onButtons.push_back({Controls(w).LabHeatingType, HeatingTypeText(type)});
    for (const auto& [label, text] : onButtons) {
      SCOPED_TRACE(label->objectName().toStdString() + " \"" + text.toStdString() + "\"");
      ASSERT_FALSE(text.isEmpty());
      label->setText(text);
      auto* button = qobject_cast<TPictureButton*>(label->parentWidget());
      ASSERT_NE(button, nullptr);
      const QRect inLabel = TextRect(label);
      EXPECT_TRUE(label->contentsRect().contains(inLabel));
      const QRect drawn = InParent(label, inLabel);
      EXPECT_TRUE(button->rect().adjusted(4, 4, -4, -4).contains(drawn)) << "on the border";
      EXPECT_FALSE(drawn.intersects(button->LookPictureBox())) << "over the picture";
      for (const QObject* child : button->children()) {
        if (const auto* lamp = qobject_cast<const TRectangle*>(child)) {
          EXPECT_FALSE(drawn.intersects(lamp->geometry())) << "over the lamp";
        }
      }
    }
    // The two words over the work times, widest digits in the times.
    Controls(w).LabWorkTimer->setText(QStringLiteral("88:88"));
    Controls(w).LabSetWorkTime->setText(QStringLiteral("88:88"));
    for (QLabel* title : {Controls(w).LabWorkTimerTitle, Controls(w).LabSetWorkTimeTitle}) {
      SCOPED_TRACE(title->objectName().toStdString());
      const QRect drawn = InParent(title, TextRect(title));
      EXPECT_TRUE(title->geometry().contains(drawn));
      for (QLabel* time : {Controls(w).LabWorkTimer, Controls(w).LabSetWorkTime})
        EXPECT_FALSE(drawn.intersects(InParent(time, InkRect(time))));
    }
    // The first start's note and its button, the demo's mark.
    Controls(w).LabDemo->setText(
        QCoreApplication::translate("TTepoDemo", "POKAZ: symulowana sauna"));
    for (QLabel* label : {Controls(w).LabFirstStart, Controls(w).LabDemo}) {
      SCOPED_TRACE(label->objectName().toStdString());
      EXPECT_TRUE(label->contentsRect().contains(TextRect(label)));
    }
    EXPECT_LE(Controls(w).BtFirstStart->sizeHint().width(), Controls(w).BtFirstStart->width());
  }
}

// Each text of the labels stands out from every pixel behind it (the window drawn without the
// label) at least 4.5:1.
TEST_F(WindowLabelsTest, TheirTextsReadAgainstWhatLiesBehindThem) {
  auto window = Open();
  TMainWindow& w = *window;
  w.show();  // the buttons' shadow effects tell their looks apart by what is visible
  Controls(w).LabHeatingType->setText(HeatingTypeText(1));
  Controls(w).LabDemo->setText(QStringLiteral("POKAZ"));
  for (QLabel* label :
       {Controls(w).LabAroma, Controls(w).LabVent, Controls(w).LabLight1, Controls(w).LabLight2,
        Controls(w).LabHeater, Controls(w).LabHeatingType, Controls(w).LabWorkTimerTitle,
        Controls(w).LabSetWorkTimeTitle, Controls(w).LabDemo, Controls(w).LabFirstStart}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QRect text = TextRect(label).translated(label->mapTo(&w, QPoint()));
    label->hide();
    const QImage behind = w.grab().toImage();
    label->show();
    const QColor ink = FontColor(label);
    double worst = 21;
    for (int y = text.top(); y <= text.bottom(); ++y) {
      for (int x = text.left(); x <= text.right(); ++x)
        worst = std::min(
            worst, ContrastRatio(ink, behind.pixelColor(QPoint(x, y) * behind.devicePixelRatio())));
    }
    EXPECT_GE(worst, 4.5) << qPrintable(ink.name());
  }
}

// The heating type's name follows register 46 once the controller has answered; a value that is
// no heating type names none.
TEST_F(WindowLabelsTest, TheHeatingTypeShowsItsNameBesideItsPicture) {
  auto window = Open();
  EXPECT_EQ(Controls(*window).LabHeatingType->text(), QString());  // nothing read yet
  const struct {
    int type;
    const char* name;
  } cases[] = {{0, "Sucha"}, {1, "Podczerwień"}, {2, "Kombi"}, {3, "Parowa"},
               {4, ""},      {2, "Kombi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Reply(*window, c.type);
    EXPECT_EQ(Controls(*window).LabHeatingType->text(), QString::fromUtf8(c.name));
    EXPECT_EQ(Controls(*window).BtSaunaMode->imageIndex(), c.type);
  }
}

// Until the first good reply whatever the link does, the display shows no readings and the main
// page says that no controller has answered, in the place of the controller's type and firmware;
// the first good reply shows the readings, and a link lost later does not bring the note back.
TEST_F(WindowLabelsTest, TheFirstStartShowsNoReadingsUntilAControllerAnswers) {
  auto window = Open();
  TMainWindow& w = *window;
  TRegisterImage& sauna = window->Remote().Port().Image();
  sauna.WriteTableREG(SaunaMap::REG_TEMP, 853);
  sauna.WriteTableREG(SaunaMap::REG_SET_TEMP, 900);
  sauna.WriteTableREG(SaunaMap::REG_WORK_TIMER, 30);
  sauna.WriteTableREG(SaunaMap::REG_SET_WORK_TIME, 120);
  sauna.WriteTableREG(SaunaMap::REG_FIRMWARE, 0x213);
  const auto expectReadings = [&w](bool shown) {
    EXPECT_EQ(Controls(w).RectFirstStart->isVisibleTo(&w), !shown);
    EXPECT_EQ(Controls(w).Rectangle2->isVisibleTo(&w), shown);
    EXPECT_EQ(Controls(w).Rectangle7->isVisibleTo(&w), shown);
    EXPECT_EQ(Controls(w).LEDDisp2->imageIndex(), shown ? 8 : SEG7_EMPTY);
    EXPECT_EQ(Controls(w).LEDDisp3->imageIndex(), shown ? 5 : SEG7_EMPTY);
    EXPECT_EQ(Controls(w).LabelTempSet->text(), QString::fromUtf8(shown ? "90°C" : "--°C"));
    EXPECT_EQ(Controls(w).LabWorkTimer->text(), QLatin1String(shown ? "00:30" : "--:--"));
    EXPECT_EQ(Controls(w).LabSetWorkTime->text(), QLatin1String(shown ? "02:00" : "--:--"));
    EXPECT_EQ(Controls(w).PieWorkTimer->endAngle(), shown ? 90.0 : 0.0);
  };
  expectReadings(false);
  const struct {
    TPortStatus state;
    TPortError error;
    bool shown;
  } reports[] = {
      {PORT_STOP, ERR_NONE, false},
      {PORT_TRANS, ERR_NONE, false},
      {PORT_ERROR, ERR_NOT_CONNECTED, false},
      {PORT_ERROR, ERR_TIMEOUT, false},
      {PORT_IDLE, ERR_REC, false},
      {PORT_COMPLETE, ERR_NONE, true},
      {PORT_ERROR, ERR_NOT_CONNECTED, true},
      {PORT_STOP, ERR_NONE, true},
  };
  for (const auto& r : reports) {
    SCOPED_TRACE(testing::Message() << int(r.state) << "/" << int(r.error));
    environment.client->connected = r.state != PORT_STOP && r.error != ERR_NOT_CONNECTED;
    environment.port->shownError = r.error;
    w.PortTrans(r.state);
    expectReadings(r.shown);
  }
  EXPECT_EQ(Controls(w).LabConVersion->text(), QStringLiteral("2.13"));
}

// The note's button opens the connection page as the navigation bar's gear does: by a click, or,
// being the main page's first stop, by Ctrl+1 and Enter.
TEST_F(WindowLabelsTest, TheFirstStartsButtonOpensTheConnectionPage) {
  for (const bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys);
    auto window = Open();
    ASSERT_EQ(Controls(*window).TabControl->currentIndex(), TEPO_PAGE_MAIN);
    if (byKeys) {
      window->show();
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
      QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
      ASSERT_EQ(QApplication::focusWidget(), Controls(*window).BtFirstStart);
      QTest::keyClick(Controls(*window).BtFirstStart, Qt::Key_Return);
    } else {
      Controls(*window).BtFirstStart->click();
    }
    EXPECT_EQ(Controls(*window).TabControl->currentIndex(), TEPO_PAGE_SETTINGS);
    EXPECT_EQ(window->TepoMode, TEPO_MODE_SETTINGS);
    EXPECT_EQ(Controls(*window).LabSSSerwer->text(),
              QStringLiteral("SERWER STOP"));  // polling from the start
  }
}
