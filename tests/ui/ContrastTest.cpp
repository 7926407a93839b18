// Every text the window shows stands out from what lies behind it as readable text must: 4.5:1,
// 3:1 for large text (18 points, or 14 points bold). The window is walked as it is drawn, page by
// page and state by state, in both languages: each visible control that draws a text gives its
// ink (its palette's, or its own painter's), the window's picture gives the colour behind it. A
// control added later is measured too. The table of colours and ratios is printed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "FakeController.h"
#include "FontColor.h"
#include "PlanDialog.h"
#include "SceneWindow.h"
#include "TempCurve.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WindowControls.h"
#include "WindowLook.h"

namespace {

// A text as drawn: where, what, in which ink on which background.
struct TTextRow {
  QString state;
  QString control;
  QString text;
  QColor ink;         // as it lands on the background (a see-through ink blended)
  QColor background;  // the colour most of the control's box shows
  double ratio = 0;
  double needed = 0;  // 0: part of a control that is switched off, which needs no contrast
  int inkPixels = 0;  // pixels of the box drawn in the ink
};

// Large text: 18 points, or 14 points bold (a pixel is three quarters of a point).
bool IsLargeText(const QFont& font) {
  const double points = font.pixelSize() > 0 ? font.pixelSize() * 0.75 : font.pointSizeF();
  return points >= 18.0 || (points >= 14.0 && font.weight() >= QFont::Bold);
}

double NeededRatio(const QFont& font) {
  return IsLargeText(font) ? 3.0 : 4.5;
}

QColor Blend(const QColor& ink, const QColor& under) {
  const double a = ink.alphaF();
  const auto mix = [a](int top, int bottom) {
    return static_cast<int>(std::lround(top * a + bottom * (1 - a)));
  };
  return QColor(mix(ink.red(), under.red()), mix(ink.green(), under.green()),
                mix(ink.blue(), under.blue()));
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The text a control draws itself (empty where it draws none: pictures, picture buttons), and
// whether it is the placeholder of an empty edit box.
QString DrawnText(const QWidget* w, bool* placeholder) {
  *placeholder = false;
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QCheckBox*>(w) ||
      qobject_cast<const QRadioButton*>(w))
    return static_cast<const QAbstractButton*>(w)->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
    if (!edit->text().isEmpty()) return edit->echoMode() == QLineEdit::Normal ? edit->text() : "*";
    *placeholder = true;
    return edit->placeholderText();
  }
  return {};
}

// The ink a control draws its text in: a label that paints itself opaquely holds its own (dimmed
// while disabled, as it draws it), any other control its palette's.
QColor InkOf(const QWidget* w, bool placeholder) {
  if (qobject_cast<const QLabel*>(w) && w->testAttribute(Qt::WA_OpaquePaintEvent)) {
    QColor ink = FontColor(w);
    if (!w->isEnabled()) ink.setAlphaF(ink.alphaF() * 0.45f);
    return ink;
  }
  const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
  return w->palette().color(group, placeholder ? QPalette::PlaceholderText : w->foregroundRole());
}

// What lies behind a box of the picture: the middle of its colours by lightness, leaving out what
// is drawn near the ink (so a border or a gradient counts as much as it covers). Sets inkPixels.
QColor BackgroundIn(const QImage& shot, const QRect& box, const QColor& ink, int* inkPixels) {
  std::vector<std::pair<int, QRgb>> pixels;
  *inkPixels = 0;
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = box.left(); x <= box.right(); ++x) {
      if (Near(line[x], ink.rgb(), 24))
        ++*inkPixels;
      else
        pixels.emplace_back(qGray(line[x]), line[x] | 0xFF000000u);
    }
  }
  if (pixels.empty()) return ink;
  const auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
  std::nth_element(pixels.begin(), middle, pixels.end());
  return QColor::fromRgb(middle->second);
}

