// The heating types as the window names them.
#pragma once

#include <QString>

// The name of a heating type of register 46 (0 to 3, the four pictures of the heating types), in
// the window's language; empty for any other value.
QString HeatingTypeText(int type);
