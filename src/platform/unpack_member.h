// One member of a zip archive unpacked into a file, which appears only once
// the member has been read whole and checked.
// Tested by tests/platform/zip_reader_test.cc and fuzz/zip_fuzz.cc.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/services.h"
#include "platform/zip_reader.h"

namespace feston {

/// Unpacks the member of the archive `archive_name` that ZipReader::Find
/// matches to `member` into the file `target`, through a new file beside
/// it that is then moved over `target`. On a problem (kNotAZip,
/// kNoMember, kDamaged ...) no file is left behind and `target` is as it
/// was. Failures of the file layer (a full disk, a missing directory) raise,
/// also leaving no file behind.
ZipStatus UnpackMember(FileSystem& files, std::string_view archive_name, std::string_view member,
                       std::string_view target, std::int64_t limit = kZipMemberLimit);

}  // namespace feston
