// How a picture button looks to assistive technology: a button with its accessible name (the
// picture has no text of its own) and its hint as the description; a device's switch is
// checkable, checked while the device is on. Pressing it through assistive technology
// clicks it.
#pragma once

#include <QAccessibleWidget>
#include <QStringList>

class TPictureButton;

class TPictureButtonAccessible : public QAccessibleWidget {
 public:
  explicit TPictureButtonAccessible(TPictureButton* button);

  // Makes every picture button use this interface; the first call does it, later ones nothing.
  static void Install();

  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  TPictureButton* Button() const;
};
