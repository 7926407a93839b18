// The benchmark of TepoSauna (scripts/bench.sh runs it under Xvfb with a window manager). Three
// roles:
//   TepoSaunaBench --window --port N --settle S --seconds S [--minimized]
//       the program's window, built as the program builds it, with settings that name
//       127.0.0.1:N, and the measuring hooks of BenchProbe; with --minimized the window is
//       minimised once its first frame is painted;
//   TepoSaunaBench --link --port N --settle S --seconds S
//       the sauna remote alone polling 127.0.0.1:N, with no window and no display;
//   TepoSaunaBench --driver --sim SIM --same SAME --bare BARE [--seconds S] [--runs N]
//       runs the simulator, this program's window, the same-content window
//       (SameContentWindow.h), the bare window (BareWindow.cpp) and the link alone side by
//       side, and prints the figures.
// Every connection goes to 127.0.0.1 only.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchProbe.h"
#include "ConnectionSettings.h"
#include "MainWindow.h"
#include "ReadyNotifier.h"
#include "SaunaRemote.h"
#include "SimulatorProcess.h"

namespace {

// Returns the word after the flag; a missing flag, or one given last, yields the fallback.
QString Arg(const QStringList& args, const char* name, const QString& fallback = {}) {
  const int i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

// Nearest rank with rounding: of five values, p = 0.5 picks index 2 and p = 0.95 picks round(3.8)
// = 4, the largest; an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
  return values[i];
}

// ---- the window ------------------------------------------------------------------------------

int RunWindow(int argc, char** argv) {
  TProbeApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TepoSauna"));
  const QStringList args = QCoreApplication::arguments();
  const int port = Arg(args, "--port", QStringLiteral("1502")).toInt();

  // The temporary folder holds the loopback settings for the port and the heat-up data, and is
  // removed when this function returns; a failed settings write ends the role with 2.
  QTemporaryDir dir;
  if (!WriteLoopbackSettings(dir.filePath(QLatin1String(TConnectionSettings::FILE_NAME)), port))
    return 2;

  TTepoEnvironment environment;
  environment.settingsDir = dir.path();
  environment.dataDir = dir.path();  // the heat-ups of the simulated sauna stay here
  environment.subnetSource = LoopbackSubnetSource();  // the simulator is all there is to find
  // A measuring run reaches no desktop: the window's own mark is the only notice.
  environment.makeNotifier = [](std::function<void(const QString&)> showMark) {
    return new TDesktopNotifier(nullptr, std::move(showMark), 0);
  };
  TMainWindow window(nullptr, environment);
  QApplication::setWindowIcon(window.windowIcon());

  // Request period: the time between two requests sent.
  QElapsedTimer clock;
  // One clock runs for the whole process, so the send times stamped below can be subtracted from
  // each other.
  clock.start();
  std::vector<qint64> sent;
  qint64 replies = 0;
  // Only while the probe is measuring: each PORT_TRANS report is stamped as a request sent, and
  // each PORT_REC is counted as a reply.
  QObject::connect(&window.Remote(), &TSaunaRemote::report, [&](TPortStatus state) {
    if (app.Measuring()) {
      if (state == PORT_TRANS) sent.push_back(clock.nsecsElapsed());
      if (state == PORT_REC) ++replies;
    }
  });
  app.onEnd = [&] {
    std::vector<double> periods;
    // n stamped sends give n - 1 periods, from nanoseconds to milliseconds; sends at 0 and 300 500
    // 000 ns give one period of 300.50 ms.
    for (size_t i = 1; i < sent.size(); ++i)
      periods.push_back((sent[i] - sent[i - 1]) / 1e6);
    // The driver reads these figures by their first word: requests, replies, period_median_ms and
    // period_p95_ms.
    app.extraResults
        << QStringLiteral("requests %1").arg(sent.size())
        << QStringLiteral("replies %1").arg(replies)
        << QStringLiteral("period_median_ms %1").arg(Percentile(periods, 0.5), 0, 'f', 2)
        << QStringLiteral("period_p95_ms %1").arg(Percentile(periods, 0.95), 0, 'f', 2);
  };
  if (args.contains(QStringLiteral("--minimized"))) {
    app.onFrame = [&window] { window.showMinimized(); };
    // Whether the window really left the screen: a virtual display without a window manager
    // leaves a minimised window where it is.
    app.onStart = [&app, &window] {
      const QWindow* handle = window.windowHandle();
      app.extraResults << QStringLiteral("exposed_while_minimized %1")
                              .arg(handle && handle->isExposed() ? 1 : 0);
    };
  }
  app.Run(&window, Arg(args, "--settle").toDouble(), Arg(args, "--seconds").toDouble());
  window.show();
  return app.exec();
}

// ---- the link alone --------------------------------------------------------------------------

int RunLink(int argc, char** argv) {
  // A core application only: the link role opens no window and needs no display.
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const int port = Arg(args, "--port", QStringLiteral("1502")).toInt();
  const double settle = Arg(args, "--settle").toDouble();
  const double seconds = Arg(args, "--seconds").toDouble();
  QTemporaryDir dir;
  // The remote's heat-up file sits in a temporary folder that goes away with the process.
  TSaunaRemote remote(nullptr, dir.filePath(QStringLiteral("heatups.json")));
  qint64 requests = 0;
  bool measuring = false;
  QObject::connect(&remote, &TSaunaRemote::report, [&](TPortStatus state) {
    // Requests are counted only once the settle time is over.
    if (measuring && state == PORT_TRANS) ++requests;
  });
  remote.StartPolling(QStringLiteral("127.0.0.1"), port);
  QElapsedTimer clock;
  std::clock_t cpuStart = 0;
  // After the settle seconds, measuring starts; after the further seconds the figures are printed
  // and the loop quits. qRound turns 2.5 s into 2500 ms.
  QTimer::singleShot(qRound(settle * 1000), &app, [&] {
    measuring = true;
    clock.start();
    cpuStart = std::clock();
    QTimer::singleShot(qRound(seconds * 1000), &app, [&] {
      const double elapsed = clock.nsecsElapsed() / 1e9;
      // std::clock counts this process's CPU time, so the ratio times 100 is percent of one core:
      // 0.3 s of CPU over 60 s is 0.5 %.
      const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
      // The frame line has to be printed: RunChild sets ok only once it has seen one.
      std::printf("frame 0\n");
      std::printf("cpu_percent %.3f\n", elapsed > 0 ? 100.0 * cpu / elapsed : 0.0);
      std::printf("requests %lld\n", static_cast<long long>(requests));
      std::printf("peak_kib %lld\n", static_cast<long long>(PeakMemoryKiB()));
      std::fflush(stdout);
      app.quit();
    });
  });
  return app.exec();
}

// ---- the driver ------------------------------------------------------------------------------

struct TChildRun {
  bool ok = false;
  double frameMs = -1;  // from the start of the process to its first painted frame
  QHash<QString, QString> results;
  // A missing or non-numeric result reads as 0.
  double Num(const char* key) const { return results.value(QLatin1String(key)).toDouble(); }
};

// Starts the program, reads its standard output in 50 ms waits and splits each line at its first
// space into key and value. The first line that starts with "frame " only stamps frameMs, the time
// from the start. A later line with the same key replaces the earlier value. ok needs a normal
// exit, code 0 and a frame line.
TChildRun RunChild(const QString& program, const QStringList& args, int timeoutMs) {
  TChildRun run;
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  QElapsedTimer t;
  t.start();
  p.start();
  if (!p.waitForStarted(5000)) {
    std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
    return run;
  }
  QByteArray errors;
  for (;;) {
    const bool more = p.waitForReadyRead(50);
    // Standard error is drained at every turn and kept, to be printed only if the run fails.
    errors += p.readAllStandardError();
    while (p.canReadLine()) {
      const QString line = QString::fromUtf8(p.readLine()).trimmed();
      if (line.startsWith(QLatin1String("frame ")) && run.frameMs < 0) {
        run.frameMs = t.nsecsElapsed() / 1e6;
        continue;
      }
      const int space = line.indexOf(QLatin1Char(' '));
      if (space > 0) run.results.insert(line.left(space), line.mid(space + 1));
    }
    // The loop ends only after a wait that brought no data while the process has stopped, so
    // output written just before exit is still read.
    if (!more && p.state() == QProcess::NotRunning) break;
    // A run past timeoutMs is killed and returned with ok false, whatever it printed.
    if (t.elapsed() > timeoutMs) {
      p.kill();
      p.waitForFinished(5000);
      std::fprintf(stderr, "%s did not finish in time\n", qPrintable(program));
      return run;
    }
  }
  errors += p.readAllStandardError();
  run.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && run.frameMs >= 0;
  if (!run.ok)
    std::fprintf(stderr, "%s failed (exit %d):\n%s\n", qPrintable(program), p.exitCode(),
                 errors.constData());
  return run;
}

// The simulator on 127.0.0.1 and a free port, stopping by itself after maxSeconds; its log is
// not needed.
bool StartSim(TSimulatorProcess& sim, const QStringList& extra, int maxSeconds) {
  const bool started =
      sim.Start(0, QStringList{QStringLiteral("--max-seconds"), QString::number(maxSeconds)} +
                       extra) == TSimulatorProcess::START_OK;
  if (!started) std::fprintf(stderr, "the simulator did not start\n");
  return started;
}

// Write Single Register requests to the simulator at 127.0.0.1:port, each waiting for its echo.
bool WriteRegisters(int port, const std::vector<std::pair<int, int>>& writes) {
  QTcpSocket socket;
  socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
  if (!socket.waitForConnected(2000)) return false;
  quint16 id = 0;
  for (const auto& [reg, value] : writes) {
    ++id;
    // A Modbus TCP request: transaction id, protocol 0, length 6, unit 1, function 6 (Write Single
    // Register), then register and value, each high byte first; ids start at 1.
    const char frame[12] = {
        char(id >> 8),    char(id & 0xFF),   0, 0, 0, 6, 1, 6, char(reg >> 8), char(reg & 0xFF),
        char(value >> 8), char(value & 0xFF)};
    socket.write(frame, sizeof frame);
    QByteArray echo;
    // The reply is taken as the 12-byte echo; fewer bytes after a 2 s wait fail the whole list of
    // writes.
    while (echo.size() < 12 && socket.waitForReadyRead(2000))
      echo += socket.readAll();
    if (echo.size() < 12) return false;
  }
  return true;
}

double Median(std::vector<double> v) {
  return Percentile(std::move(v), 0.5);
}

const char* Verdict(bool met) {
  return met ? "met" : "NOT MET";
}

int RunDriver(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const QString self = QCoreApplication::applicationFilePath();
  const QString simPath = Arg(args, "--sim");
  const QString barePath = Arg(args, "--bare");
  const QString samePath = Arg(args, "--same");
  const int seconds = Arg(args, "--seconds", QStringLiteral("60")).toInt();
  const int shortSeconds = Arg(args, "--short-seconds", QStringLiteral("15")).toInt();
  const int runs = Arg(args, "--runs", QStringLiteral("7")).toInt();
  if (simPath.isEmpty() || barePath.isEmpty() || samePath.isEmpty()) {
    std::fprintf(stderr,
                 "usage: %s --driver --sim SIM --same SAME --bare BARE [--seconds S] [--runs N]\n",
                 qPrintable(self));
    return 2;
  }
  auto child = [&](const char* role, int port, double settle, double measure,
                   const QStringList& extra = {}) {
    // The child's timeout is its settle and measuring time plus 60 s: settle 3 and 60 s give
    // 123000 ms.
    return RunChild(
        self,
        QStringList{QLatin1String(role), QStringLiteral("--port"), QString::number(port),
                    QStringLiteral("--settle"), QString::number(settle),
                    QStringLiteral("--seconds"), QString::number(measure)} +
            extra,
        qRound((settle + measure) * 1000) + 60000);
  };
  auto window = [&](int port, double settle, double measure, const QStringList& extra = {}) {
    return child("--window", port, settle, measure, extra);
  };
  // A yardstick window (bare or same-content) to its first frame and its peak memory.
  auto yardstick = [](const QString& program) {
    // Half a second to settle and nothing measured: only the first frame and the peak memory are
    // used from these runs.
    return RunChild(program,
                    {QStringLiteral("--settle"), QStringLiteral("0.5"), QStringLiteral("--seconds"),
                     QStringLiteral("0")},
                    30000);
  };
  // Printed only, to label the figures; xcb when the variable is unset.
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
  std::printf("TepoSauna benchmark: platform %s, display %s\n\n", qPrintable(platform),
              qPrintable(qEnvironmentVariable("DISPLAY")));

  // Start-up and memory, the program and the yardsticks taking turns.
  double frameRatio = 0, memoryRatio = 0;
  {
    TSimulatorProcess sim(simPath, TSimulatorProcess::LOG_DROP);
    // 30 s for each round of three windows, plus 60 s, keeps the simulator up for every run.
    if (!StartSim(sim, {}, 30 * runs + 60)) return 1;
    std::vector<double> frame[3], memory[3];
    // The three windows take turns in each round, so drift on the machine falls on all of them
    // alike.
    for (int i = 0; i < runs; ++i) {
      const TChildRun bare = yardstick(barePath);
      const TChildRun same = yardstick(samePath);
      const TChildRun program = window(sim.Port(), 0.5, 0);
      // Any failed child ends the driver with 1 before any figure is printed.
      if (!bare.ok || !same.ok || !program.ok) return 1;
      int k = 0;
      // Index 0 is the program, 1 the same-content window and 2 the bare one; peak KiB are divided
      // into MiB.
      for (const TChildRun* run : {&program, &same, &bare}) {
        frame[k].push_back(run->frameMs);
        memory[k].push_back(run->Num("peak_kib") / 1024);
        ++k;
      }
    }
    double f[3], m[3];
    for (int k = 0; k < 3; ++k) {
      f[k] = Median(frame[k]);
      m[k] = Median(memory[k]);
    }
    // Both targets compare with the same-content window: 260 ms against 200 ms gives 1.30, still
    // met, since the test is <= 1.3.
    frameRatio = f[0] / f[1];
    memoryRatio = m[0] / m[1];
    std::printf(
        "Start-up, median of %d runs each   program  same-content  bare  "
        "program/same  target   program/bare\n",
        runs);
    std::printf("  first painted frame (ms)       %8.1f %10.1f %8.1f %9.2f  <= 1.30 %-7s %6.2f\n",
                f[0], f[1], f[2], frameRatio, Verdict(frameRatio <= 1.3), f[0] / f[2]);
    std::printf("  peak memory (MiB)              %8.1f %10.1f %8.1f %9.2f  <= 1.30 %-7s %6.2f\n\n",
                m[0], m[1], m[2], memoryRatio, Verdict(memoryRatio <= 1.3), m[0] / m[2]);
  }

  auto polling = [&](const char* title, const QStringList& simArgs,
                     const std::vector<std::pair<int, int>>& writes) {
    TSimulatorProcess sim(simPath, TSimulatorProcess::LOG_DROP);
    // A simulator that does not start yields an empty run, with ok false and every figure 0, and
    // nothing is printed for it.
    if (!StartSim(sim, simArgs, seconds + 60)) return TChildRun{};
    // A failed write is only reported; the window still runs, against values the writes did not
    // change.
    if (!writes.empty() && !WriteRegisters(sim.Port(), writes))
      std::fprintf(stderr, "simulator write failed\n");
    // Three seconds to settle before the measured seconds.
    const TChildRun run = window(sim.Port(), 3, seconds);
    if (!run.ok) return run;
    const double cpu = run.Num("cpu_percent");
    std::printf("%s, %d s\n", title, seconds);
    std::printf("  CPU, %% of one core                %8.2f\n", cpu);
    std::printf("  paint events per second           %8.2f\n", run.Num("paints_per_second"));
    std::printf("  paint events by widget            %s\n",
                qPrintable(run.results.value(QStringLiteral("paints_by_widget"))));
    std::printf("  requests sent / replies read      %8.0f / %.0f\n", run.Num("requests"),
                run.Num("replies"));
    std::printf("  request period median / p95 (ms)  %8.2f / %.2f\n", run.Num("period_median_ms"),
                run.Num("period_p95_ms"));
    std::printf("  longest UI-thread stretch (ms)    %8.2f  (%s)\n", run.Num("longest_stretch_ms"),
                qPrintable(run.results.value(QStringLiteral("longest_stretch_event"))));
    std::printf("  peak memory (MiB)                 %8.1f\n\n", run.Num("peak_kib") / 1024);
    return run;
  };
  // Heater on, longest work time and highest set temperature, light 1 on.
  const std::vector<std::pair<int, int>> busy = {{102, 630}, {2, 331}, {102, 1100},
                                                 {2, 330},   {2, 110}, {2, 111}};
  const TChildRun idle = polling("Polling the simulator, unchanged values", {}, {});
  const TChildRun fast = polling("Polling the simulator at --speed 600, heater on",
                                 {QStringLiteral("--speed"), QStringLiteral("600")}, busy);

  // The window minimised while polling unchanged values, beside the link polling alone.
  TChildRun minimized, link;
  {
    TSimulatorProcess sim(simPath, TSimulatorProcess::LOG_DROP);
    // Both runs use this simulator, one after the other, so it is kept up for twice the seconds
    // plus 60.
    if (StartSim(sim, {}, 2 * seconds + 60)) {
      minimized = window(sim.Port(), 3, seconds, {QStringLiteral("--minimized")});
      link = child("--link", sim.Port(), 3, seconds);
    }
  }
  // If the simulator did not start, both runs stay empty, every figure prints 0 and the ratio
  // falls back to 0.
  const double linkCpu = link.Num("cpu_percent");
  const double minimizedCpu = minimized.Num("cpu_percent");
  std::printf("Polling unchanged values, the window minimised and the link alone, %d s each\n",
              seconds);
  std::printf("  CPU, %% of one core                %8.2f / %.2f  (ratio %.2f)\n", minimizedCpu,
              linkCpu, linkCpu > 0 ? minimizedCpu / linkCpu : 0.0);
  // A nonzero exposed_while_minimized means the window was still exposed after being minimised;
  // the note explains a high paint count.
  std::printf("  paint events while minimised      %8.0f%s\n", minimized.Num("paints"),
              minimized.Num("exposed_while_minimized") > 0
                  ? "  (the window stayed on the screen: no window manager?)"
                  : "");
  std::printf("  requests sent, window / link      %8.0f / %.0f\n", minimized.Num("requests"),
              link.Num("requests"));
  std::printf("  peak memory (MiB), window / link  %8.1f / %.1f\n\n",
              minimized.Num("peak_kib") / 1024, link.Num("peak_kib") / 1024);

  // The UI thread while the controller does not answer, and while nothing listens.
  std::printf("Longest UI-thread stretch after the first frame, %d s each\n", shortSeconds);
  // The worst stretch starts from the two polling runs; a run that failed adds 0.
  double worst = std::max(idle.Num("longest_stretch_ms"), fast.Num("longest_stretch_ms"));
  std::printf("  simulator answering               %8.2f ms\n", worst);
  // One run's line, which also counts towards the worst stretch.
  const auto stretchLine = [&worst](const char* label, const TChildRun& run) {
    std::printf("  %-33s %8.2f ms  (%s; CPU %.2f %%, %.1f paint events/s)\n", label,
                run.Num("longest_stretch_ms"),
                qPrintable(run.results.value(QStringLiteral("longest_stretch_event"))),
                run.Num("cpu_percent"), run.Num("paints_per_second"));
    // Each line printed here can also raise worst, which the targets use.
    worst = std::max(worst, run.Num("longest_stretch_ms"));
  };
  {
    TSimulatorProcess sim(simPath, TSimulatorProcess::LOG_DROP);
    // --silent-every 1 makes the simulator the controller that does not answer.
    if (StartSim(sim, {QStringLiteral("--silent-every"), QStringLiteral("1")}, shortSeconds + 60)) {
      stretchLine("simulator silent", window(sim.Port(), 1, shortSeconds));
    }
  }
  {
    // A port that was just free: the simulator is started for it and stopped again.
    int port = 0;
    {
      TSimulatorProcess sim(simPath, TSimulatorProcess::LOG_DROP);
      // The simulator stops when this inner block ends, before the window starts, so the window
      // polls a port nothing listens on. If the simulator did not start, port stays 0 and the run
      // is skipped.
      if (StartSim(sim, {}, 10)) port = sim.Port();
    }
    if (port > 0) {
      stretchLine("simulator absent", window(port, 1, shortSeconds));
    }
  }
  // What waking up ten times a second costs on this machine, for scale.
  const TChildRun floor =
      RunChild(barePath,
               {QStringLiteral("--settle"), QStringLiteral("1"), QStringLiteral("--seconds"),
                QString::number(shortSeconds), QStringLiteral("--tick-ms"), QStringLiteral("100")},
               qRound(shortSeconds * 1000.0) + 30000);
  // A bare run that failed prints 0 % here.
  std::printf(
      "\nFor scale: the bare window with an empty 100 ms timer, %d s: CPU %.2f %% of one core\n",
      shortSeconds, floor.Num("cpu_percent"));

  std::printf("\nTargets\n");
  std::printf("  first painted frame <= 1.3 x the same-content window's: %.2f  %s\n", frameRatio,
              Verdict(frameRatio <= 1.3));
  std::printf("  peak memory <= 1.3 x the same-content window's: %.2f  %s\n", memoryRatio,
              Verdict(memoryRatio <= 1.3));
  // Both runs must have succeeded, so a missing pair reads NOT MET even when both CPU figures are
  // 0.
  const bool minimizedMet = minimized.ok && link.ok && minimizedCpu <= 1.2 * linkCpu;
  std::printf("  CPU minimised <= 1.2 x the link alone: %.2f %% / %.2f %%  %s\n", minimizedCpu,
              linkCpu, Verdict(minimizedMet));
  std::printf("  CPU polling unchanged values <= 0.5 %% of one core: %.2f %%  %s\n",
              idle.Num("cpu_percent"), Verdict(idle.Num("cpu_percent") <= 0.5));
  const double median = idle.Num("period_median_ms");
  // Met only for a median from 300 through 303.5 ms, both ends included.
  std::printf("  request period median within 1 %% of 300 ms plus the round trip: %.2f ms  %s\n",
              median, Verdict(median >= 300 && median <= 303.5));
  // Strictly below 16 ms.
  std::printf("  longest UI-thread stretch < 16 ms after the first frame: %.2f ms  %s\n", worst,
              Verdict(worst < 16));
  // Reaching here returns 0 whatever the verdicts: the targets are printed, not turned into the
  // exit status.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The first role flag on the command line chooses the role; each role then reads its own options
  // from the full argument list.
  for (int i = 1; i < argc; ++i) {
    if (qstrcmp(argv[i], "--window") == 0) return RunWindow(argc, argv);
    if (qstrcmp(argv[i], "--link") == 0) return RunLink(argc, argv);
    if (qstrcmp(argv[i], "--driver") == 0) return RunDriver(argc, argv);
  }
  // With no role flag the driver's usage is printed and the exit status is 2.
  std::fprintf(stderr,
               "usage: %s --driver --sim SIM --same SAME --bare BARE [--seconds S] [--runs N]\n",
               argv[0]);
  return 2;
}
