// Runs GoogleTest inside a Qt application object, so tests can use timers, sockets, an event
// loop and (in widget tests) windows. Every Qt warning fails the test that caused it: a
// connection to a missing slot, a bad property or a socket misuse is a fault, not noise.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#ifdef TEPO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

// Messages of the platform plugin that say nothing about the code under test.
bool IsPlatformNoise(const QString& msg) {
  return msg.contains(QLatin1String("propagateSizeHints")) ||
         msg.contains(QLatin1String("This plugin does not support raise()")) ||
         msg.contains(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"));
}

void FailOnWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  const QByteArray text = msg.toLocal8Bit();
  fprintf(stderr, "Qt: %s\n", text.constData());
  if (type == QtDebugMsg || type == QtInfoMsg || IsPlatformNoise(msg)) return;
  ADD_FAILURE() << "Qt warning: " << text.constData();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestApplication app(argc, argv);
  qInstallMessageHandler(FailOnWarnings);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
