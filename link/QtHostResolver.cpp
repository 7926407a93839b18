#include "QtHostResolver.h"

#include <QHostInfo>

// The lookup's answer comes through this object: once it is gone, nothing is called.
void TQtHostResolver::Lookup(const QString& name, LookupDone done) {
  QHostInfo::lookupHost(name, this, [done = std::move(done)](const QHostInfo& info) {
    done(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{});
  });
}
