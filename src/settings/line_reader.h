// Reads text lines from an open file the way FESTON.INI has always been read.
// Tested by tests/settings/line_reader_test.cc.
#pragma once

#include <cstddef>
#include <string>

#include "platform/services.h"

namespace feston {

/// Reads lines from `file`: a carriage return ends a line and takes a line
/// feed straight after it along; any other line feed is a character of the
/// line, and so is a carriage return straight after such a line feed. NUL
/// bytes are dropped as if absent, a Ctrl-Z ends the file, and the end of the
/// file ends a last line without a carriage return.
class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}

  /// The next line without its ending. Raises 62 when no character is left.
  std::string ReadLine();

  /// Every byte after the last line read, to the physical end of the file and
  /// unchanged (NULs, Ctrl-Z and what follows it included).
  std::string RawRest();

 private:
  /// The byte at `index` of the unconsumed data, reading on as needed; -1 at
  /// the physical end of the file.
  int ByteAt(std::size_t index);
  /// The first byte at or after `index` that counts, moving `index` onto it
  /// (past NULs); -1 at the end of the file or at a Ctrl-Z.
  int NextCounted(std::size_t& index);

  File& file_;
  std::string buffer_;     // bytes read from the file and not yet consumed
  std::size_t start_ = 0;  // the first unconsumed byte of buffer_
  bool drained_ = false;   // the file has no more bytes to give
};

}  // namespace feston
