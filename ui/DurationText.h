// Durations as the window shows them.
#pragma once

#include <QString>

// A duration in the controller's unit as two-digit (v div 60), ":", two-digit (v mod 60); "-"
// in front when negative.
QString DurationText(int Value);
