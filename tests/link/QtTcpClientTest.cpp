// The Qt TCP client and the whole port against a server on 127.0.0.1 run by the test.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "FakeController.h"
#include "ModbusTcpPort.h"
#include "QtTcpClient.h"
#include "WaitFor.h"

namespace {

// A loopback server whose answer to each received chunk the test chooses.
class LoopbackServer {
 public:
  // Maps the bytes received on a connection to what to do with it.
  using Behaviour = std::function<void(QTcpSocket* peer, const QByteArray& received)>;

  explicit LoopbackServer(Behaviour behaviour) : FBehaviour(std::move(behaviour)) {
    EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* peer = FServer.nextPendingConnection()) {
        ++connections;
        QObject::connect(peer, &QTcpSocket::readyRead,
                         [this, peer] { FBehaviour(peer, peer->readAll()); });
      }
    });
  }
  quint16 Port() const { return FServer.serverPort(); }
  int connections = 0;

 private:
  QTcpServer FServer;
  Behaviour FBehaviour;
};

// A port for 127.0.0.1:port with the given standing poll, recording the errors it reports.
struct LivePort {
  explicit LivePort(quint16 serverPort) {
    port.SetHost("127.0.0.1");
    port.SetTcpPort(serverPort);
    port.SetOnError([this](TPortStatus, TPortError code) { errors.push_back(code); });
    port.Slots().AddReadRegisters(1, 14, 2, SLOT_MODE_MULTI);
    port.SetPolling(true);
  }
  TModbusTcpPort port;
  std::vector<TPortError> errors;
};

}  // namespace

TEST(QtTcpClient, PortPollsARealServer) {
  FakeController controller;
  controller.regs[14] = 800;
  controller.regs[15] = 215;
  LoopbackServer server([&](QTcpSocket* peer, const QByteArray& request) {
    peer->write(controller.Answer(request));
  });
  LivePort live(server.Port());

  ASSERT_TRUE(WaitFor([&] { return live.port.Image().ReadTableREG(15) == 215; }));
  EXPECT_EQ(live.port.Image().ReadTableREG(14), 800);
  EXPECT_TRUE(live.port.Connected());
  // Only the first request, sent before any connect, failed.
  EXPECT_EQ(live.errors, (std::vector<TPortError>{ERR_NOT_CONNECTED}));
}

TEST(QtTcpClient, RefusedConnectFails) {
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  TQtTcpClient client(2000);
  std::optional<bool> result;
  client.Connect("127.0.0.1", closedPort, [&](bool ok) { result = ok; });
  ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_FALSE(client.IsConnected());

  result.reset();
  client.Connect("", 502, [&](bool ok) { result = ok; });  // fails at once, needs no network
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(*result);
}

// What came before the peer's close is handed over, also when it is read after the close.
TEST(QtTcpClient, PeerClosingMidReplyGivesTheBytesThenClosed) {
  LoopbackServer server([](QTcpSocket* peer, const QByteArray&) {
    peer->write(QByteArray("\x00\x01\x00\x00\x00", 5));
    peer->flush();
    peer->disconnectFromHost();
  });
  TQtTcpClient client(2000);
  std::optional<bool> connected;
  client.Connect("127.0.0.1", server.Port(), [&](bool ok) { connected = ok; });
  ASSERT_TRUE(WaitFor([&] { return connected.has_value(); }));
  ASSERT_TRUE(*connected);
  ASSERT_TRUE(client.Write(QByteArray(12, '\0')));
  ASSERT_TRUE(WaitFor([&] { return !client.IsConnected(); }));

  QByteArray received;
  std::optional<TReadOutcome> outcome;
  const auto read = [&] {
    outcome.reset();
    client.Read(1000, [&](TReadOutcome o, const QByteArray& bytes) {
      outcome = o;
      received += bytes;
    });
    return WaitFor([&] { return outcome.has_value(); });
  };
  while (read() && *outcome == TReadOutcome::Data) {
  }
  EXPECT_EQ(outcome, TReadOutcome::Closed);
  EXPECT_EQ(received.size(), 5);
}

