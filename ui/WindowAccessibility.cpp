/*
 * Gives assistive technology a view of the main window. The constructor records each control's
 * fixed name, marks the five device buttons as switches, builds a closure for each reading and
 * connects the remote's and editors' signals to Refresh. ApplyNames translates the fixed names and
 * runs again on each language change. Refresh recomputes every reading text, the scroll-bar
 * descriptions and the switch states, but only while FListened is set. FListened starts from
 * QAccessible::isActive() and then follows accessibilityActiveChanged. The texts are handed to
 * SetAccessibleNameOnChange and SetAccessibleDescriptionOnChange.
 */
#include "WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include "AccessibleEvents.h"
#include "DurationText.h"
#include "HeatingTypeText.h"
#include "SaunaRemote.h"
#include "ui_MainWindow.h"

namespace {

// The readings drawn by widgets of their own (the digits' panel, the pie, the link lamp) read as
// text, as the labels among the readings do.
QAccessibleInterface* ReadingFactory(const QString& className, QObject* object) {
  // Only these three custom-painted widgets are turned into static text; every other TRectangle or
  // TPie keeps the default interface.
  static const QStringList drawnReadings = {QStringLiteral("Rectangle7LED"),
                                            QStringLiteral("PieWorkTimer"),
                                            QStringLiteral("RectConnStatus")};
  // The class-name check comes first, so the object name is looked up only for the two custom
  // classes.
  if (className != QLatin1String("TRectangle") && className != QLatin1String("TPie"))
    return nullptr;
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget || !drawnReadings.contains(widget->objectName())) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::StaticText);
}

// Sauna temperatures arrive in tenths of a degree and are shown as whole degrees by integer
// division: 855 reads as "85".
QString Degrees(int tenths) {
  return QString::number(tenths / 10);
}

}  // namespace

