#include "platform/plain_transcript.h"

#include "platform/cp437.h"
#include "platform/terminal_io.h"

namespace feston {

namespace {

// Plain text output collects this much before a write, unless input or the end comes first.
constexpr std::size_t kTranscriptBlock = 8192;

}  // namespace

void PlainTranscript::TakeScrolled(const std::deque<ScreenRow>& rows) {
  for (const ScreenRow& row : rows) {
    const std::string text = Trimmed(row);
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
      CompletePartial(Bytes(row), text);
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
    const std::string shown = Bytes(screen.Row(screen.row())).substr(0, screen.column() - 1);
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
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!Trimmed(screen.Row(row)).empty()) {
      last = row;
    }
  }
  Check(screen);
  WriteThrough(screen, last);
  EndPartial();
  written_.clear();
  Flush();
}

std::string PlainTranscript::Bytes(const ScreenRow& row) {
  std::string text(kScreenColumns, ' ');
  for (int column = 0; column < kScreenColumns; ++column) {
    text[column] = IsBlankCharacter(row[column].ch) ? ' ' : static_cast<char>(row[column].ch);
  }
  return text;
}

std::string PlainTranscript::Trimmed(const ScreenRow& row) {
  std::string text = Bytes(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Drops what was written from the first row that no longer reads the same.
void PlainTranscript::Check(const ScreenModel& screen) {
  for (std::size_t i = 0; i < written_.size(); ++i) {
    if (written_[i] != Trimmed(screen.Row(static_cast<int>(i) + 1))) {
      EndPartial();
      written_.resize(i);
      return;
    }
  }
  if (partial_) {
    const int row = static_cast<int>(written_.size()) + 1;
    if (Bytes(screen.Row(row)).compare(0, partial_text_.size(), partial_text_) != 0) {
      EndPartial();
    }
  }
}

void PlainTranscript::WriteThrough(const ScreenModel& screen, int last) {
  for (int row = static_cast<int>(written_.size()) + 1; row <= last; ++row) {
    const std::string text = Trimmed(screen.Row(row));
    if (partial_) {
      CompletePartial(Bytes(screen.Row(row)), text);
    } else {
      Emit(text);
      EndLine();
    }
    written_.push_back(text);
  }
}

// Finishes the prompt line written before input: the rest of the row
// (what was typed) when it still begins as written, else the whole row again.
void PlainTranscript::CompletePartial(const std::string& bytes, const std::string& text) {
  if (bytes.compare(0, partial_text_.size(), partial_text_) == 0) {
    if (text.size() > partial_sent_) {
      Emit(std::string_view(text).substr(partial_sent_));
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
  for (char ch : cp437) {
    const auto byte = static_cast<std::uint8_t>(ch);
    // Printable ASCII is its own glyph, and most of what is written.
    if (byte >= 0x20 && byte < 0x7F) {
      pending_ += ch;
    } else {
      AppendCp437AsUtf8(pending_, byte);
    }
  }
}

void PlainTranscript::Flush() {
  WriteAll(out_fd_, pending_);
  pending_.clear();
}

}  // namespace feston
