#include "report/banner.h"

namespace feston {

void ShowBanner(const RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

}  // namespace feston