TWindowAccessibility::TWindowAccessibility(Ui::TMainWindow& ui, QWidget& window,
                                           TSaunaRemote& remote, QObject* parent)
    : QObject(parent), FUi(ui), FWindow(window), FRemote(remote) {
  // The factory is process-wide, so the function-local static installs it once even if several
  // instances are built.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(ReadingFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);

  Ui::TMainWindow& w = FUi;
  FNamed = {
      {w.BtLight1SS, QT_TR_NOOP("Oświetlenie 1")},
      {w.BtLight2SS, QT_TR_NOOP("Oświetlenie 2")},
      {w.BtVentSS, QT_TR_NOOP("Wentylacja")},
      {w.BtAromaSS, QT_TR_NOOP("Aromat")},
      {w.BtHeaterSS, QT_TR_NOOP("Piec")},
      {w.BtSelTabMain, QT_TR_NOOP("Sterowanie sauną")},
      {w.BtSelTabTemp, QT_TR_NOOP("Ustawianie temperatury")},
      {w.BtSelTabTime, QT_TR_NOOP("Ustawianie czasu pracy")},
      {w.BtSelTabParam, QT_TR_NOOP("Ustawienia sauny")},
      {w.BtSelTabSettings, QT_TR_NOOP("Ustawienia programu")},
      {w.BtSetTempUp, QT_TR_NOOP("Zwiększ temperaturę")},
      {w.BtSetTempDn, QT_TR_NOOP("Zmniejsz temperaturę")},
      {w.BtSetTempWrite, QT_TR_NOOP("Zapisz")},
      {w.ScBarSetTemp, QT_TR_NOOP("Temperatura zadana")},
      {w.BtSetTimeUp, QT_TR_NOOP("Wydłuż czas pracy")},
      {w.BtSetTimeDn, QT_TR_NOOP("Skróć czas pracy")},
      {w.BtSetTimeWrite, QT_TR_NOOP("Zapisz")},
      {w.ScBarSetTime, QT_TR_NOOP("Czas pracy")},
      {w.EditTCP_IPNum, QT_TR_NOOP("Adres IP")},
      {w.EditTCP_PortNum, QT_TR_NOOP("Numer portu")},
      {w.TempCurve, QT_TR_NOOP("Przebieg temperatury")},
  };
  // Each button is paired with a pointer to the TSaunaState member it mirrors; Refresh reads that
  // member as state.*on.
  FSwitches = {{w.BtLight1SS, &TSaunaState::Light1},
               {w.BtLight2SS, &TSaunaState::Light2},
               {w.BtVentSS, &TSaunaState::Vent},
               {w.BtAromaSS, &TSaunaState::Aroma},
               {w.BtHeaterSS, &TSaunaState::Heater}};
  for (const auto& [button, on] : FSwitches)
    button->SetSwitch(true);
  // MakeReadings must come before ApplyNames, because ApplyNames ends in Refresh, which walks
  // FReadings.
  MakeReadings();
  ApplyNames();

  // A reply goes into the image after its last report (PORT_COMPLETE), so the report that follows
  // (the next request's) is the first to see it; the reports of reading and checking a reply
  // bring nothing new to read out.
  connect(&FRemote, &TSaunaRemote::report, this, [this](TPortStatus state) {
    // Every report other than PORT_REC and PORT_COMPLETE triggers a refresh.
    if (state != PORT_REC && state != PORT_COMPLETE) Refresh();
  });
  connect(&FRemote, &TSaunaRemote::liveChanged, this, &TWindowAccessibility::Refresh);
  connect(&FRemote, &TSaunaRemote::linkStateChanged, this, &TWindowAccessibility::Refresh);
  connect(&FRemote, &TSaunaRemote::heatUpChanged, this, &TWindowAccessibility::Refresh);
  connect(&FRemote.Edit(), &TSetPointEdit::readyChanged, this, &TWindowAccessibility::Refresh);
  connect(&FRemote.Edit(), &TSetPointEdit::blockRead, this, &TWindowAccessibility::Refresh);
  // Moving either editor's bar changes the value its page shows, which its description repeats.
  for (QScrollBar* bar : {w.ScBarSetTemp, w.ScBarSetTime})
    connect(bar, &QScrollBar::valueChanged, this, &TWindowAccessibility::Refresh);
  for (TPictureButton* bt : {w.BtSetTempUp, w.BtSetTempDn, w.BtSetTempWrite, w.BtSetTimeUp,
                             w.BtSetTimeDn, w.BtSetTimeWrite, w.BtWiFiConnect})
    connect(bt, &QAbstractButton::clicked, this, &TWindowAccessibility::Refresh);
  // The filter catches LanguageChange on the window so the fixed names are translated again.
  FWindow.installEventFilter(this);
  // The observer must be removed again before this object is gone; the destructor does that.
  QAccessible::installActivationObserver(this);
}

TWindowAccessibility::~TWindowAccessibility() {
  QAccessible::removeActivationObserver(this);
}

// While nobody listens Refresh does nothing, so turning on recomputes everything at once.
void TWindowAccessibility::accessibilityActiveChanged(bool active) {
  FListened = active;
  if (active) Refresh();
}

