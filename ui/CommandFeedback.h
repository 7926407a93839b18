// What became of the user's device clicks, shown where the user looks: a device button whose
// command is on its way has the pending look; a click that was refused, a command given up
// unsent and a command the controller did not carry out are told on the status line, which
// keeps that notice for NOTICE_MS before the link's status texts come back.
#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include "SaunaRemote.h"

class QLabel;
class TPictureButton;

class TCommandFeedback : public QObject {
  Q_OBJECT
 public:
  static constexpr int NOTICE_MS = 4000;

  TCommandFeedback(TSaunaRemote& remote, QLabel& statusLine, QObject* parent = nullptr);

  // The button that sends this command code.
  void AddButton(int command, TPictureButton* button);
  // Tells the user about a click's result (nothing for a queued or ignored one).
  void Clicked(TCommandResult result);
  // The status line holds a notice.
  bool Holding() const { return !FNoticeEnd.hasExpired(); }

 private:
  void ShowPending(int command, bool pending);
  void Failed(int command, TCommandFailure why);
  void WriteDropped(int command);
  void Notice(const QString& text);

  QLabel& FStatusLine;
  QHash<int, TPictureButton*> FButtons;
  QDeadlineTimer FNoticeEnd{0};
};
