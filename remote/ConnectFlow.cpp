/*
 * Takes a connection request from Start to polling on TSaunaRemote, through the steps held in
 * FStep: waiting for a running poll to stop, looking up a host name, searching the local network,
 * or waiting for the front end to choose. Start checks its input, stores it, and either asks
 * polling to stop and resumes from the remote's report signal, or goes straight to Begin, which
 * picks the route. Lookup answers and search results come back asynchronously, to LookupDone and
 * SearchFinished. FLookup counts starts, so that a lookup answer arriving after a newer start is
 * ignored. SetStep emits stepChanged only on a real change.
 */
#include "ConnectFlow.h"

#include <QPointer>
#include <algorithm>

#include "CandidateAddresses.h"
#include "SaunaRemote.h"
#include "ServerAddress.h"

TConnectFlow::TConnectFlow(TSaunaRemote& remote, std::shared_ptr<TSubnetSource> subnets,
                           std::shared_ptr<THostResolver> resolver, QObject* parent)
    : QObject(parent),
      FRemote(remote),
      FSubnets(std::move(subnets)),
      FResolver(std::move(resolver)) {
  // A child of this flow; the destructor stops it first.
  FSearch = new TLinkSearch(this);
  connect(FSearch, &TLinkSearch::progress, this, &TConnectFlow::searchProgress);
  connect(FSearch, &TLinkSearch::finished, this, &TConnectFlow::SearchFinished);
  // The port reports every tick: the first report after the stop has been honoured carries out
  // the start that waited for it.
  connect(&FRemote, &TSaunaRemote::report, this, [this] {
    // Only this step waits here, and only once the remote no longer polls.
    if (FStep == FLOW_WAITING_FOR_STOP && !FRemote.Polling()) AfterStop();
  });
}

TConnectFlow::~TConnectFlow() {
  FSearch->Stop();
}

TConnectProblems TConnectFlow::Check(const QString& address, int port, bool search) {
  TConnectProblems problems = PROBLEM_NONE;
  const TServerAddress parsed = TServerAddress::Parse(address);
  // With search the address is optional, so the empty and invalid cases are not problems.
  if (!search && parsed.Status() == TServerAddress::ADDRESS_EMPTY) problems |= PROBLEM_NO_ADDRESS;
  if (!search && parsed.Status() == TServerAddress::ADDRESS_INVALID)
    problems |= PROBLEM_BAD_ADDRESS;
  // Problems combine: for example, an empty address with port 0 and no search gives
  // PROBLEM_NO_ADDRESS | PROBLEM_BAD_PORT.
  if (port < 1 || port > 65535) problems |= PROBLEM_BAD_PORT;
  return problems;
}

bool TConnectFlow::Running() const {
  // FLOW_CHOOSING is not busy, so while a choice is awaited only polling counts.
  return Busy() || (FRemote.Polling() && !StopPending());
}

bool TConnectFlow::Busy() const {
  return FStep == FLOW_WAITING_FOR_STOP || FStep == FLOW_LOOKING_UP || FStep == FLOW_SEARCHING;
}

bool TConnectFlow::StopPending() const {
  return FRemote.Polling() && FRemote.Port().StopRequested();
}

TConnectProblems TConnectFlow::Start(const QString& address, int port, bool search,
                                     TPollWhen when) {
  const TConnectProblems problems = Check(address, port, search);
  if (problems != PROBLEM_NONE) {
    emit reported(CONNECT_REFUSED, QStringLiteral("%1:%2").arg(address).arg(port));
    return problems;
  }
  FSearch->Stop();
  // Bumping the count makes the callback of a lookup still under way ignore its answer.
  ++FLookup;
  FAddress = address;
  FPort = port;
  FSearchStart = search;
  FWhen = when;
  // Begin sets the name again only when the address is a host name.
  FName.clear();
  if (FRemote.Polling()) {
    // A stop already asked for is not asked again; the start waits for it just the same.
    if (!StopPending()) FRemote.RequestStop();
    SetStep(FLOW_WAITING_FOR_STOP);
    emit reported(CONNECT_WAITING_FOR_STOP, {});
    return PROBLEM_NONE;
  }
  Begin();
  return PROBLEM_NONE;
}

void TConnectFlow::AfterStop() {
  SetStep(FLOW_IDLE);
  Begin();
}

