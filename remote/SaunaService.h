// The sauna for any front end: one object that owns the remote (the controller port with its
// polls, commands, link state and heat-up feed), the plan store and the planned start, and the
// settings file the connection is read from. A front end (the window, the program without a
// window) builds one, wires itself to the signals of its parts, takes up the plan kept from the
// last run, and saves the connection settings when they change or the program ends. Qt Core and
// Network only; no widgets.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "ConnectFlow.h"
#include "ConnectionSettings.h"
#include "HostResolver.h"
#include "PlanStore.h"
#include "PlannedStart.h"
#include "SaunaRemote.h"
#include "SettingsFile.h"
#include "SubnetSource.h"

// What the service is assembled from. The defaults are the real ones; tests and the demo give
// folders and clocks of their own, and a port on a fake or loopback connection.
struct TSaunaSetup {
  // Folder of the settings file; empty: beside the program when that folder is writable, else
  // the user's configuration folder.
  QString settingsDir;
  // Makes the port; empty: the port on a real TCP connection.
  std::function<TModbusTcpPort*()> makePort;
  // Folder of the heat-up history and the plan; empty: the user's data folder.
  QString dataDir;
  // The sauna's wall clock (TSaunaRemote::SaunaNow); empty: the system's.
  std::function<QDateTime()> clock;
  // Its monotonic count (TSaunaRemote::SetSteadyClock); empty: the system's.
  std::function<qint64()> steadyClock;
  // The subnets the automatic address search looks through; empty: the host's own interfaces.
  std::shared_ptr<TSubnetSource> subnetSource;
  // Looks up a host name given as the address; empty: the system's name lookup.
  std::shared_ptr<THostResolver> resolver;

  // The heat-up history file, in dataDir or the user's data folder; the plan file lies beside
  // it.
  QString HistoryFile() const;
};

class TSaunaService : public QObject {
  Q_OBJECT
 public:
  // Reads the settings file and points the remote at its address, polling off: a front end
  // starts polling when the settings say so (ConnectAtStart). The plan is not taken up yet:
  // ResumePlan, once the front end listens.
  explicit TSaunaService(TSaunaSetup setup, QObject* parent = nullptr);
  ~TSaunaService() override;

  TSaunaRemote& Remote() { return *FRemote; }
  const TSaunaRemote& Remote() const { return *FRemote; }
  TPlannedStart& Planned() { return *FPlanned; }
  const TPlannedStart& Planned() const { return *FPlanned; }

  // ---- the settings file -------------------------------------------------------------------
  // The settings file as read at the start (its Status tells how the read went).
  TSettingsFile& SettingsFile() { return FConfig; }
  const TSettingsFile& SettingsFile() const { return FConfig; }
  // The connection settings as the file holds them now.
  TConnectionSettings Settings() const;
  // Stores the settings into the file and writes it.
  void SaveSettings(const TConnectionSettings& settings);
  // Writes the settings file as it stands (the program's end).
  void SaveSettings() { SaveSettings(Settings()); }

  // ---- the connection ----------------------------------------------------------------------
  // The connect flow: a front end starts and stops connecting through it, follows its reports
  // and answers its question when several controllers answer. The controller chosen there is
  // kept in the settings, written with the next save.
  TConnectFlow& Connection() { return *FConnect; }
  const TConnectFlow& Connection() const { return *FConnect; }
  // Polling from the program's start, as the settings say: a dotted address is polled from the
  // port's first tick, a name once it is looked up, and the automatic address is searched for.
  // The flow reports each step, a refusal of the settings' address or port included. False, and
  // nothing started, when the settings do not poll from the start.
  bool ConnectAtStart();

  // ---- files ---------------------------------------------------------------------------------
  QString HistoryFile() const { return FHistoryFile; }
  QString PlanFile() const { return FStore->FileName(); }

  // ---- the plan ------------------------------------------------------------------------------
  // Takes up the plan kept from the last run: pending, it waits again; a start missed meanwhile
  // is reported. STORE_DAMAGED and STORE_TOO_BIG: nothing was taken up and the front end tells
  // the user; the file is written anew at the next change of the plan.
  TPlanStore::TStatus ResumePlan();
  // Whether this copy of the program holds the plan (its data folder's lock); see
  // TPlannedStart::SetPlanLock. Empty: it does.
  void SetPlanLock(std::function<bool()> held);
  // A plan waits for its start or is being carried out: the program must keep running for it.
  bool PlanPending() const { return FPlanned->Pending(); }
  // The plan has switched the heater on, or is switching it.
  bool PlanHeating() const { return FPlanned->Heating(); }

 private:
  void KeepChosen(TConnectReport what, const QString& address);

  TSaunaSetup FSetup;
  QString FHistoryFile;
  TSettingsFile FConfig;
  std::unique_ptr<TSaunaRemote> FRemote;
  std::unique_ptr<TPlanStore> FStore;
  std::unique_ptr<TPlannedStart> FPlanned;  // after the store it writes to, so it goes first
  std::unique_ptr<TConnectFlow> FConnect;   // after the remote it starts, so it goes first
};
