// Ending the program the normal way when the desktop session or the terminal ends it.
#pragma once

#include <functional>

class QObject;

// From now on SIGTERM (a session that logs out or shuts down), SIGHUP (a closed terminal) and
// SIGINT (Ctrl+C) call `end` from the event loop, which ends the program as a quit by the user
// does (closing the window, so its shutdown runs and saves the settings) but asks nothing and
// never stays in the background. The signal only writes a byte to a pipe; `end` runs while
// `context` lives. A second signal of the same kind, before the first was handled, ends the
// program at once as by default. Does nothing where these signals do not exist (Windows).
void CloseOnTerminationSignals(QObject* context, std::function<void()> end);
