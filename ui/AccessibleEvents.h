// What the window tells assistive technology (screen readers) about changes it makes itself: a
// device switched on or off, a reading with a new value. Every such change goes through here, and
// only when something really changed, so the port's reports, about three a second, do not flood
// a screen reader with the same reading. A test can watch the changes told.
#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

// Tells assistive technology of the event.
void AnnounceAccessibly(QAccessibleEvent& event);

// Gives the widget a new accessible name when it differs from the one it has; Qt tells assistive
// technology of the new name. True when the name changed.
bool SetAccessibleNameOnChange(QWidget* widget, const QString& name);

// The same for the accessible description.
bool SetAccessibleDescriptionOnChange(QWidget* widget, const QString& description);

// Sees every event told through the two functions above, with its object (a test's watch).
using TAccessibleEventObserver = std::function<void(QAccessible::Event type, QObject* object)>;
void SetAccessibleEventObserver(TAccessibleEventObserver observer);