// The search needs no address; the one given (the last that worked) is tried first. The port
// stays off while the search runs beside it on the event loop.
void TConnectFlow::Begin() {
  // Parsed again here, since AfterStop calls Begin after the stored input is already checked.
  const TServerAddress address = TServerAddress::Parse(FAddress);
  if (FSearchStart) {
    const QList<std::uint32_t> candidates =
        LinkSearch::Candidates(FSubnets->Subnets(), FAddress, FSubnets->IncludesLoopback());
    SetStep(FLOW_SEARCHING);
    FSearch->Start(candidates, static_cast<std::uint16_t>(FPort));
    emit reported(CONNECT_SEARCHING, QString::number(FPort));
    // Progress starts at 0 of the number of candidates.
    emit searchProgress(0, static_cast<int>(candidates.size()));
  } else if (address.Status() == TServerAddress::ADDRESS_NAME) {
    // Looked up once per start; the port is given the IPv4 address, so its reconnects never
    // look the name up again. The resolver may answer before Lookup returns.
    FName = address.Text();
    SetStep(FLOW_LOOKING_UP);
    emit reported(CONNECT_LOOKING_UP, FName);
    // The callback keeps a weak pointer and this start's lookup number: the answer is used only
    // while the flow exists, is still looking up, and no newer start has begun.
    const int lookup = FLookup;
    const QString name = FName;
    const QPointer<TConnectFlow> self(this);
    FResolver->Lookup(name, [self, lookup, name](const QList<QHostAddress>& addresses) {
      if (self && self->FStep == FLOW_LOOKING_UP && self->FLookup == lookup)
        self->LookupDone(name, addresses);
    });
  } else if (FWhen == POLL_AT_FIRST_TICK) {
    SetStep(FLOW_IDLE);
    FRemote.Configure(address.Text(), FPort, true);
    emit reported(CONNECT_POLLING_AT_FIRST_TICK, address.Text());
  } else {
    // A dotted address with POLL_NOW starts polling at once.
    PollAddress(address.Text());
  }
}

void TConnectFlow::PollAddress(const QString& address) {
  SetStep(FLOW_IDLE);
  FRemote.StartPolling(address, FPort);
  emit reported(CONNECT_POLLING, address);
}

bool TConnectFlow::Stop() {
  switch (FStep) {
    case FLOW_WAITING_FOR_STOP:
      // The stop already asked of the port stays in force; only the start that waited for it is
      // dropped.
      SetStep(FLOW_IDLE);
      emit reported(CONNECT_START_DROPPED, {});
      return true;
    case FLOW_LOOKING_UP:
      SetStep(FLOW_IDLE);
      // A lookup answer that still arrives is ignored, because the step is no longer
      // FLOW_LOOKING_UP.
      emit reported(CONNECT_LOOKUP_STOPPED, FName);
      return true;
    case FLOW_SEARCHING:
      FSearch->Stop();
      SetStep(FLOW_IDLE);
      emit reported(CONNECT_SEARCH_STOPPED, {});
      return true;
    case FLOW_IDLE:
    case FLOW_CHOOSING:
      break;
  }
  // False when the stop was already asked for or RequestStop refuses; CONNECT_STOPPING is reported
  // only when the stop is newly asked.
  if (StopPending() || !FRemote.RequestStop()) return false;
  emit reported(CONNECT_STOPPING, {});
  return true;
}

void TConnectFlow::LookupDone(const QString& name, const QList<QHostAddress>& addresses) {
  // Only the first IPv4 address of the answer is used; a name with IPv6 addresses only counts as
  // not found.
  const std::optional<std::uint32_t> ipv4 = TServerAddress::FirstIPv4(addresses);
  if (!ipv4) {
    SetStep(FLOW_IDLE);
    emit reported(CONNECT_NAME_NOT_FOUND, name);
    return;
  }
  const QString address = TServerAddress::DottedText(*ipv4);
  emit reported(CONNECT_NAME_FOUND, address);
  PollAddress(address);
}

void TConnectFlow::SearchFinished(const QList<TFoundController>& found) {
  FFound = found;
  // The earlier choice counts only if it answered this search.
  const bool chosenAnswers =
      !FChosen.isEmpty() && std::any_of(found.begin(), found.end(),
                                        [this](const auto& c) { return c.address == FChosen; });
  QString address;
  // Order of choice: a single answer is polled even when it differs from the chosen one; then the
  // chosen one; then several go to the front end; none is reported as not found.
  if (found.size() == 1) {
    address = found.first().address;
  } else if (chosenAnswers) {
    address = FChosen;
  } else if (found.size() > 1) {
    SetStep(FLOW_CHOOSING);
    emit reported(CONNECT_CHOICE_NEEDED, QString::number(found.size()));
    return;
  } else {
    SetStep(FLOW_IDLE);
    emit reported(CONNECT_NOT_FOUND, QString::number(FPort));
    return;
  }
  emit reported(CONNECT_FOUND, address);
  PollAddress(address);
}

bool TConnectFlow::ChooseController(const QString& address) {
  // FLOW_CHOOSING is not busy, so a choice is taken then, but never while polling runs.
  if (address.isEmpty() || Busy() || FRemote.Polling()) return false;
  FChosen = address;
  emit reported(CONNECT_CHOSEN, address);
  PollAddress(address);
  return true;
}

void TConnectFlow::CancelChoice() {
  // Ignored in any other step.
  if (FStep == FLOW_CHOOSING) SetStep(FLOW_IDLE);
}

void TConnectFlow::SetStep(TConnectStep step) {
  if (step == FStep) return;
  FStep = step;
  emit stepChanged(step);
}
