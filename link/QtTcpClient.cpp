#include "QtTcpClient.h"

#include <utility>

TQtTcpClient::TQtTcpClient(int connectTimeoutMs, QObject* parent) : QObject(parent) {
  FConnectTimer.setSingleShot(true);
  FConnectTimer.setInterval(connectTimeoutMs);
  FReadTimer.setSingleShot(true);
  connect(&FConnectTimer, &QTimer::timeout, this, &TQtTcpClient::OnConnectTimeout);
  connect(&FReadTimer, &QTimer::timeout, this, &TQtTcpClient::OnReadTimeout);
  connect(&FSocket, &QTcpSocket::connected, this, &TQtTcpClient::OnConnected);
  connect(&FSocket, &QTcpSocket::errorOccurred, this, &TQtTcpClient::OnErrorOccurred);
  connect(&FSocket, &QTcpSocket::readyRead, this, &TQtTcpClient::OnReadyRead);
  connect(&FSocket, &QTcpSocket::disconnected, this, &TQtTcpClient::OnDisconnected);
}

TQtTcpClient::~TQtTcpClient() {
  // Nothing is reported after destruction: drop the callbacks before the socket closes.
  FSocket.disconnect(this);
  FConnectDone = nullptr;
  FReadDone = nullptr;
  if (IsConnected()) FSocket.flush();  // what was written still goes out
  FSocket.abort();
}

void TQtTcpClient::Connect(const QString& host, std::uint16_t port, ConnectDone done) {
  const QAbstractSocket::SocketState state = FSocket.state();
  if (FConnectDone || host.isEmpty() || port == 0 ||
      (state != QAbstractSocket::UnconnectedState && state != QAbstractSocket::ClosingState)) {
    done(false);
    return;
  }
  // A graceful close still under way, or bytes left from the connection before, end here.
  FClosing = true;
  FSocket.abort();
  FClosing = false;
  FConnectDone = std::move(done);
  FConnectTimer.start();
  FSocket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
}

bool TQtTcpClient::IsConnected() const {
  return FSocket.state() == QAbstractSocket::ConnectedState;
}

bool TQtTcpClient::Write(const QByteArray& bytes) {
  if (!IsConnected()) return false;
  return FSocket.write(bytes) == bytes.size();
}

void TQtTcpClient::Read(int timeoutMs, ReadDone done) {
  if (FReadDone) {  // one read at a time
    done(TReadOutcome::Closed, {});
    return;
  }
  if (FSocket.bytesAvailable() > 0) {
    done(TReadOutcome::Data, FSocket.readAll());
    return;
  }
  if (!IsConnected()) {
    done(TReadOutcome::Closed, {});
    return;
  }
  FReadDone = std::move(done);
  FReadTimer.start(timeoutMs);
}

void TQtTcpClient::DiscardInput() {
  FSocket.readAll();
}

void TQtTcpClient::Disconnect() {
  // Whatever waits is told from the event loop, never from inside this call, and our own close
  // is not reported as the peer's.
  FConnectTimer.stop();
  FReadTimer.stop();
  ConnectDone connectDone = std::exchange(FConnectDone, nullptr);
  ReadDone readDone = std::exchange(FReadDone, nullptr);
  FClosing = true;
  if (IsConnected()) {
    // Graceful: what was written (a request handed over a moment ago) goes to the network first;
    // an abort would throw it away. The close completes by itself when it has gone.
    FSocket.flush();
    FSocket.disconnectFromHost();
  } else {
    FSocket.abort();
  }
  FClosing = false;
  if (connectDone) {
    QTimer::singleShot(0, this, [done = std::move(connectDone)] { done(false); });
  }
  if (readDone) {
    QTimer::singleShot(0, this,
                       [done = std::move(readDone)] { done(TReadOutcome::Disconnected, {}); });
  }
}

void TQtTcpClient::OnConnected() {
  FinishConnect(true);
}

void TQtTcpClient::OnErrorOccurred(QAbstractSocket::SocketError) {
  if (FClosing) return;
  if (FConnectDone) {
    FClosing = true;
    FSocket.abort();
    FClosing = false;
    FinishConnect(false);
    return;
  }
  OnDisconnected();
}

void TQtTcpClient::OnConnectTimeout() {
  FClosing = true;
  FSocket.abort();
  FClosing = false;
  FinishConnect(false);
}

void TQtTcpClient::OnReadyRead() {
  if (FReadDone && FSocket.bytesAvailable() > 0) FinishRead(TReadOutcome::Data, FSocket.readAll());
}

void TQtTcpClient::OnReadTimeout() {
  FinishRead(TReadOutcome::TimedOut);
}

void TQtTcpClient::OnDisconnected() {
  if (FClosing || !FReadDone) return;
  if (FSocket.bytesAvailable() > 0) {
    FinishRead(TReadOutcome::Data, FSocket.readAll());
  } else if (!IsConnected()) {
    FinishRead(TReadOutcome::Closed);
  }
}

void TQtTcpClient::FinishConnect(bool ok) {
  FConnectTimer.stop();
  if (ConnectDone done = std::exchange(FConnectDone, nullptr)) done(ok);
}

void TQtTcpClient::FinishRead(TReadOutcome outcome, const QByteArray& bytes) {
  FReadTimer.stop();
  if (ReadDone done = std::exchange(FReadDone, nullptr)) done(outcome, bytes);
}
