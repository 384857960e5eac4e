// Reading a rule file from disk, with its "include FILE" lines.
// Tested by tests/tools/rule_include_test.cc.
#pragma once

#include "rule_file.h"

namespace feston {

/// Includes nest at most this deep; a deeper one is taken for a loop.
constexpr int kIncludeDepth = 16;

/// The file named by an "include FILE" line, or "" when the line is none.
std::string IncludeTarget(std::string_view line);

/// Reads files from the disk, saying why one cannot be read.
RuleFileReader DiskReader();

}  // namespace feston
