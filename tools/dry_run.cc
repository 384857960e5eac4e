// The program's own procedures run on a board without touching it: files are read from the disk,
// and every change stays in memory. Tested by tests/tools/dry_run_test.cc.
#include "dry_run.h"

#include <utility>

namespace feston {

DryRun::DryRun(std::string date) : DryRun(nullptr, std::move(date)) {}

DryRun::DryRun(FileSystem& disk, std::string date) : DryRun(&disk, std::move(date)) {}

DryRun::DryRun(FileSystem* disk, std::string date)
    : files(disk),
      run(std::make_unique<RunState>()),
      shell_(*this),
      clock_(std::move(date)),
      os_{console, printer_, shell_, files, clock_, random_} {}

}  // namespace feston
