// The "Gotowa o…" dialog: the user picks the clock time the sauna is to be ready at (today while
// it lies ahead, else tomorrow) and sees at once when the heater would go on for it. Keyboard
// usable: the time takes the arrows and digits, Enter plans, Escape closes.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QTime>
#include <functional>

#include "HeatPlan.h"

class QLabel;
class QPushButton;
class QTimeEdit;

class TPlanDialog : public QDialog {
  Q_OBJECT
 public:
  // `preview`: the plan for a ready time, kept nowhere; `now`: the clock the plan is made by.
  TPlanDialog(QWidget* parent, std::function<THeatPlan(const QDateTime&)> preview,
              std::function<QDateTime()> now, QTime initial);

  // The chosen ready time: the picked clock time today while it lies ahead, else tomorrow.
  QDateTime ReadyAt() const;

  QTimeEdit* TimeEdit() const { return FTime; }
  QLabel* PreviewLabel() const { return FPreview; }
  QPushButton* PlanButton() const { return FPlan; }

  // The plan as a line of text: "Start 18:12 → gotowa 19:00", with the day when it is not today.
  static QString PlanText(const THeatPlan& plan, const QDateTime& now);
  // A clock time for the user: "19:00", "jutro 19:00" or the date.
  static QString ClockText(const QDateTime& at, const QDateTime& now);

 private:
  void ShowPreview();

  std::function<THeatPlan(const QDateTime&)> FPreviewOf;
  std::function<QDateTime()> FNow;
  QTimeEdit* FTime = nullptr;
  QLabel* FPreview = nullptr;
  QPushButton* FPlan = nullptr;
};
