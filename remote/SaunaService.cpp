/*
 * Builds the sauna service from its setup: the history file path is fixed first, the remote is
 * built with the given or default port and clocks, and the plan store, planned start and connect
 * flow are then built on the remote. The settings file is read once at construction, and the
 * connection settings are loaded from it again on each call. A controller chosen by the connect
 * flow is stored back into it in memory only.
 */
#include "SaunaService.h"

#include <QDir>

#include "HeatUpHistory.h"
#include "QtHostResolver.h"

QString TSaunaSetup::HistoryFile() const {
  // For example, dataDir "/tmp/x" gives "/tmp/x/heatups.json".
  return dataDir.isEmpty() ? HeatUpHistoryFile()
                           : QDir(dataDir).filePath(QStringLiteral("heatups.json"));
}

TSaunaService::TSaunaService(TSaunaSetup setup, QObject* parent)
    : QObject(parent), FSetup(std::move(setup)), FHistoryFile(FSetup.HistoryFile()) {
  // A null port from makePort, or no makePort at all, lets the remote build its own real TCP port;
  // a non-null pointer is owned from here on.
  FRemote = std::make_unique<TSaunaRemote>(
      std::unique_ptr<TModbusTcpPort>(FSetup.makePort ? FSetup.makePort() : nullptr), FHistoryFile,
      FSetup.clock);
  if (FSetup.steadyClock) FRemote->SetSteadyClock(FSetup.steadyClock);
  FStore = std::make_unique<TPlanStore>(TPlanStore::FileBeside(FHistoryFile));
  FPlanned = std::make_unique<TPlannedStart>(*FRemote, FStore.get());
  FConnect = std::make_unique<TConnectFlow>(
      *FRemote,
      FSetup.subnetSource ? FSetup.subnetSource : std::make_shared<TNetworkInterfaceSource>(),
      FSetup.resolver ? FSetup.resolver : std::make_shared<TQtHostResolver>());
  connect(FConnect.get(), &TConnectFlow::reported, this, &TSaunaService::KeepChosen);

  OpenConnectionSettings(FConfig, FSetup.settingsDir);
  const TConnectionSettings settings = Settings();
  // Passing false keeps polling off, so nothing is sent until ConnectAtStart or the front end
  // starts it.
  FRemote->Configure(settings.address, settings.port, false);
}

TSaunaService::~TSaunaService() {
  // The connect flow and the planned start go before the remote they use.
  FConnect.reset();
  FPlanned.reset();
}

TConnectionSettings TSaunaService::Settings() const {
  return TConnectionSettings::Load(FConfig);
}

void TSaunaService::SaveSettings(const TConnectionSettings& settings) {
  settings.Store(FConfig);
  // Store only changes the in-memory file; SaveFile writes it to disk.
  FConfig.SaveFile();
}

TPlanStore::TStatus TSaunaService::ResumePlan() {
  return FPlanned->Resume();
}

void TSaunaService::SetPlanLock(std::function<bool()> held) {
  FPlanned->SetPlanLock(std::move(held));
}

// ---- the connect at the program's start ----------------------------------------------------

bool TSaunaService::ConnectAtStart() {
  const TConnectionSettings settings = Settings();
  if (!settings.connectAuto) return false;
  FConnect->SetChosen(settings.chosenIp);
  FConnect->Start(settings.address, settings.port, settings.autoIp,
                  TConnectFlow::POLL_AT_FIRST_TICK);
  return true;
}

void TSaunaService::KeepChosen(TConnectReport what, const QString& address) {
  // Any report other than a chosen controller is ignored.
  if (what != CONNECT_CHOSEN) return;
  TConnectionSettings settings = Settings();
  settings.chosenIp = address;
  settings.address = address;
  // The file is not written here; the next SaveSettings writes it.
  settings.Store(FConfig);
}
