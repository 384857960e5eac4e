// The program's whole control flow. Tested by tests/driver/run_driver_test.cc.
#include "driver/run_driver.h"

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"
#include "calendar/calendar_math.h"
#include "calendar/year_list.h"
#include "driver/failure_trap.h"
#include "report/banner.h"
#include "report/holiday_listing.h"
#include "settings/config_file.h"
#include "settings/holiday_database.h"
#include "settings/run_state.h"
#include "swap/board_layout.h"
#include "swap/leftovers.h"
#include "swap/screen_install.h"
#include "swap/screen_selection.h"

namespace feston {

std::string JoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      line += ' ';
    }
    line += argv[i];
  }
  return line;
}

bool IsListingRun(std::string_view command_line) {
  // Only the space character is skipped; a tab before the switch is text.
  std::size_t start = 0;
  while (start < command_line.size() && command_line[start] == ' ') {
    ++start;
  }
  std::string_view tail = command_line.substr(start);
  const std::size_t cut = tail.find_first_of(std::string_view("\r\0", 2));
  if (cut != std::string_view::npos) {
    tail = tail.substr(0, cut);
  }
  return UpperCase(tail.substr(0, 5)) == "-LIST";
}

int RunDriver(Platform& os, std::string_view command_line, std::string_view acting_as) {
  // The tables are a few hundred KB: keep them off the stack. Every member
  // of the state has its initial value in its declaration, so the
  // constructor alone sets it all; zeroing the memory first as well would
  // clear it twice.
  auto run = std::make_unique_for_overwrite<RunState>();
  const bool listing = IsListingRun(command_line);
  // Held until the failure report too, so that the next run starts after it.
  std::unique_ptr<BoardLock> lock;
  try {
    os.console.ClearScreen();
    ReadToday(*run, os);
    if (!listing) {
      // Two swaps at once would each read LAST= before the other wrote it,
      // and one rotation would be lost. A listing only reads.
      lock = os.files.LockBoard();
    }
    ReadConfig(*run, os);
    if (!listing) {
      // Settings that would harm the board are refused before the run
      // touches anything, the sweep of leftovers included.
      CheckSwapSettings(*run, os);
      // A run started by root takes no directory another user controls,
      // before it sweeps or writes anything there.
      os.files.CheckDirectoryOwner(run->settings.source_path);
      os.files.CheckDirectoryOwner(run->settings.target_path);
      RemoveLeftovers(*run, os);
    }
    LoadDatabase(*run, os);
    if (!listing) {
      CheckTargetsAreNoInputs(*run, os);
    }
    BuildYearList(*run);
    if (listing) {
      ListHolidays(*run, os);
    } else {
      SelectTodayScreens(*run, os);
      ShowBanner(*run, os);
      InstallScreens(*run, os);
    }
  } catch (const Failure& failure) {
    FailureTrap(*run, os.console, failure.code(), failure.detail(), acting_as);
    return failure.code();
  } catch (const std::bad_alloc&) {
    // Memory ran out (or a size no allocation could meet was asked for):
    // the run is over, but it ends as any failure does, with its report,
    // and on the way out every new file was given up: the board is as it
    // was.
    FailureTrap(*run, os.console, ErrOutOfMemory, "out of memory", acting_as);
    return ErrOutOfMemory;
  } catch (const std::length_error&) {
    FailureTrap(*run, os.console, ErrOutOfMemory, "out of memory: a text too long to hold",
                acting_as);
    return ErrOutOfMemory;
  } catch (const std::exception& error) {
    // Only a fault of the program itself gets here (an index past the end
    // of a text, say). Left to escape, it would abort the run with no
    // report; caught, it ends as any failure does, every new file given up
    // on the way out.
    FailureTrap(*run, os.console, ErrIllegalCall, std::string("internal error: ") + error.what(),
                acting_as);
    return ErrIllegalCall;
  } catch (...) {
    FailureTrap(*run, os.console, ErrIllegalCall, "internal error", acting_as);
    return ErrIllegalCall;
  }
  return 0;
}

}  // namespace feston
