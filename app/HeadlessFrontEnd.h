// The sauna service's front end without a window: it writes one line to standard output for what
// the service does (the connect, polling, the link's state, the heat-up's estimate, the plan's
// stages and reports, the heater command a plan sends), in the chosen language, and makes a plan
// given on the command line once the readings are whole. It asks nothing: a question the window
// would ask is answered with the safe choice (no controller chosen, no heater switched on), and
// said.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>

#include "SaunaService.h"

class THeadlessFrontEnd : public QObject {
  Q_OBJECT
 public:
  // `write`: where the lines go (empty: standard output).
  explicit THeadlessFrontEnd(TSaunaService& service, std::function<void(const QString&)> write = {},
                             QObject* parent = nullptr);

  // Makes a plan for the sauna ready at the next `ready` by the sauna's clock, once the readings
  // are whole. The safety notice must be confirmed (now or kept from before).
  void PlanAt(const QTime& ready) { FPlanAt = ready; }

  // Polling from the program's start as the settings say (TSaunaService::ConnectAtStart); said
  // when they do not poll at the start.
  void ConnectAtStart();

  // Writes a line, stamped with the sauna clock's time.
  void Log(const QString& text);

  // The next `time` of day after `now`: today, or tomorrow when it has passed.
  static QDateTime NextOccurrence(const QDateTime& now, const QTime& time);

 private:
  void OnConnect(TConnectReport what, const QString& detail);
  void OnLinkState(TLinkState state);
  void OnReport();
  void OnHeatUp();
  void OnStage(TPlanStage stage);
  void OnPlanReport(TPlanReport report);
  void MakePlan();
  QString PlanText(const THeatPlan& plan) const;
  QString Clock(const QDateTime& time) const;

  TSaunaService& FService;
  std::function<void(const QString&)> FWrite;
  QTime FPlanAt;          // a plan still to make (invalid: none)
  QDateTime FReadyShown;  // the heat-up's estimated ready time last written
  QDateTime FReadyAt;     // the plan's ready time last seen
};
