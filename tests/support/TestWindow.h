// Windows for tests: settings in a temporary folder, a port whose TCP client and timer are
// fakes, an automatic address search that looks through the test's table of subnets (none
// unless the test gives some) and a name lookup from the test's table (empty unless the test
// fills it), so a window under test never reaches any network and ticks only when the test says.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "FakeHostResolver.h"
#include "LinkFakes.h"
#include "MainWindow.h"

struct TestWindowEnvironment {
  // The environment for one window; the fakes are reachable through client, timer and port once
  // the window made its port.
  // The heat-up history goes to the same temporary folder, and ready notices to the list
  // notices ("title|text").
  TTepoEnvironment Make() {
    TTepoEnvironment environment;
    environment.settingsDir = dir.path();
    environment.makePort = [this] {
      auto c = std::make_unique<FakeTcpClient>();
      auto t = std::make_unique<FakeTimer>();
      client = c.get();
      timer = t.get();
      auto* made = new FakeReportPort(std::move(c), std::move(t));
      // An error the test shows lasts until the next tick: then the cycle goes on as it is.
      timer->onTimer = [made, tick = timer->onTimer] {
        made->shownError.reset();
        tick();
      };
      port = made;
      return made;
    };
    environment.subnetSource = subnets;
    environment.resolver = resolver;
    environment.dataDir = dir.path();
    environment.makeNotifier = [this](const std::function<void(const QString&)>&) {
      return new FakeNotifier(notices);
    };
    return environment;
  }

  // The environment for a window on the real port and a real connection, its settings pointing
  // first at the test's server on 127.0.0.1 (polling from the start unless told otherwise).
  TTepoEnvironment MakeOnLoopback(int port, bool connectAuto = true) {
    WriteSettings(QStringLiteral("127.0.0.1"), QString::number(port), true, false, connectAuto);
    TTepoEnvironment environment = Make();
    environment.makePort = nullptr;
    return environment;
  }

  // Lets the search look through 127.0.0.0/24, where tests start their servers.
  void SearchLoopback() { subnets = LoopbackSubnetSource(); }

  class FakeNotifier : public TReadyNotifier {
   public:
    explicit FakeNotifier(QStringList& notices) : FNotices(notices) {}
    void Notify(const QString& title, const QString& text) override {
      FNotices << title + QLatin1Char('|') + text;
    }

   private:
    QStringList& FNotices;
  };

  QString SettingsPath() const { return dir.filePath(QStringLiteral("TepoSauna_Config.xml")); }

  // Writes a settings file with the five connection records.
  void WriteSettings(const QString& ip, const QString& port, bool constIp, bool autoIp,
                     bool connectAuto) const {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::WriteOnly)) return;
    const auto flag = [](bool b) { return b ? "1" : "0"; };
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<TepoSauna_Config>\n"
                              "  <Records>5</Records>\n"
                              "  <ServerTCP-IP>%1</ServerTCP-IP>\n"
                              "  <ServerTCP-Port>%2</ServerTCP-Port>\n"
                              "  <ServerTCP-ConstIP>%3</ServerTCP-ConstIP>\n"
                              "  <ServerTCP-AutoIP>%4</ServerTCP-AutoIP>\n"
                              "  <ServerTCP-ConnectAuto>%5</ServerTCP-ConnectAuto>\n"
                              "</TepoSauna_Config>\n")
                   .arg(ip, port, QLatin1String(flag(constIp)), QLatin1String(flag(autoIp)),
                        QLatin1String(flag(connectAuto)))
                   .toUtf8());
  }

  QTemporaryDir dir;
  std::shared_ptr<TSubnetSource> subnets =
      std::make_shared<TFixedSubnetSource>(QList<TSubnetEntry>{});
  std::shared_ptr<FakeHostResolver> resolver = std::make_shared<FakeHostResolver>();
  FakeTcpClient* client = nullptr;
  FakeTimer* timer = nullptr;
  FakeReportPort* port = nullptr;
  QStringList notices;
};
