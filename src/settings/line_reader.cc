// Reads the text lines of FESTON.INI, keeping what is needed to write them back. Tested by
// tests/settings/line_reader_test.cc.
#include "settings/line_reader.h"

#include <string_view>

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kEndOfFileMark = 26;  // Ctrl-Z
constexpr std::size_t kChunkSize = 4096;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

int LineReader::ByteAt(std::size_t index) {
  while (start_ + index >= buffer_.size()) {
    if (drained_) {
      return -1;
    }
    char chunk[kChunkSize];
    const std::size_t got = file_.Read(chunk, sizeof chunk);
    if (got == 0) {
      drained_ = true;
      return -1;
    }
    buffer_.append(chunk, got);
  }
  return static_cast<unsigned char>(buffer_[start_ + index]);
}

int LineReader::NextCounted(std::size_t& index) {
  for (;;) {
    const int ch = ByteAt(index);
    if (ch < 0 || ch == kEndOfFileMark) {
      return -1;
    }
    if (ch != 0) {
      return ch;
    }
    ++index;
  }
}

std::string LineReader::ReadLine() {
  // Drop what earlier lines consumed, so the buffer holds one line at most.
  buffer_.erase(0, start_);
  start_ = 0;
  line_end_.clear();
  if (!started_) {
    // Windows editors put a byte-order mark before the first key; it is no
    // part of the first line. NULs are looked past here as everywhere, so
    // that the file written back reads the same.
    started_ = true;
    std::size_t index = 0;
    std::size_t have = 0;
    while (have < kUtf8ByteOrderMark.size() &&
           NextCounted(index) == static_cast<unsigned char>(kUtf8ByteOrderMark[have])) {
      ++index;
      ++have;
    }
    if (have == kUtf8ByteOrderMark.size()) {
      byte_order_mark_ = kUtf8ByteOrderMark;
      start_ = index;
    }
  }

  std::size_t index = 0;
  int ch = NextCounted(index);
  if (ch < 0) {
    std::string detail = name_ + ": " + std::to_string(lines_read_) +
                         (lines_read_ == 1 ? " line read" : " lines read");
    if (lines_needed_ > 0) {
      detail += ", " + std::to_string(lines_needed_) + " needed";
    }
    Raise(ErrInputPastEnd, detail);
  }
  std::string line;
  for (; ch >= 0; ch = NextCounted(index)) {
    ++index;
    if (ch == kCarriageReturn) {
      line_end_ = "\r";
      std::size_t peek = index;
      if (NextCounted(peek) == kLineFeed) {
        index = peek + 1;
        line_end_ = "\r\n";
      }
      break;
    }
    if (ch == kLineFeed) {
      line_end_ = "\n";
      break;
    }
    line += static_cast<char>(ch);
  }
  start_ += index;
  ++lines_read_;
  return line;
}

std::string LineReader::RawRest() {
  // Asking for the byte just past the buffer reads on until the file ends.
  while (ByteAt(buffer_.size() - start_) >= 0) {
  }
  std::string rest = buffer_.substr(start_);
  start_ = buffer_.size();
  return rest;
}

}  // namespace feston
