#include "SaunaService.h"

#include <QDir>
#include <QPointer>
#include <algorithm>

#include "CandidateAddresses.h"
#include "HeatUpHistory.h"
#include "QtHostResolver.h"
#include "ServerAddress.h"

QString TSaunaSetup::HistoryFile() const {
  return dataDir.isEmpty() ? HeatUpHistoryFile()
                           : QDir(dataDir).filePath(QStringLiteral("heatups.json"));
}

TSaunaService::TSaunaService(TSaunaSetup setup, QObject* parent)
    : QObject(parent), FSetup(std::move(setup)), FHistoryFile(FSetup.HistoryFile()) {
  FRemote = std::make_unique<TSaunaRemote>(
      std::unique_ptr<TModbusTcpPort>(FSetup.makePort ? FSetup.makePort() : nullptr), FHistoryFile,
      FSetup.clock);
  if (FSetup.steadyClock) FRemote->SetSteadyClock(FSetup.steadyClock);
  FStore = std::make_unique<TPlanStore>(TPlanStore::FileBeside(FHistoryFile));
  FPlanned = std::make_unique<TPlannedStart>(*FRemote, FStore.get());

  OpenConnectionSettings(FConfig, FSetup.settingsDir);
  const TConnectionSettings settings = Settings();
  FRemote->Configure(settings.address, settings.port, false);
}

TSaunaService::~TSaunaService() {
  // The search and the planned start go before the remote they use.
  delete FSearch;
  FSearch = nullptr;
  FPlanned.reset();
}

TConnectionSettings TSaunaService::Settings() const {
  return TConnectionSettings::Load(FConfig);
}

void TSaunaService::SaveSettings(const TConnectionSettings& settings) {
  settings.Store(FConfig);
  FConfig.SaveFile();
}

TPlanStore::TStatus TSaunaService::ResumePlan() {
  return FPlanned->Resume();
}

void TSaunaService::SetPlanLock(std::function<bool()> held) {
  FPlanned->SetPlanLock(std::move(held));
}

// ---- the connect at the program's start ----------------------------------------------------

void TSaunaService::ConnectAtStart() {
  const TConnectionSettings settings = Settings();
  if (!settings.connectAuto) {
    emit connectReport(CONNECT_OFF, {});
    return;
  }
  const TServerAddress address = TServerAddress::Parse(settings.address);
  const bool portOk = settings.port >= 1 && settings.port <= 65535;
  FConnectPort = settings.port;
  if (portOk && settings.autoIp) {
    if (!FSearch) {
      FSearch = new TLinkSearch(this);
      connect(FSearch, &TLinkSearch::finished, this, &TSaunaService::SearchFinished);
    }
    const std::shared_ptr<TSubnetSource> subnets =
        FSetup.subnetSource ? FSetup.subnetSource : std::make_shared<TNetworkInterfaceSource>();
    FSearch->Start(
        LinkSearch::Candidates(subnets->Subnets(), settings.address, subnets->IncludesLoopback()),
        static_cast<std::uint16_t>(settings.port));
    emit connectReport(CONNECT_SEARCHING, QString::number(settings.port));
  } else if (portOk && address.Status() == TServerAddress::ADDRESS_NAME) {
    if (!FSetup.resolver) FSetup.resolver = std::make_shared<TQtHostResolver>();
    FLookingUp = true;
    emit connectReport(CONNECT_LOOKING_UP, address.Text());
    const QPointer<TSaunaService> self(this);
    const QString name = address.Text();
    FSetup.resolver->Lookup(name, [self, name](const QList<QHostAddress>& addresses) {
      if (self && self->FLookingUp) self->LookupDone(name, addresses);
    });
  } else if (portOk && address.Status() == TServerAddress::ADDRESS_IPV4) {
    FRemote->Configure(address.Text(), settings.port, true);
    emit connectReport(CONNECT_POLLING,
                       QStringLiteral("%1:%2").arg(address.Text()).arg(settings.port));
  } else {
    emit connectReport(CONNECT_BAD_SETTINGS,
                       QStringLiteral("%1:%2").arg(settings.address).arg(settings.port));
  }
}

void TSaunaService::PollAddress(const QString& address, int portNum) {
  FRemote->StartPolling(address, portNum);
  emit connectReport(CONNECT_POLLING, QStringLiteral("%1:%2").arg(address).arg(portNum));
}

void TSaunaService::LookupDone(const QString& name, const QList<QHostAddress>& addresses) {
  FLookingUp = false;
  const std::optional<std::uint32_t> ipv4 = TServerAddress::FirstIPv4(addresses);
  if (!ipv4) {
    emit connectReport(CONNECT_NAME_NOT_FOUND, name);
    return;
  }
  PollAddress(TServerAddress::DottedText(*ipv4), FConnectPort);
}

// Several controllers: the one chosen before is polled as long as it answers; else the front end
// asks.
void TSaunaService::SearchFinished(const QList<TFoundController>& found) {
  FFound = found;
  const QString chosen = Settings().chosenIp;
  const bool chosenAnswers =
      !chosen.isEmpty() && std::any_of(found.begin(), found.end(),
                                       [&chosen](const auto& c) { return c.address == chosen; });
  if (found.size() == 1)
    PollAddress(found.first().address, FConnectPort);
  else if (chosenAnswers)
    PollAddress(chosen, FConnectPort);
  else if (found.size() > 1)
    emit connectReport(CONNECT_CHOICE_NEEDED, QString::number(found.size()));
  else
    emit connectReport(CONNECT_NOT_FOUND, QString::number(FConnectPort));
}

void TSaunaService::ChooseController(const QString& address) {
  if (address.isEmpty() || Connecting() || FRemote->Polling()) return;
  TConnectionSettings settings = Settings();
  settings.chosenIp = address;
  settings.address = address;
  SaveSettings(settings);
  PollAddress(address, FConnectPort);
}
