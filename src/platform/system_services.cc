#include "platform/system_services.h"

#include <ctime>

#include "driver/failure.h"
#include "platform/failure_codes.h"

namespace feston {

std::string SystemClock::SystemDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

double SystemRandom::RandomFraction() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

void SystemRandom::SeedRandom() { state_ ^= static_cast<unsigned long long>(std::time(nullptr)); }

SystemPrinter::~SystemPrinter() = default;

void SystemPrinter::Open() { Raise(ErrDeviceTimeout); }

void SystemPrinter::Close() {}

void SystemPrinter::Send(std::string_view bytes) { (void)bytes; }

}  // namespace feston
