// The real clock, random source and printer. Tested by tests/platform/system_services_test.cc.
#pragma once

#include <string>

#include "platform/screen_model.h"
#include "platform/services.h"

namespace feston {

/// The local date of the system clock.
class SystemClock : public Clock {
 public:
  std::string SystemDate() override;
};

/// A fixed-seed generator, reseeded from the time of day on request.
class SystemRandom : public RandomSource {
 public:
  double RandomFraction() override;
  void SeedRandom() override;

 private:
  unsigned long long state_ = 0x2545F4914F6CDD1DULL;
};

/// "LPT1": the path or "|command" in FESTON_PRINTER, else /dev/lp0.
class SystemPrinter : public LinePrinter {
 public:
  ~SystemPrinter() override;
  void Open() override;
  void Close() override;

 protected:
  void Send(std::string_view bytes) override;

 private:
  int fd_ = -1;
  int child_ = -1;
};

}  // namespace feston