// Every visible text of the window (or dialog) as drawn now.
std::vector<TTextRow> MeasureTexts(QWidget* root, const QString& state) {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::sendPostedEvents();
  const QImage shot = root->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal dpr = shot.devicePixelRatio();
  const QRect whole = shot.rect();
  std::vector<TTextRow> rows;
  const auto add = [&](const QWidget* w, const QString& text, QColor ink, const QFont& font,
                       bool active) {
    const QRect local = w->visibleRegion().boundingRect();
    if (local.isEmpty()) return;
    const QRect inWindow(w->mapTo(root, local.topLeft()), local.size());
    const QRect box = QRect((inWindow.topLeft() * dpr), inWindow.size() * dpr) & whole;
    if (box.isEmpty()) return;
    TTextRow row;
    row.state = state;
    row.control = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName();
    row.text = text.simplified().left(28);
    // The background first, by the ink as given; then the ink as it lands on it.
    row.background = BackgroundIn(shot, box, Blend(ink, Qt::black), &row.inkPixels);
    if (ink.alpha() < 255) {
      ink = Blend(ink, row.background);
      row.background = BackgroundIn(shot, box, ink, &row.inkPixels);
    }
    row.ink = ink;
    row.ratio = ContrastRatio(row.ink, row.background);
    row.needed = active ? NeededRatio(font) : 0;
    rows.push_back(row);
  };
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisible()) continue;
    bool placeholder = false;
    const QString text = DrawnText(w, &placeholder);
    if (!text.trimmed().isEmpty()) add(w, text, InkOf(w, placeholder), w->font(), w->isEnabled());
    // The curve paints its own texts: its scales and legend, and its notice while empty.
    if (const auto* curve = qobject_cast<const TTempCurve*>(w)) {
      QFont small = curve->font();
      small.setPixelSize(11);
      add(w, QStringLiteral("(scales, legend)"), TTempCurve::ScaleTextColor(), small, true);
      if (curve->Measured().isEmpty()) {
        QFont notice = curve->font();
        notice.setPixelSize(14);
        notice.setBold(true);
        add(w, QStringLiteral("(notice)"), TTempCurve::NoticeColor(), notice, true);
      }
    }
  }
  return rows;
}

// ---- the window in its states ----------------------------------------------------------------

// The window on the fake connection, its ready notice lighting the window's own mark.
struct TContrastWindow : TSceneWindow {
  explicit TContrastWindow(bool poll) : TSceneWindow(poll, NOTICE_MARK) {}
};

const char* const kPages[] = {"main", "set_temp", "set_time", "parameters", "connection"};

class TTable {
 public:
  void Measure(QWidget* root, const QString& state) {
    for (TTextRow& row : MeasureTexts(root, state))
      FRows.push_back(std::move(row));
  }
  void MeasurePages(TMainWindow& w, const QString& state) {
    for (int page = 0; page < 5; ++page) {
      Controls(w).TabControl->setCurrentIndex(page);
      Measure(&w, state + QLatin1Char('/') + QLatin1String(kPages[page]));
    }
    Controls(w).TabControl->setCurrentIndex(TEPO_PAGE_MAIN);
  }
  const std::vector<TTextRow>& Rows() const { return FRows; }

 private:
  std::vector<TTextRow> FRows;
};

// Prints each control's distinct look once, with the first state it was seen in, and fails on any
// text below its ratio, and on a text whose ink the picture does not show.
void CheckAndPrint(const std::vector<TTextRow>& rows, const char* language) {
  QHash<QString, bool> printed;
  std::printf("\n%s: text colours against what lies behind them\n", language);
  std::printf("%-22s %-30s %-9s %-9s %6s %5s  %s\n", "control", "text", "ink", "behind", "ratio",
              "needs", "first seen in");
  for (const TTextRow& r : rows) {
    const QString key = r.control + r.ink.name() + r.background.name() + QString::number(r.needed);
    if (printed.contains(key)) continue;
    printed.insert(key, true);
    {
      std::printf("%-22s %-30s %-9s %-9s %6.2f %5s  %s\n", qPrintable(r.control),
                  qPrintable(r.text), qPrintable(r.ink.name()), qPrintable(r.background.name()),
                  r.ratio, r.needed > 0 ? qPrintable(QString::number(r.needed, 'f', 1)) : "off",
                  qPrintable(r.state));
    }
    if (r.needed == 0) continue;
    EXPECT_GE(r.ratio, r.needed) << language << " " << qPrintable(r.state) << ": "
                                 << qPrintable(r.control) << " \"" << qPrintable(r.text) << "\" "
                                 << qPrintable(r.ink.name()) << " on "
                                 << qPrintable(r.background.name());
    EXPECT_GT(r.inkPixels, 0) << language << " " << qPrintable(r.state) << ": "
                              << qPrintable(r.control) << " shows no pixel of its ink "
                              << qPrintable(r.ink.name());
  }
}

