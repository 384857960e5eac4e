// Reads the text lines of FESTON.INI, keeping what is needed to write them back.
// Tested by tests/settings/line_reader_test.cc.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace feston {

/// Reads lines from `file` whatever editor wrote it: CR LF, a lone CR and a
/// lone LF each end a line. A UTF-8 byte-order mark at the very start is
/// skipped. NUL bytes are dropped as if absent, a Ctrl-Z ends the file, and
/// the end of the file ends a last line without a line end.
class LineReader {
 public:
  /// `name` and `lines_needed` only serve to say what a 62 means.
  explicit LineReader(File& file, std::string_view name = {}, int lines_needed = 0)
      : file_(file), name_(name), lines_needed_(lines_needed) {}

  /// The next line without its ending. Raises 62 when no character is left,
  /// saying how many lines were read ("FESTON.INI: 11 lines read, 13 needed").
  std::string ReadLine();

  /// The end of the line ReadLine last gave: "\r\n", "\r" or "\n", or empty
  /// when the end of the file or a Ctrl-Z ended it.
  const std::string& LineEnd() const { return line_end_; }

  /// The UTF-8 byte-order mark the file began with, or empty. Known once the
  /// first line has been read.
  const std::string& ByteOrderMark() const { return byte_order_mark_; }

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
  std::string name_;
  int lines_needed_;
  int lines_read_ = 0;
  std::string buffer_;     // bytes read from the file and not yet consumed
  std::size_t start_ = 0;  // the first unconsumed byte of buffer_
  bool drained_ = false;   // the file has no more bytes to give
  bool started_ = false;   // the start of the file has been looked at
  std::string line_end_;
  std::string byte_order_mark_;
};

}  // namespace feston
