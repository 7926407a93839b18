/*
 * Turns the command watch's signals and the results of clicks into what the user sees: the pending
 * look on the button registered for a command code, and notices on the status line. Each notice
 * restarts the deadline that Holding reads, so a newer notice keeps the line for another
 * NOTICE_MS.
 */
#include "CommandFeedback.h"

#include <QLabel>

#include "PictureButton.h"

TCommandFeedback::TCommandFeedback(TSaunaRemote& remote, QLabel& statusLine, QObject* parent)
    : QObject(parent), FStatusLine(statusLine) {
  TCommandWatch& watch = remote.Commands();
  connect(&watch, &TCommandWatch::pendingChanged, this, &TCommandFeedback::ShowPending);
  connect(&watch, &TCommandWatch::failed, this, &TCommandFeedback::Failed);
  connect(&watch, &TCommandWatch::writeDropped, this, &TCommandFeedback::WriteDropped);
}

void TCommandFeedback::AddButton(int command, TPictureButton* button) {
  // A second button for the same code replaces the first; a code with no button is skipped by
  // ShowPending.
  FButtons.insert(command, button);
}

void TCommandFeedback::Clicked(TCommandResult result) {
  switch (result) {
    case CMD_REFUSED_OFFLINE:
      return Notice(tr("Brak połączenia – polecenie nie zostało wysłane"));
    case CMD_REFUSED_FULL:
      return Notice(tr("Zbyt wiele poleceń naraz – polecenie nie zostało wysłane"));
    case CMD_QUEUED:
    case CMD_IGNORED_PENDING:
      return;
  }
}

void TCommandFeedback::ShowPending(int command, bool pending) {
  if (TPictureButton* button = FButtons.value(command)) button->SetPending(pending);
}

void TCommandFeedback::Failed(int, TCommandFailure why) {
  switch (why) {
    case CMD_NOT_SENT:
      return Notice(tr("Polecenie nie zostało wysłane na czas"));
    case CMD_NOT_SWITCHED:
      return Notice(tr("Sterownik nie wykonał polecenia"));
    case CMD_UNCONFIRMED:
      return Notice(tr("Brak potwierdzenia polecenia od sterownika"));
  }
}

// A dropped write is told with the same text as a command given up unsent.
void TCommandFeedback::WriteDropped(int) {
  Notice(tr("Polecenie nie zostało wysłane na czas"));
}

void TCommandFeedback::Notice(const QString& text) {
  FNoticeEnd.setRemainingTime(NOTICE_MS);
  FStatusLine.setText(text);
}