void MeasureWindow(TTable& table) {
  {
    // The first start: polling off, nothing read yet.
    TContrastWindow s(false);
    TMainWindow& w = *s.window;
    table.MeasurePages(w, QStringLiteral("first_start"));
    Controls(w).TabControl->setCurrentIndex(TEPO_PAGE_SETTINGS);
    w.ShowServerState(true);
    table.Measure(&w, QStringLiteral("connection_running_look"));
    w.ShowServerState(false);
    Controls(w).CheckBoxIPAuto->click();
    table.Measure(&w, QStringLiteral("connection_auto_address"));
    Controls(w).CheckBoxIPConst->click();
    // A refused start: its message over the window.
    Controls(w).EditTCP_PortNum->setText(QStringLiteral("70000"));
    Controls(w).BtWiFiConnect->click();
    if (auto* box = w.findChild<QMessageBox*>()) {
      table.Measure(box, QStringLiteral("message_refused_start"));
      box->close();
    } else {
      ADD_FAILURE() << "no message about the refused start";
    }
    Controls(w).EditTCP_PortNum->setText(QStringLiteral("1502"));
    Controls(w).TabControl->setCurrentIndex(TEPO_PAGE_MAIN);

    // The header in each report of the port.
    const struct {
      const char* name;
      TPortStatus status;
      TPortError error;
    } reports[] = {
        {"port_stop", PORT_STOP, ERR_NONE},
        {"port_idle", PORT_IDLE, ERR_NONE},
        {"port_trans", PORT_TRANS, ERR_NONE},
        {"port_rec", PORT_REC, ERR_NONE},
        {"port_complete", PORT_COMPLETE, ERR_NONE},
        {"port_not_connected", PORT_ERROR, ERR_NOT_CONNECTED},
        {"port_timeout", PORT_ERROR, ERR_TIMEOUT},
        {"port_error_trans", PORT_ERROR, ERR_TRANS},
        {"port_error_rec", PORT_ERROR, ERR_REC},
        {"port_trans_after_rec_error", PORT_TRANS, ERR_REC},
        {"port_rec_after_trans_error", PORT_REC, ERR_TRANS},
    };
    for (const auto& r : reports) {
      s.environment.client->connected = r.error != ERR_NOT_CONNECTED;
      s.environment.port->shownError = r.error;
      w.PortTrans(r.status);
      table.Measure(&w, QLatin1String(r.name));
    }
  }
  {
    // Polling: live readings, the editors waiting and loaded, a command on its way, the plan's
    // dialog, a heat-up with its estimate and the ready mark, the link lost.
    TContrastWindow s(true);
    TMainWindow& w = *s.window;
    s.Ticks(3 * TContrastWindow::TURN);
    table.MeasurePages(w, QStringLiteral("live"));
    s.controller.switchesDevices = true;
    Controls(w).BtLight2SS->click();
    table.Measure(&w, QStringLiteral("live/command_pending"));
    s.TickUntil([&] { return !Controls(w).BtLight2SS->Pending(); }, 300);
    Controls(w).BtPlan->click();
    if (auto* dialog = w.findChild<TPlanDialog*>()) {
      table.Measure(dialog, QStringLiteral("plan_dialog"));
      dialog->reject();
    } else {
      ADD_FAILURE() << "the plan's dialog did not open";
    }
    Controls(w).BtSelTabTemp->click();
    table.Measure(&w, QStringLiteral("editor_temp_waiting"));
    EXPECT_TRUE(s.TickUntil([&] { return Controls(w).BtSetTempWrite->isEnabled(); }, 300));
    table.Measure(&w, QStringLiteral("editor_temp_loaded"));
    Controls(w).BtSelTabTime->click();
    table.Measure(&w, QStringLiteral("editor_time_waiting"));
    EXPECT_TRUE(s.TickUntil([&] { return Controls(w).BtSetTimeWrite->isEnabled(); }, 300));
    table.Measure(&w, QStringLiteral("editor_time_loaded"));
    Controls(w).BtSelTabMain->click();

    s.room.heater = true;
    EXPECT_TRUE(s.TickUntil([&] { return Controls(w).RectReady->isVisible(); },
                            60 * TContrastWindow::TURN));
    s.Ticks(3 * TContrastWindow::TURN);
    table.MeasurePages(w, QStringLiteral("heating"));
    EXPECT_TRUE(s.TickUntil([&] { return w.ShowsReadyMark(); }, 100 * TContrastWindow::TURN));
    table.MeasurePages(w, QStringLiteral("ready_mark"));

    s.environment.client->connected = false;
    s.environment.port->shownError = ERR_NOT_CONNECTED;
    s.environment.port->Report(PORT_ERROR);
    s.Ticks(2 * TContrastWindow::TURN);
    table.MeasurePages(w, QStringLiteral("link_lost"));
  }
}

TEST(ContrastTest, EveryTextMeetsItsRatioInEachPageAndState) {
  TTable polish;
  MeasureWindow(polish);
  ASSERT_GT(polish.Rows().size(), 100u);
  CheckAndPrint(polish.Rows(), "pl");

  TTepoTranslations translations;
  ASSERT_TRUE(translations.Install(TEPO_LANG_EN));
  TTable english;
  MeasureWindow(english);
  CheckAndPrint(english.Rows(), "en");
}

}  // namespace
