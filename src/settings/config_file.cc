#include "settings/config_file.h"

namespace feston {

void ReadConfig(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

void SaveLastToConfig(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

float NumberValue(std::string_view text) {
  (void)text;
  return 0;
}

std::string NumberText(float value) {
  (void)value;
  return " 0";
}

}  // namespace feston
