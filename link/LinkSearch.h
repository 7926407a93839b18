// Finding the link device on the local network: the probe that tries the candidate addresses
// (CandidateAddresses.h).
//
// The probe connects to many of them at once, each with a short time-out, and asks every server
// that accepts for registers 100 and 101; only a well-formed answer naming a known controller type
// counts. Everything runs on the event loop: nothing here blocks.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

// A controller that answered the probe.
struct TFoundController {
  QString address;
  int type = 0;      // register 100, a known controller type
  int firmware = 0;  // register 101
};

// Probes candidate addresses for the controller: up to MAX_PARALLEL TCP connects at once, each
// given CONNECT_TIMEOUT_MS; on a connect, one read of registers 100 and 101 of unit 1, answered
// within REPLY_TIMEOUT_MS.
class TLinkSearch final : public QObject {
  Q_OBJECT

 public:
  static constexpr int MAX_PARALLEL = 64;
  static constexpr int CONNECT_TIMEOUT_MS = 300;
  static constexpr int REPLY_TIMEOUT_MS = 1000;
  static constexpr int UNIT = 1;

  explicit TLinkSearch(QObject* parent = nullptr);
  ~TLinkSearch() override;

  // Starts a search of the addresses on the given TCP port; a search under way is dropped
  // first. progress and finished always come later from the event loop, also for an empty list.
  void Start(const QList<std::uint32_t>& candidates, std::uint16_t port);
  // Drops the search under way: every connection is closed and nothing more is reported.
  void Stop();

  bool Running() const { return FRunning; }
  int Done() const { return FDone; }
  int Total() const { return static_cast<int>(FCandidates.size()); }

  // The request every candidate gets.
  static QByteArray ProbeRequest();
  // Checks a complete answer to ProbeRequest(): true, with the type and firmware filled in, for
  // a well-formed reply whose register 100 is a known controller type.
  static bool AcceptReply(const QByteArray& reply, int& type, int& firmware);

 signals:
  // After each candidate has been settled: done of total.
  void progress(int done, int total);
  // Once every candidate has been settled; the controllers in candidate order.
  void finished(const QList<TFoundController>& found);

 private:
  struct TProbe;
  void StartNext();
  void Settle(TProbe* probe, bool accepted, int type, int firmware);
  void OnData(TProbe* probe);
  void Finish();

  QList<std::uint32_t> FCandidates;
  std::uint16_t FPort = 0;
  int FNext = 0;
  int FDone = 0;
  bool FRunning = false;
  std::vector<std::unique_ptr<TProbe>> FProbes;      // the ones under way
  QVector<std::pair<int, TFoundController>> FFound;  // with the candidate's index
  QTimer FKick;                                      // starts the probes from the event loop
  bool FStarting = false;                            // StartNext is on the stack
};
