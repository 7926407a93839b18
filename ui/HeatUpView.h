// The heat-up view: the ready box on the main page ("Gotowa za ~14 min (18:42)", "Gotowa"),
// the temperature curve on the parameters page, and the ready notice, which goes to the
// desktop and, where nothing else takes it, lights the ready box.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "ReadyNotifier.h"

class QLabel;
class THeatUpFeed;
class TRectangle;
class TTempCurve;

class THeatUpView : public QObject {
  Q_OBJECT
 public:
  // Makes the notifier, given what puts the ready mark into the window.
  using TNotifierMaker = std::function<TReadyNotifier*(std::function<void(const QString&)>)>;

  // The ready box on the main page and the curve on the parameters page.
  struct TControls {
    TRectangle* ReadyBox;
    QLabel* Ready;
    TTempCurve* Curve;
  };

  THeatUpView(const TControls& controls, const THeatUpFeed& heatUp,
              const TNotifierMaker& makeNotifier, QObject* parent = nullptr);
  ~THeatUpView() override;

  // Shows the estimate and the curve as the session has them.
  void Show();
  // Tells the user the set temperature has been reached.
  void NotifyReady(double setTemp);
  // Any other notice by the same way (the planned start's).
  void Notify(const QString& title, const QString& text);
  bool ShowsReadyMark() const { return FReadyMark; }

 private:
  void ShowReadyMark(bool on);
  void ShowCurve();

  TControls FControls;
  const THeatUpFeed& FHeatUp;
  std::unique_ptr<TReadyNotifier> FNotifier;
  bool FReadyMark = false;
};
