// What a run can write on the board, judged as the user the run acts as.
// Tested by tests/tools/board_access_check_test.cc and tests/e2e/test_dat.py.
#pragma once

#include <optional>
#include <vector>

#include "database_check.h"
#include "platform/board_identity.h"
#include "platform/services.h"
#include "settings/types.h"

namespace feston {

/// Run as root on a board (the current directory) that another user owns,
/// takes that user's identity for good, as a run does, so that the rest of
/// the check reads and writes nothing the run could not and judges the board
/// as the run finds it. Returns the finding that says so: a note, or an
/// error when the identity cannot be taken (the check must stop then); none
/// when the check keeps its own identity.
std::optional<Finding> JudgeAsTheRunsUser(RunIdentity* identity);

/// The places a run writes that the current identity cannot write, as errors
/// about FESTON.INI with the code the run ends with: TARGETPATH and the old
/// targets in it, SOURCEPATH when an archive is unpacked there, and the board
/// directory when SEQUENCE=2 saves LAST= in a new FESTON.INI.
void CheckBoardWritable(const Settings& settings, FileSystem& files, std::vector<Finding>* out);

}  // namespace feston
