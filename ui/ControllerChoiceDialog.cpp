/*
 * Builds the choice dialog with one row per found controller, in the order given, showing its
 * address and the texts of its type and firmware. The first row is selected, so Połącz works
 * without a click. Połącz, a double click and Anuluj end it through accept or reject, and
 * WA_DeleteOnClose deletes it once it closes, so the caller reads ChosenAddress from its accepted
 * handler.
 */
#include "ControllerChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "RegisterMap.h"

TControllerChoiceDialog::TControllerChoiceDialog(const QList<TFoundController>& found,
                                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ControllerChoice"));
  setAttribute(Qt::WA_DeleteOnClose);
  if (parent) setWindowTitle(parent->windowTitle());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Znaleziono kilka sterowników. Wybierz ten, z którym program "
                                  "ma się połączyć:"),
                               this));
  FList = new QTreeWidget(this);
  FList->setObjectName(QStringLiteral("ControllerList"));
  FList->setAccessibleName(tr("Znalezione sterowniki"));
  FList->setRootIsDecorated(false);
  FList->setHeaderLabels({tr("Adres IP"), tr("Typ sterownika"), tr("Wersja")});
  for (const TFoundController& controller : found) {
    FList->addTopLevelItem(new QTreeWidgetItem(
        QStringList{controller.address, SaunaMap::ControllerTypeText(controller.type),
                    SaunaMap::FirmwareVersionText(controller.firmware)}));
  }
  // With an empty list topLevelItem(0) is null, nothing is selected, and ChosenAddress gives an
  // empty string.
  FList->setCurrentItem(FList->topLevelItem(0));
  for (int column = 0; column < FList->columnCount(); ++column)
    FList->resizeColumnToContents(column);
  layout->addWidget(FList);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(tr("Połącz"), QDialogButtonBox::AcceptRole);
  buttons->addButton(tr("Anuluj"), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString TControllerChoiceDialog::ChosenAddress() const {
  const QTreeWidgetItem* item = FList->currentItem();
  // Column 0 is the address column filled in the constructor.
  return item ? item->text(0) : QString();
}
