// Counts the paint events of a widget and of every widget inside it, by object name.
#pragma once

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* w : widget->findChildren<QWidget*>())
      w->installEventFilter(this);
  }

  QMap<QString, int> painted;

  int Total() const {
    int total = 0;
    for (int n : painted)
      total += n;
    return total;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++painted[watched->objectName()];
    return false;
  }
};
