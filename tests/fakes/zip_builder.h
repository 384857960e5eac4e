// Zip archives built in memory for the tests, with the ways an archive can
// differ from the plain case (zip64 records, descriptors, flags, methods)
// under the test's control.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zip_archive.h"  // DeflateRaw

namespace feston {

struct ZipMember {
  ZipMember(std::string name_in, std::string bytes_in, bool stored_in = false)
      : name(std::move(name_in)), bytes(std::move(bytes_in)), stored(stored_in) {}

  std::string name;
  std::string bytes;
  bool stored = false;           // kept uncompressed, so a test can damage its bytes
  bool zip64 = false;            // sizes and offset in zip64 extra fields
  bool descriptor = false;       // sizes and CRC after the data, zero in the local header
  int flags = 0;                 // more general-purpose flags (1: encrypted)
  int method = -1;               // the method field, when not 0 or 8 as `stored` says
  std::string local_extra;       // an extra field for the local header alone
  long long declared_size = -1;  // the size the headers give, when not the true one
};

/// The archive's bytes. With `zip64_end`, a zip64 end record and its locator
/// come before the end record, whose figures are then all saturated.
std::string ZipBytes(const std::vector<ZipMember>& members, bool zip64_end = false);

}  // namespace feston