// Each reading with the words that say what it is; the value as the window shows it.
void TWindowAccessibility::MakeReadings() {
  Ui::TMainWindow& w = FUi;
  TSaunaRemote& remote = FRemote;
  // Before the first good reply the readings hold nothing read from a sauna.
  const auto reading = [&remote](const char* what, std::function<QString()> value) {
    return [&remote, what, value = std::move(value)] {
      // Until a good reply exists, each wrapped reading says only its label and "brak odczytu",
      // whatever the widgets show.
      if (!remote.LastGoodReply().isValid()) return tr("%1: brak odczytu").arg(tr(what));
      // With value "85 °C" the text is "Temperatura 85 °C"; trimmed drops the joining space if the
      // value is empty.
      return (tr(what) + QLatin1Char(' ') + value()).trimmed();
    };
  };
  FReadings = {
      {w.Rectangle7LED,
       reading(QT_TR_NOOP("Temperatura"),
               [&remote] { return Degrees(remote.State().Temp) + QStringLiteral(" \u00B0C"); })},
      {w.LabelTempSet,
       reading(QT_TR_NOOP("Temperatura zadana"),
               [&remote] { return Degrees(remote.State().SetTemp) + QStringLiteral(" \u00B0C"); })},
      {w.LabWorkTimer, reading(QT_TR_NOOP("Czas pracy"),
                               [&remote] { return DurationText(remote.State().WorkTimer); })},
      {w.LabSetWorkTime, reading(QT_TR_NOOP("Ustawiony czas pracy"),
                                 [&remote] { return DurationText(remote.State().SetWorkTime); })},
      {w.PieWorkTimer, reading(QT_TR_NOOP("Czas pracy"),
                               [&remote] {
                                 const TSaunaState s = remote.State();
                                 return tr("%1 z %2").arg(DurationText(s.WorkTimer),
                                                          DurationText(s.SetWorkTime));
                               })},
      {w.LabConType, reading(QT_TR_NOOP("Typ sterownika"), [&w] { return w.LabConType->text(); })},
      {w.LabConVersion,
       reading(QT_TR_NOOP("Wersja programu"), [&w] { return w.LabConVersion->text(); })},
      {w.RectConnStatus,
       [&remote] {
         // The link lamp is named by the remote's link state and is not wrapped by reading, so it
         // speaks before any reply; a state outside the four cases gives an empty name.
         switch (remote.LinkState()) {
           case LINK_STOPPED:
             return tr("Połączenie: zatrzymane");
           case LINK_CONNECTING:
             return tr("Połączenie: nawiązywanie");
           case LINK_CONNECTED:
             return tr("Połączenie: działa");
           case LINK_FAILING:
             return tr("Połączenie: błąd");
         }
         return QString();
       }},
      {w.LabReady,
       [&w] {
         const QString text = w.LabReady->text();
         // An empty ready label means no estimate yet, which is said in words instead of leaving
         // only the prefix.
         return text.isEmpty() ? tr("Gotowość: brak oszacowania") : tr("Gotowość: %1").arg(text);
       }},
      // The editors' values as their pages show them.
      {w.LabSetTemp, reading(QT_TR_NOOP("Temperatura zadana"),
                             [&w] { return w.LabSetTemp->text() + QStringLiteral(" \u00B0C"); })},
      {w.LabSetTime,
       reading(QT_TR_NOOP("Ustawiony czas pracy"), [&w] { return w.LabSetTime->text(); })},
      {w.BtSaunaMode,
       [&remote] {
         const QString type = HeatingTypeText(remote.State().HeatingType);
         // With no text for the heating type, the button is called just "Typ grzania".
         return type.isEmpty() ? tr("Typ grzania") : tr("Typ grzania: %1").arg(type);
       }},
      // The start and stop button says what it does now, as its label does.
      {w.BtWiFiConnect, [&w] { return w.LabSSSerwer->text(); }},
  };
  // The bars' descriptions carry the value in degrees or as work time, taken from the page labels.
  FValueDescriptions = {
      {w.ScBarSetTemp, [&w] { return w.LabSetTemp->text() + QStringLiteral(" \u00B0C"); }},
      {w.ScBarSetTime, [&w] { return w.LabSetTime->text(); }},
  };
}

void TWindowAccessibility::ApplyNames() {
  // The stored source strings are translated on every call, so the same list serves each language.
  for (const TNamed& named : FNamed)
    SetAccessibleNameOnChange(named.widget, tr(named.name));
  Refresh();
}

void TWindowAccessibility::Refresh() {
  // Skipped while nobody listens, so no closures run and no updates are sent on frequent reports.
  if (!FListened) return;
  for (const TReading& reading : FReadings)
    SetAccessibleNameOnChange(reading.widget, reading.text());
  for (const TReading& value : FValueDescriptions)
    SetAccessibleDescriptionOnChange(value.widget, value.text());
  // The state is fetched once, and every switch is set from that one copy.
  const TSaunaState state = FRemote.State();
  for (const auto& [button, on] : FSwitches)
    button->SetSwitchedOn(state.*on);
}

bool TWindowAccessibility::eventFilter(QObject* watched, QEvent* event) {
  // The base result is returned, so the language change still reaches the window and its children.
  if (watched == &FWindow && event->type() == QEvent::LanguageChange) ApplyNames();
  return QObject::eventFilter(watched, event);
}
