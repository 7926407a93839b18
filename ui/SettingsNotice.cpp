/*
 * Builds a non-blocking warning about unreadable settings. Which file it names, and whether it
 * mentions the saved copy, depends on whether BadFileName is empty.
 */
#include "SettingsNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "SettingsFile.h"

void ShowSettingsNotice(QWidget* window, const TSettingsFile& config) {
  // An empty BadFileName is taken as the preset file having failed; the text then names the preset
  // file and adds no sentence about a saved copy.
  const bool preset = config.BadFileName().isEmpty();
  const QString unread = preset ? config.PresetFileName() : config.FileName();
  QString text = QCoreApplication::translate("SettingsNotice",
                                             "Nie udało się odczytać ustawień z pliku %1. "
                                             "Program używa ustawień domyślnych.")
                     .arg(QDir::toNativeSeparators(unread));
  if (!preset) {
    text += QLatin1Char(' ') +
            QCoreApplication::translate(
                "SettingsNotice", "Przed zapisem ustawień stary plik zostanie zachowany jako %1.")
                .arg(QDir::toNativeSeparators(config.BadFileName()));
  }
  // Parented to the window, non-modal and deleted when closed, so nothing else has to keep or free
  // it.
  auto* box = new QMessageBox(QMessageBox::Warning,
                              QCoreApplication::translate("SettingsNotice", "Ustawienia"), text,
                              QMessageBox::Ok, window);
  box->setObjectName(QStringLiteral("SettingsNotice"));
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // Shown only once the event loop runs; the timer is tied to the box, so the call is dropped if
  // the box is destroyed first.
  QTimer::singleShot(0, box, &QWidget::show);
}
