// The console's output as plain text. Tested by
// tests/platform/terminal_console_test.cc and tests/e2e/test_terminal.py.
#include "platform/plain_transcript.h"

#include "platform/cp437.h"
#include "platform/terminal_io.h"

namespace feston {

namespace {

// Plain text output collects this much before a write, unless input or the end comes first.
constexpr std::size_t kTranscriptBlock = 8192;

}  // namespace

void PlainTranscript::TakeScrolled(const std::deque<ScreenRow>& rows) {
  RowText buffer;
  for (const ScreenRow& row : rows) {
    const std::string_view text = Trimmed(row, buffer);
    if (!written_.empty()) {
      if (written_.front() == text) {
        written_.pop_front();
        continue;
      }
      // Changed since it was written: write it again, and all after it.
      EndPartial();
      written_.clear();
      Emit(text);
      EndLine();
    } else if (partial_) {
      CompletePartial(Bytes(row, buffer), text);
    } else {
      Emit(text);
      EndLine();
    }
  }
  // Scrolled rows go out in blocks: a long listing scrolls a thousand
  // times, and a write each would cost more than drawing the rows.
  if (pending_.size() >= kTranscriptBlock) {
    Flush();
  }
}

void PlainTranscript::BeforeInput(const ScreenModel& screen) {
  Check(screen);
  WriteThrough(screen, screen.row() - 1);
  if (static_cast<int>(written_.size()) == screen.row() - 1 && screen.column() > 1) {
    // The prompt row goes out up to the cursor; its trailing blanks wait
    // until something follows them, so an empty answer leaves none.
    RowText buffer;
    const std::string shown(Bytes(screen.Row(screen.row()), buffer).substr(0, screen.column() - 1));
    if (!partial_ || shown.size() > partial_text_.size()) {
      const std::size_t end = shown.find_last_not_of(' ') + 1;
      if (end > partial_sent_) {
        Emit(std::string_view(shown).substr(partial_sent_, end - partial_sent_));
        partial_sent_ = end;
      }
      partial_text_ = shown;
      partial_ = true;
    }
  }
  Flush();
}

void PlainTranscript::WriteScreen(const ScreenModel& screen) {
  int last = 0;
  RowText buffer;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!Trimmed(screen.Row(row), buffer).empty()) {
      last = row;
    }
  }
  Check(screen);
  WriteThrough(screen, last);
  EndPartial();
  written_.clear();
  Flush();
}

std::string_view PlainTranscript::Bytes(const ScreenRow& row, RowText& buffer) {
  for (int column = 0; column < kScreenColumns; ++column) {
    buffer[column] = IsBlankCharacter(row[column].ch) ? ' ' : static_cast<char>(row[column].ch);
  }
  return {buffer.data(), buffer.size()};
}

std::string_view PlainTranscript::Trimmed(const ScreenRow& row, RowText& buffer) {
  int length = kScreenColumns;
  while (length > 0 && IsBlankCharacter(row[length - 1].ch)) {
    --length;
  }
  for (int column = 0; column < length; ++column) {
    buffer[column] = IsBlankCharacter(row[column].ch) ? ' ' : static_cast<char>(row[column].ch);
  }
  return {buffer.data(), static_cast<std::size_t>(length)};
}

// Drops what was written from the first row that no longer reads the same.
void PlainTranscript::Check(const ScreenModel& screen) {
  RowText buffer;
  for (std::size_t i = 0; i < written_.size(); ++i) {
    if (written_[i] != Trimmed(screen.Row(static_cast<int>(i) + 1), buffer)) {
      EndPartial();
      written_.resize(i);
      return;
    }
  }
  if (partial_) {
    const int row = static_cast<int>(written_.size()) + 1;
    if (Bytes(screen.Row(row), buffer).compare(0, partial_text_.size(), partial_text_) != 0) {
      EndPartial();
    }
  }
}

void PlainTranscript::WriteThrough(const ScreenModel& screen, int last) {
  RowText buffer;
  for (int row = static_cast<int>(written_.size()) + 1; row <= last; ++row) {
    // The text is the start of the bytes, in the same buffer.
    const std::string_view text = Trimmed(screen.Row(row), buffer);
    if (partial_) {
      CompletePartial(Bytes(screen.Row(row), buffer), text);
    } else {
      Emit(text);
      EndLine();
    }
    written_.emplace_back(text);
  }
}

// Finishes the prompt line written before input: the rest of the row
// (what was typed) when it still begins as written, else the whole row again.
void PlainTranscript::CompletePartial(std::string_view bytes, std::string_view text) {
  if (bytes.compare(0, partial_text_.size(), partial_text_) == 0) {
    if (text.size() > partial_sent_) {
      Emit(text.substr(partial_sent_));
    }
  } else {
    EndLine();
    Emit(text);
  }
  EndLine();
  partial_ = false;
  partial_sent_ = 0;
}

void PlainTranscript::EndPartial() {
  if (partial_) {
    EndLine();
    partial_ = false;
    partial_sent_ = 0;
  }
}

void PlainTranscript::Emit(std::string_view cp437) {
  // Printable ASCII is its own glyph, and most of what is written: it goes
  // out a run at a time.
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(cp437[i]);
    if (byte < 0x20 || byte >= 0x7F) {
      pending_.append(cp437.substr(start, i - start));
      AppendCp437AsUtf8(pending_, byte);
      start = i + 1;
    }
  }
  pending_.append(cp437.substr(start));
}

void PlainTranscript::Flush() {
  WriteAll(out_fd_, pending_);
  pending_.clear();
}

}  // namespace feston
