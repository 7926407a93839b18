// Measuring hooks of the benchmark programs (tools/bench, run by scripts/bench.sh). The
// program itself carries none of this: only the benchmark programs create this application
// object.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QWidget>
#include <ctime>
#include <functional>

// An application object that counts paint events, times every event the event loop delivers
// (the longest such stretch is the longest time the UI thread went without returning to its
// event loop) and notes when the watched window has painted its first frame.
class TProbeApplication : public QApplication {
 public:
  TProbeApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Prints "frame" on standard output once this window has painted and flushed its first frame,
  // then waits settleSeconds, measures for measureSeconds, prints the figures and quits.
  void Run(QWidget* window, double settleSeconds, double measureSeconds);

  // Extra result lines printed with the figures ("key value").
  QStringList extraResults;
  // Called once the first frame is painted, when the measuring starts and when it ends.
  std::function<void()> onFrame, onStart, onEnd;

  bool Measuring() const { return FMeasuring; }

 private:
  void FirstFrame();
  void Report();

  QWidget* FWindow = nullptr;
  double FSettle = 0, FMeasure = 0;
  int FDepth = 0;
  bool FWindowPainted = false, FFrameSeen = false, FMeasuring = false;
  QElapsedTimer FClock;
  std::clock_t FCpuStart = 0;
  qint64 FMeasureStartNs = 0;
  qint64 FPaints = 0;
  QHash<QString, qint64> FPaintsByWidget;
  qint64 FLongestNs = 0;
  QString FLongestWhat;
};

// Peak resident memory of this process in KiB; -1 where the system does not tell.
qint64 PeakMemoryKiB();
