#include "report/holiday_listing.h"

namespace feston {

void ListHolidays(RunState& run, Platform& os) {
  (void)run;
  (void)os;
}

}  // namespace feston
