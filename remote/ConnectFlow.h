// The way from an address (or none) to polling: a dotted address is polled at once, a host name
// is looked up first, in the background, and the automatic address searches the local network
// for the link device and polls what it finds. When several controllers answer, the one chosen
// before is polled as long as it answers; else the flow asks its front end, which answers with
// ChooseController or CancelChoice. Every step is reported as a value; the words the user reads
// are the front end's. Qt Core and Network only; no widgets.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "HostResolver.h"
#include "LinkSearch.h"
#include "SubnetSource.h"

class TSaunaRemote;

// What the flow is doing.
enum TConnectStep : quint8 {
  FLOW_IDLE = 0,              // nothing under way (polling may run)
  FLOW_WAITING_FOR_STOP = 1,  // a start waits until the port has honoured the stop before it
  FLOW_LOOKING_UP = 2,        // a host name is being looked up
  FLOW_SEARCHING = 3,         // the local network is being searched
  FLOW_CHOOSING = 4,          // several controllers answered: the front end is asked to choose
};

// A step of the flow, with the detail reported alongside it.
enum TConnectReport : quint8 {
  CONNECT_REFUSED = 0,                // Start refused the address or port (detail: address:port)
  CONNECT_WAITING_FOR_STOP = 1,       // the start is carried out once polling has stopped
  CONNECT_START_DROPPED = 2,          // Stop dropped the start that waited for the stop
  CONNECT_STOPPING = 3,               // polling stops at the end of the port's current request
  CONNECT_POLLING = 4,                // polling from now (detail: the address)
  CONNECT_POLLING_AT_FIRST_TICK = 5,  // polling from the port's first tick (detail: the address)
  CONNECT_LOOKING_UP = 6,             // detail: the name
  CONNECT_NAME_FOUND = 7,             // detail: its IPv4 address, polled next; Name() the name
  CONNECT_NAME_NOT_FOUND = 8,         // no IPv4 address: polling stays off (detail: the name)
  CONNECT_LOOKUP_STOPPED = 9,         // Stop dropped the lookup
  CONNECT_SEARCHING = 10,             // detail: the port searched on; searchProgress follows
  CONNECT_FOUND = 11,                 // the search's answer, polled next (detail: the address)
  CONNECT_NOT_FOUND = 12,             // nothing answered: polling stays off (detail: the port)
  CONNECT_CHOICE_NEEDED = 13,         // Found() lists the controllers (detail: how many)
  CONNECT_CHOSEN = 14,                // the front end's choice, polled next (detail: the address)
  CONNECT_SEARCH_STOPPED = 15,        // Stop dropped the search
};

// Why Start refused its input; a combination of these bits.
enum TConnectProblem : quint8 {
  PROBLEM_NONE = 0,
  PROBLEM_NO_ADDRESS = 1,   // no address given (and no search)
  PROBLEM_BAD_ADDRESS = 2,  // neither a dotted IPv4 address nor a host name
  PROBLEM_BAD_PORT = 4,     // outside 1..65535
};
using TConnectProblems = quint8;

class TConnectFlow final : public QObject {
  Q_OBJECT
 public:
  // When a dotted address starts polling: at once (connecting now), or from the port's first
  // tick (the program's start, before the port ticks).
  enum TPollWhen : quint8 { POLL_NOW, POLL_AT_FIRST_TICK };

  TConnectFlow(TSaunaRemote& remote, std::shared_ptr<TSubnetSource> subnets,
               std::shared_ptr<THostResolver> resolver, QObject* parent = nullptr);
  ~TConnectFlow() override;

  // What Start would refuse: the address is not needed for a search (it is only tried first).
  static TConnectProblems Check(const QString& address, int port, bool search);

  // Starts connecting to the address on the TCP port, or, with search, to what the search finds
  // (the address is tried first). A refused start changes nothing: the problems are returned
  // and CONNECT_REFUSED reported. A lookup or search under way is dropped first. While polling
  // runs the start asks it to stop and waits for that (as it does for a stop asked before).
  TConnectProblems Start(const QString& address, int port, bool search, TPollWhen when = POLL_NOW);
  // Stops what runs: the start waiting for a stop, the lookup, the search, or else polling (at
  // the end of the port's current request). False when there was nothing to stop, polling off or
  // its stop already asked for: the caller may then start. Polling off, an idle connection
  // left open is closed.
  bool Stop();
  // The front end's answer to CONNECT_CHOICE_NEEDED: polls the address and remembers it as the
  // chosen one. False, nothing done, for an empty address, or while the flow is busy or polling
  // runs.
  bool ChooseController(const QString& address);
  // The front end leaves the choice: polling stays off.
  void CancelChoice();

  TConnectStep Step() const { return FStep; }
  // A start is under way or polling runs, and no stop was asked for: what a click would stop.
  bool Running() const;
  // The controllers the last search found, in candidate order.
  const QList<TFoundController>& Found() const { return FFound; }
  // The host name this start looks up or looked up; empty when it gave none.
  const QString& Name() const { return FName; }
  // The TCP port of the last start.
  int TcpPort() const { return FPort; }
  // The controller chosen from several, which later searches poll while it answers.
  const QString& Chosen() const { return FChosen; }
  void SetChosen(const QString& address) { FChosen = address; }

 signals:
  void stepChanged(TConnectStep step);
  void reported(TConnectReport what, const QString& detail);
  // After each candidate of the search: done of total (0 of total right at its start).
  void searchProgress(int done, int total);

 private:
  bool StopPending() const;
  bool Busy() const;  // waiting for the stop, looking up or searching
  void Begin();
  void PollAddress(const QString& address);
  void LookupDone(const QString& name, const QList<QHostAddress>& addresses);
  void SearchFinished(const QList<TFoundController>& found);
  void AfterStop();
  void SetStep(TConnectStep step);

  TSaunaRemote& FRemote;
  std::shared_ptr<TSubnetSource> FSubnets;
  std::shared_ptr<THostResolver> FResolver;
  TLinkSearch* FSearch = nullptr;  // a child
  TConnectStep FStep = FLOW_IDLE;
  // The start under way (or waiting for the stop).
  QString FAddress;
  int FPort = 0;
  bool FSearchStart = false;
  TPollWhen FWhen = POLL_NOW;
  QString FName;
  int FLookup = 0;  // counts lookups: an answer to an older one is dropped
  QList<TFoundController> FFound;
  QString FChosen;
};
