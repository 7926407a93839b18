/*
 * Tells assistive technology of each change made through here, and a test's observer too when one
 * is set; the name and description setters return early on an unchanged value, so neither Qt nor
 * the observer hears of it.
 */
#include "AccessibleEvents.h"

#include <QWidget>

namespace {

// Built on first use and empty until SetAccessibleEventObserver stores one, which the checks below
// test before calling it.
TAccessibleEventObserver& Observer() {
  static TAccessibleEventObserver observer;
  return observer;
}

}  // namespace

void AnnounceAccessibly(QAccessibleEvent& event) {
  QAccessible::updateAccessibility(&event);
  if (Observer()) Observer()(event.type(), event.object());
}

bool SetAccessibleNameOnChange(QWidget* widget, const QString& name) {
  if (widget->accessibleName() == name) return false;
  // QWidget sends the name change to assistive technology itself.
  widget->setAccessibleName(name);
  if (Observer()) Observer()(QAccessible::NameChanged, widget);
  return true;
}

bool SetAccessibleDescriptionOnChange(QWidget* widget, const QString& description) {
  if (widget->accessibleDescription() == description) return false;
  widget->setAccessibleDescription(description);
  if (Observer()) Observer()(QAccessible::DescriptionChanged, widget);
  return true;
}

void SetAccessibleEventObserver(TAccessibleEventObserver observer) {
  Observer() = std::move(observer);
}
