/*
 * Implements the measuring application. notify counts paint events while measuring and times each
 * event at the outermost delivery level. Once the watched window has painted and that delivery has
 * returned, FirstFrame prints the frame time and chains two single-shot timers: first the settle
 * wait, then the measuring span. Run only stores the window and the two durations, so it must be
 * called before the event loop starts. Report prints the figures before the application quits.
 */
#include "BenchProbe.h"

#include <QFile>
#include <QMetaEnum>
#include <QTimer>
#include <algorithm>
#include <cstdio>

TProbeApplication::TProbeApplication(int& argc, char** argv) : QApplication(argc, argv) {
  FClock.start();
}

bool TProbeApplication::notify(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Paint) {
    // The window counts as painted even before measuring starts, but the frame only counts as seen
    // after the outermost notify returns.
    if (receiver == FWindow) FWindowPainted = true;
    if (FMeasuring) {
      ++FPaints;
      const QString name = receiver->objectName();
      // Unnamed objects are tallied under their class name, so unnamed widgets of one class share
      // one count.
      ++FPaintsByWidget[name.isEmpty() ? QLatin1String(receiver->metaObject()->className()) : name];
    }
  }
  // A nested delivery is passed through untimed, because the enclosing outermost delivery already
  // includes its cost.
  if (FDepth > 0) {
    ++FDepth;
    const bool done = QApplication::notify(receiver, event);
    --FDepth;
    return done;
  }
  // Delivered by the event loop itself: time it. The receiver may be gone afterwards.
  const char* const receiverClass = receiver->metaObject()->className();
  ++FDepth;
  const qint64 start = FClock.nsecsElapsed();
  const bool done = QApplication::notify(receiver, event);
  const qint64 took = FClock.nsecsElapsed() - start;
  --FDepth;
  if (FMeasuring && took > FLongestNs) {
    FLongestNs = took;
    FLongestWhat = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)) +
                   QLatin1Char('@') + QLatin1String(receiverClass);
  }
  // Checked after the outermost delivery returns, so the first paint has finished when "frame" is
  // printed.
  if (FWindowPainted && !FFrameSeen) FirstFrame();
  return done;
}

void TProbeApplication::Run(QWidget* window, double settleSeconds, double measureSeconds) {
  FWindow = window;
  FSettle = settleSeconds;
  FMeasure = measureSeconds;
}

void TProbeApplication::FirstFrame() {
  FFrameSeen = true;
  std::printf("frame %.3f\n", FClock.nsecsElapsed() / 1e6);
  std::fflush(stdout);
  if (onFrame) onFrame();
  // Seconds become milliseconds, so 0.5 gives 500 ms. Measuring starts only after this wait, which
  // keeps startup paints out of the figures.
  QTimer::singleShot(qRound(FSettle * 1000), this, [this] {
    FMeasuring = true;
    FCpuStart = std::clock();
    FMeasureStartNs = FClock.nsecsElapsed();
    if (onStart) onStart();
    QTimer::singleShot(qRound(FMeasure * 1000), this, [this] {
      if (onEnd) onEnd();
      FMeasuring = false;
      Report();
      quit();
    });
  });
}

void TProbeApplication::Report() {
  const double seconds = (FClock.nsecsElapsed() - FMeasureStartNs) / 1e9;
  const double cpu = double(std::clock() - FCpuStart) / CLOCKS_PER_SEC;
  std::printf("seconds %.3f\n", seconds);
  // CPU seconds per wall second: 0.3 s of CPU over 10 s prints 3.000.
  std::printf("cpu_percent %.3f\n", seconds > 0 ? 100.0 * cpu / seconds : 0.0);
  std::printf("paints %lld\n", static_cast<long long>(FPaints));
  std::printf("paints_per_second %.2f\n", seconds > 0 ? FPaints / seconds : 0.0);
  QList<std::pair<qint64, QString>> byWidget;
  for (auto it = FPaintsByWidget.cbegin(); it != FPaintsByWidget.cend(); ++it)
    byWidget.append({it.value(), it.key()});
  // Descending pairs put the most paints first, and equal counts fall back to the name. Only the
  // first 8 are printed.
  std::sort(byWidget.begin(), byWidget.end(), std::greater<>());
  QStringList top;
  for (qsizetype i = 0; i < byWidget.size() && i < 8; ++i)
    top << QStringLiteral("%1:%2").arg(byWidget[i].second).arg(byWidget[i].first);
  std::printf("paints_by_widget %s\n", qPrintable(top.join(QLatin1Char(' '))));
  std::printf("longest_stretch_ms %.3f\n", FLongestNs / 1e6);
  std::printf("longest_stretch_event %s\n", qPrintable(FLongestWhat));
  std::printf("peak_kib %lld\n", static_cast<long long>(PeakMemoryKiB()));
  for (const QString& line : extraResults)
    std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

qint64 PeakMemoryKiB() {
#ifdef Q_OS_LINUX
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // A line such as "VmHWM:   5120 kB" loses its key and spaces, and the first field (5120) is
    // returned in KiB.
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  }
#endif
  return -1;
}