// A close right after a write (a stop clicked as a request goes out) still sends what was
// written, and a connect right after the close works.
TEST(QtTcpClient, ACloseRightAfterAWriteSendsItAndAReconnectAtOnceWorks) {
  QByteArray received;
  LoopbackServer server([&](QTcpSocket*, const QByteArray& bytes) { received += bytes; });
  TQtTcpClient client(2000);
  std::optional<bool> connected;
  client.Connect("127.0.0.1", server.Port(), [&](bool ok) { connected = ok; });
  ASSERT_TRUE(WaitFor([&] { return connected.has_value(); }));
  ASSERT_TRUE(*connected);

  const QByteArray request("\x00\x01\x00\x00\x00\x06\x01\x06\x00\x02\x00\x6f", 12);
  ASSERT_TRUE(client.Write(request));
  client.Disconnect();
  EXPECT_FALSE(client.IsConnected());
  connected.reset();
  client.Connect("127.0.0.1", server.Port(), [&](bool ok) { connected = ok; });
  ASSERT_TRUE(WaitFor([&] { return connected.has_value() && received.size() >= 12; }));
  EXPECT_TRUE(*connected);
  EXPECT_EQ(received.toHex(), request.toHex());
  EXPECT_EQ(server.connections, 2);
}

TEST(QtTcpClient, SlowReplyTimesOutWhileTheEventLoopRuns) {
  std::vector<QTcpSocket*> peers;
  LoopbackServer server([&](QTcpSocket* peer, const QByteArray&) { peers.push_back(peer); });
  LivePort live(server.Port());
  int otherEvents = 0;
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] { ++otherEvents; });
  other.start(20);

  ASSERT_TRUE(WaitFor([&] { return live.port.TickSuspended(); }));
  ASSERT_TRUE(WaitFor([&] { return !live.errors.empty() && live.errors.back() == ERR_TIMEOUT; }));
  // The read waited a second; the window's events went on all the while.
  EXPECT_GT(otherEvents, 10);

  // A reply that comes too late is stale: the next request's reply is still accepted.
  FakeController controller;
  controller.regs[15] = 300;
  ASSERT_FALSE(peers.empty());
  QTcpSocket* peer = peers.back();
  QObject::disconnect(peer, &QTcpSocket::readyRead, nullptr, nullptr);
  QObject::connect(peer, &QTcpSocket::readyRead, [&, peer] {
    const QByteArray request = peer->readAll();
    QByteArray late = controller.Answer(request);
    late[1] = static_cast<char>(late[1] - 1);
    peer->write(late + controller.Answer(request));
  });
  ASSERT_TRUE(WaitFor([&] { return live.port.Image().ReadTableREG(15) == 300; }));
}

TEST(QtTcpClient, DisconnectEndsAWaitingReadFromTheEventLoop) {
  LoopbackServer server([](QTcpSocket*, const QByteArray&) {});
  TQtTcpClient client(2000);
  std::optional<bool> connected;
  client.Connect("127.0.0.1", server.Port(), [&](bool ok) { connected = ok; });
  ASSERT_TRUE(WaitFor([&] { return connected.value_or(false); }));

  std::optional<TReadOutcome> outcome;
  client.Read(1000, [&](TReadOutcome o, const QByteArray&) { outcome = o; });
  client.Disconnect();
  EXPECT_FALSE(outcome.has_value());  // not from inside Disconnect
  EXPECT_FALSE(client.IsConnected());
  ASSERT_TRUE(WaitFor([&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, TReadOutcome::Disconnected);
}

TEST(QtTcpClient, DestroyingThePortWhileItWaitsIsSafe) {
  std::vector<QTcpSocket*> peers;
  LoopbackServer server([&](QTcpSocket* peer, const QByteArray&) { peers.push_back(peer); });
  auto live = std::make_unique<LivePort>(server.Port());
  ASSERT_TRUE(WaitFor([&] { return !peers.empty() && live->port.TickSuspended(); }));
  live.reset();
  // The reply arrives after the port is gone; nothing may be called back.
  peers.back()->write(QByteArray(11, '\0'));
  WaitFor([] { return false; }, 100);
  SUCCEED();
}

// A peer that accepts and never answers (a link device that rebooted, a Wi-Fi that dropped
// without a reset): after three time-outs the port closes the connection and connects anew.
TEST(QtTcpClient, PortDropsAConnectionThatOnlyTimesOut) {
  LoopbackServer server([](QTcpSocket*, const QByteArray&) {});
  LivePort live(server.Port());
  ASSERT_TRUE(WaitFor([&] { return server.connections == 2; }, 15000));
  // Before the first connect the first request could not be sent; then three time-outs, and
  // until the reconnect every request finds the connection closed.
  std::vector<int> errors(live.errors.begin(), live.errors.end());
  while (!errors.empty() && errors.front() == ERR_NOT_CONNECTED)
    errors.erase(errors.begin());
  std::vector<int> expected(errors.size(), ERR_NOT_CONNECTED);
  std::fill_n(expected.begin(), std::min<std::size_t>(3, expected.size()), ERR_TIMEOUT);
  EXPECT_GE(errors.size(), 3u);
  EXPECT_EQ(errors, expected);
}
