// The port's TCP client on a QTcpSocket: IPv4, Nagle's algorithm left on, every wait done by
// the event loop (connect and read time-outs are timers, never blocking calls).
#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include "TcpClient.h"

class TQtTcpClient final : public QObject, public TTcpClient {
  Q_OBJECT

 public:
  explicit TQtTcpClient(int connectTimeoutMs, QObject* parent = nullptr);
  ~TQtTcpClient() override;

  void Connect(const QString& host, std::uint16_t port, ConnectDone done) override;
  bool IsConnected() const override;
  bool Write(const QByteArray& bytes) override;
  void Read(int timeoutMs, ReadDone done) override;
  void DiscardInput() override;
  void Disconnect() override;

 private:
  void OnConnected();
  void OnErrorOccurred(QAbstractSocket::SocketError error);
  void OnConnectTimeout();
  void OnReadyRead();
  void OnReadTimeout();
  void OnDisconnected();
  void FinishConnect(bool ok);
  void FinishRead(TReadOutcome outcome, const QByteArray& bytes = {});

  QTcpSocket FSocket;
  QTimer FConnectTimer;
  QTimer FReadTimer;
  ConnectDone FConnectDone;
  ReadDone FReadDone;
  bool FClosing = false;  // our own abort is under way: its signals report nothing
};
