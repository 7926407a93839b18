// The register image: the application's local copy of the sauna controller's holding
// registers and coils. The map that gives them meaning is in RegisterMap.h.
#pragma once

#include "RegisterMap.h"

// Local copy of the controller's registers and coils. The port fills it from accepted replies;
// the window reads it (and uses REG 102 as scratch space while a set point is edited).
// An index outside a table reads 0 (false) and is ignored on write.
class TRegisterImage {
 public:
  TRegisterImage() = default;
  virtual ~TRegisterImage() = default;
  TRegisterImage(const TRegisterImage&) = delete;
  TRegisterImage& operator=(const TRegisterImage&) = delete;

  int ReadTableREG(int num) const;
  void WriteTableREG(int num, int val);
  bool ReadTableBIT(int num) const;
  void WriteTableBIT(int num, bool val);

  // 0 when the configuration type (REG 40) is 10, 20 or 60, else 1. The window enables the
  // heating-type button when this is non-zero.
  int SaunaConfigType() const;

 private:
  TTableREG FTableREG{};
  TTableBIT FTableBIT{};
};
