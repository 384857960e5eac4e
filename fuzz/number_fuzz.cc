// Fuzzes the number rule of SEQUENCE= and LAST=: any text reads without
// fault, and the text written for a value reads back as that value. The
// first four bytes are also taken as the bits of a single-precision value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "settings/config_file.h"

namespace feston {
namespace {

void CheckRoundTrip(float value) {
  if (std::isnan(value)) {
    return;
  }
  const std::string text = NumberText(value);
  FUZZ_CHECK(text.size() >= 2 && (text[0] == ' ' || text[0] == '-'));
  FUZZ_CHECK(NumberValue(text) == value);
}

bool PlainDigits(std::string_view text) {
  if (text.empty() || text.size() > 15) {
    return false;
  }
  for (char ch : text) {
    if (ch < '0' || ch > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace feston

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const float value = feston::NumberValue(text);
  FUZZ_CHECK(!std::isnan(value));
  feston::CheckRoundTrip(value);
  if (feston::PlainDigits(text)) {
    // Up to 15 digits are exact in double; only the rounding to single is left.
    const std::string copy(text);
    FUZZ_CHECK(value == static_cast<float>(std::strtod(copy.c_str(), nullptr)));
  }
  if (size >= 4) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    float pattern = 0;
    std::memcpy(&pattern, &bits, sizeof pattern);
    feston::CheckRoundTrip(pattern == 0 ? 0.0f : pattern);
  }
  return 0;
}
