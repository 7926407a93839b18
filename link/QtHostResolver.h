// The system's name lookup (QHostInfo), run in the background by Qt.
#pragma once

#include <QObject>

#include "HostResolver.h"

class TQtHostResolver final : public QObject, public THostResolver {
  Q_OBJECT
 public:
  explicit TQtHostResolver(QObject* parent = nullptr) : QObject(parent) {}
  void Lookup(const QString& name, LookupDone done) override;
};
