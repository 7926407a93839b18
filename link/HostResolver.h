// Looking up a host name, behind an interface: the window's start asks it, and tests put a
// table of their own in its place, so no test ever sends a name query off the machine.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <functional>

class THostResolver {
 public:
  using LookupDone = std::function<void(const QList<QHostAddress>& addresses)>;

  virtual ~THostResolver() = default;

  // Looks the name up without blocking; done gets its addresses (none when the name is not
  // known or the lookup failed), later from the event loop or at once. After the resolver is
  // destroyed, done is not called.
  virtual void Lookup(const QString& name, LookupDone done) = 0;
};
