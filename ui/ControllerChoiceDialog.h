// The choice among several controllers that answered the address search: a list of address,
// controller type and firmware, with "Połącz" and "Anuluj". It closes itself when done.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "LinkSearch.h"

class QTreeWidget;

class TControllerChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  TControllerChoiceDialog(const QList<TFoundController>& found, QWidget* parent);

  // The address of the controller chosen; empty when none is selected.
  QString ChosenAddress() const;

 private:
  QTreeWidget* FList;
};
