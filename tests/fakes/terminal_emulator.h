// Test helpers for what a terminal shows: a pseudo-terminal that collects
// what a program writes to it, and a small ANSI terminal emulator that plays
// those bytes into cells.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace feston {

// A pseudo-terminal of 25 x 80 whose output is collected as it comes.
class Pty {
 public:
  Pty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    EXPECT_EQ(0, openpty(&master, &slave, nullptr, nullptr, &size));
    EXPECT_EQ(0, tcgetattr(slave, &original));
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) {
          return;  // EIO once the slave side is closed
        }
        output.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }
  ~Pty() {
    if (reader_.joinable()) {
      Output();
    }
    close(master);
  }

  /// Closes the terminal side and returns all that was written to it.
  const std::string& Output() {
    close(slave);
    reader_.join();
    return output;
  }

  int master = -1;
  int slave = -1;
  termios original{};
  std::string output;

 private:
  std::thread reader_;
};

// Plays the sequences a program sends, as an ANSI terminal of 80 columns
// (25 rows unless told) would, so a test can compare what a user would see
// with what the program meant to show.
class Emulator {
 public:
  struct Shown {
    char32_t ch = ' ';
    int fg = 39;
    int bg = 49;
  };

  explicit Emulator(const std::string& bytes, int rows = 25)
      : cells_(static_cast<std::size_t>(rows)), rows_(rows), region_bottom_(rows) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char ch = static_cast<unsigned char>(bytes[i]);
      if (ch == 0x1b) {
        i = Sequence(bytes, i + 1);
      } else if (ch == '\r') {
        column_ = 1;
        ++i;
      } else if (ch == '\n') {
        LineFeed();
        ++i;
      } else if (ch < 0x20 || ch == 0x7f) {
        ADD_FAILURE() << "raw control byte " << static_cast<int>(ch) << " at " << i;
        ++i;
      } else {
        char32_t code = ch;
        int length = 1;
        if (ch >= 0xF0) {
          code = ch & 0x07;
          length = 4;
        } else if (ch >= 0xE0) {
          code = ch & 0x0F;
          length = 3;
        } else if (ch >= 0xC0) {
          code = ch & 0x1F;
          length = 2;
        }
        for (int k = 1; k < length; ++k) {
          code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        Put(code);
      }
    }
  }

  const Shown& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool autowrap() const { return autowrap_; }
  bool cursor_shown() const { return cursor_shown_; }
  int fg() const { return fg_; }

 private:
  std::size_t Sequence(const std::string& bytes, std::size_t i) {
    EXPECT_EQ('[', bytes[i]) << "only CSI sequences are sent";
    ++i;
    bool private_mode = false;
    if (bytes[i] == '?') {
      private_mode = true;
      ++i;
    }
    std::vector<int> params;
    int value = -1;
    while (i < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        params.push_back(value < 0 ? 0 : value);
        value = -1;
      } else {
        value = (value < 0 ? 0 : value * 10) + (bytes[i] - '0');
      }
      ++i;
    }
    if (value >= 0) {
      params.push_back(value);
    }
    const char final_byte = bytes[i];
    auto param = [&](std::size_t n, int otherwise) {
      return n < params.size() && params[n] > 0 ? params[n] : otherwise;
    };
    if (private_mode) {
      if (param(0, 0) == 7) {
        autowrap_ = final_byte == 'h';
      } else if (param(0, 0) == 25) {
        cursor_shown_ = final_byte == 'h';
      }
    } else if (final_byte == 'H') {
      row_ = param(0, 1);
      column_ = param(1, 1);
    } else if (final_byte == 'J') {
      EXPECT_EQ(2, param(0, 0));
      for (auto& row : cells_) {
        row.fill(Shown{' ', fg_, bg_});
      }
    } else if (final_byte == 'r') {
      region_top_ = param(0, 1);
      region_bottom_ = param(1, rows_);
      row_ = 1;
      column_ = 1;
    } else if (final_byte == 'm') {
      if (params.empty()) {
        params.push_back(0);
      }
      for (int code : params) {
        if (code == 0) {
          fg_ = 39;
          bg_ = 49;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
          fg_ = code;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
          bg_ = code;
        } else {
          ADD_FAILURE() << "unexpected SGR " << code;
        }
      }
    } else {
      ADD_FAILURE() << "unexpected sequence ending " << final_byte;
    }
    return i + 1;
  }

  void LineFeed() {
    if (row_ != region_bottom_) {
      row_ = std::min(row_ + 1, rows_);
      return;
    }
    for (int r = region_top_; r < region_bottom_; ++r) {
      cells_[r - 1] = cells_[r];
    }
    cells_[region_bottom_ - 1].fill(Shown{' ', fg_, bg_});
  }

  void Put(char32_t code) {
    if (column_ > 80) {
      EXPECT_TRUE(autowrap_);
      column_ = 1;
      LineFeed();
    }
    cells_[row_ - 1][column_ - 1] = Shown{code, fg_, bg_};
    if (column_ < 80 || autowrap_) {
      ++column_;
    }
  }

  std::vector<std::array<Shown, 80>> cells_;
  int rows_;
  int row_ = 1;
  int column_ = 1;
  int fg_ = 39;
  int bg_ = 49;
  int region_top_ = 1;
  int region_bottom_;
  bool autowrap_ = true;
  bool cursor_shown_ = true;
};

}  // namespace feston
