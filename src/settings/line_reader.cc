#include "settings/line_reader.h"

#include "base/failure.h"
#include "base/failure_codes.h"

namespace feston {

namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kEndOfFileMark = 26;  // Ctrl-Z
constexpr std::size_t kChunkSize = 4096;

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

  std::size_t index = 0;
  int ch = NextCounted(index);
  if (ch < 0) {
    Raise(ErrInputPastEnd);
  }
  std::string line;
  bool after_line_feed = false;
  for (; ch >= 0; ch = NextCounted(index)) {
    ++index;
    if (ch == kCarriageReturn && !after_line_feed) {
      std::size_t peek = index;
      if (NextCounted(peek) == kLineFeed) {
        index = peek + 1;
      }
      break;
    }
    after_line_feed = ch == kLineFeed;
    line += static_cast<char>(ch);
  }
  start_ = index;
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
