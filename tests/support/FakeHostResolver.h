// A name lookup from the test's own table: no name query ever leaves the machine. Answers at
// once, or, with hold set, when the test calls AnswerHeld.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "HostResolver.h"

class FakeHostResolver final : public THostResolver {
 public:
  void Lookup(const QString& name, LookupDone done) override {
    lookups << name;
    if (hold) {
      held.emplace_back(name, std::move(done));
      return;
    }
    done(table.value(name));
  }
  void AnswerHeld() {
    for (auto& [name, done] : std::exchange(held, {}))
      done(table.value(name));
  }

  QHash<QString, QList<QHostAddress>> table;  // a name missing here is not known
  bool hold = false;
  QStringList lookups;
  std::vector<std::pair<QString, LookupDone>> held;
};
