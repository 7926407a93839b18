// Ending the program the normal way when the desktop session or the terminal ends it.
#pragma once

class QWidget;

// From now on SIGTERM (a session that logs out or shuts down), SIGHUP (a closed terminal) and
// SIGINT (Ctrl+C) close `window` as if the user had closed it, so its shutdown runs and saves
// the settings. The signal only writes a byte to a pipe; the window is closed from the event
// loop. A second signal of the same kind, before the first was handled, ends the program at
// once as by default. Does nothing where these signals do not exist (Windows).
void CloseOnTerminationSignals(QWidget* window);
