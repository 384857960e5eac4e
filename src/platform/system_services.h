// The real clock, random source and printer. Tested by tests/platform/system_services_test.cc.
#pragma once

#include <sys/types.h>

#include <random>
#include <string>

#include "platform/screen_model.h"
#include "platform/services.h"

namespace feston {

/// The local date of the system clock.
class SystemClock : public Clock {
 public:
  std::string SystemDate() override;
};

/// A 64-bit Mersenne Twister with a fixed seed, so that a run without
/// SeedRandom draws the same values every time; reseeded from the time of
/// day (seconds and nanoseconds) on request.
class SystemRandom : public RandomSource {
 public:
  double RandomFraction() override;
  void SeedRandom() override;

 private:
  std::mt19937_64 generator_;
};

/// "LPT1". The environment variable FESTON_PRINTER names a file or device
/// (created or emptied), or with a leading "|" a command line (split at
/// blanks, run without a shell) whose standard input receives the printout.
/// Without it the printer is /dev/lp0.
class SystemPrinter : public LinePrinter {
 public:
  SystemPrinter() = default;
  ~SystemPrinter() override;
  SystemPrinter(const SystemPrinter&) = delete;
  SystemPrinter& operator=(const SystemPrinter&) = delete;

  /// Raises 24 when the device cannot be opened or the command not started.
  void Open() override;
  /// Writes out what is queued, raising as Send does, then raises 25 when
  /// the device reports a fault or the command fails.
  void Close() override;

 protected:
  /// Queues the bytes and writes them out in blocks. Writing raises 27 when
  /// the device is full (the lp driver's out of paper), 25 on any other
  /// fault, a command that stopped reading included.
  void Send(std::string_view bytes) override;

 private:
  void WritePending();
  /// Writes out what is queued on a stream that ends early; faults are ignored.
  void WriteLeftOver();
  /// Closes the stream and waits for the command; whether all went well.
  bool Shut();

  int fd_ = -1;
  pid_t child_ = -1;
  std::string pending_;  // sent, not yet written
  std::string shown_;    // "printer /dev/lp0" or "printer command lpr", for failure reports
};

}  // namespace feston
