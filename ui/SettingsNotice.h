// The message that the settings file could not be read.
#pragma once

class QWidget;
class TSettingsFile;

// Tells the user, without stopping the program, that the settings file could not be read and
// where it is kept, since the next save writes the defaults in its place. The message is shown
// once the event loop runs, over the window that is shown by then.
void ShowSettingsNotice(QWidget* window, const TSettingsFile& config);
