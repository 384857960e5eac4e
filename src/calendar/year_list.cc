#include "calendar/year_list.h"

namespace feston {

void BuildYearList(RunState& run) { (void)run; }

}  // namespace feston
