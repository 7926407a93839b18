// Fixed tables of the register image. Register and coil numbers are the controller's
// protocol addresses: register n sits at index n, with no offset of one.
#pragma once

#include <array>
#include <cstdint>

using TTableREG = std::array<std::int32_t, 120>;  // holding registers 0..119
using TTableRBIT = std::array<std::int32_t, 16>;  // reserved; unused by the application
using TTableBIT = std::array<bool, 256>;          // coils 0..255
