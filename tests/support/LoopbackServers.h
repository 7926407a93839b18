// Small TCP servers on loopback addresses for the link search's tests: a controller that answers
// the read of registers 100 and 101, and decoys that answer garbage, an unknown controller type,
// an exception, or nothing at all. They listen on 127.x.y.z only.
#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <initializer_list>

class TLoopbackServer final : public QObject {
 public:
  enum class TKind { Controller, Garbage, Silent, Exception };

  explicit TLoopbackServer(TKind kind, int type = 50, int firmware = 0x255)
      : FKind(kind), FType(type), FFirmware(firmware) {
    QObject::connect(&FServer, &QTcpServer::newConnection, this, [this] { Accept(); });
  }

  // Listens on a loopback address; port 0 lets the system pick one.
  bool Listen(const QString& address, std::uint16_t port) {
    const QHostAddress host(address);
    if (!host.isLoopback()) return false;
    return FServer.listen(host, port);
  }
  std::uint16_t Port() const { return FServer.serverPort(); }

  int connections = 0;

 private:
  void Accept() {
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
      ++connections;
      socket->setParent(this);
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
    }
  }

  void Answer(QTcpSocket* socket) {
    const QByteArray request = socket->readAll();
    if (request.size() < 12) return;
    const auto bytes = [](std::initializer_list<int> values) {
      QByteArray out;
      for (int v : values)
        out.append(static_cast<char>(v & 0xFF));
      return out;
    };
    const QByteArray head = request.left(4);  // transaction id, protocol id
    const int unit = static_cast<std::uint8_t>(request[6]);
    switch (FKind) {
      case TKind::Silent:
        return;
      case TKind::Garbage:
        socket->write("HTTP/1.0 400 Bad Request\r\n\r\n");
        return;
      case TKind::Exception:
        socket->write(head + bytes({0, 3, unit, 0x83, 0x0B}));
        return;
      case TKind::Controller: {
        // In two pieces, a moment apart, as a slow link device may send it.
        const QByteArray reply =
            head + bytes({0, 7, unit, 3, 4, FType >> 8, FType, FFirmware >> 8, FFirmware});
        socket->write(reply.left(6));
        QPointer<QTcpSocket> later(socket);
        QTimer::singleShot(20, this, [later, rest = reply.mid(6)] {
          if (later) later->write(rest);
        });
        return;
      }
    }
  }

  TKind FKind;
  int FType;
  int FFirmware;
  QTcpServer FServer;
};
