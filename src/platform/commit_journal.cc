// The journal of a commit of several files. Tested by tests/platform/file_commit_test.cc
// and tests/e2e/test_commit_faults.py.
#include "platform/commit_journal.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/board_lock.h"
#include "platform/file_commit.h"

namespace feston {

namespace {

constexpr char kJournalName[] = ".feston-journal";
constexpr char kFirstLine[] = "feston commit 1";
constexpr char kLastLine[] = "end";

// A name in a line: the bytes a line or a field could end at, and "%",
// as %XX.
std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte <= ' ' || byte == '%' || byte == 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') {
    return ch - '0';
  }
  return ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = i + 2 < text.size() && text[i] == '%' ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The words of a line, split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool WriteAll(int fd, const std::string& text) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t put = write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Whether a noted step was made: the new file stands at its name, or the
// removed file is gone from it.
bool Made(HeldDirectory& directory, const JournalStep& step) {
  struct stat now;
  if (fstatat(directory.fd(), step.entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT && step.new_file == 0;
  }
  return step.new_file != 0 && now.st_ino == step.new_file;
}

// Puts one noted step back, where it took place.
void PutBack(HeldDirectory& directory, const JournalStep& step) {
  const int dir = directory.fd();
  struct stat now;
  const bool entry_there = fstatat(dir, step.entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
  struct stat aside;
  const bool aside_there = fstatat(dir, step.aside.c_str(), &aside, AT_SYMLINK_NOFOLLOW) == 0;
  // Whatever happens to the two names, what the run knew of them is old.
  directory.Changed(step.entry);
  directory.Changed(step.aside);
  if (step.new_file == 0) {
    // A removal: the old file comes back from where it was set aside.
    if (aside_there && !entry_there && MoveToFreeName(dir, step.aside, step.entry) == 0) {
      directory.Removed(step.aside);
      directory.Added(step.entry);
    }
    return;
  }
  if (!entry_there || now.st_ino != step.new_file) {
    return;  // the new file never took the name
  }
  // The old file stands at the new file's temporary name (exchanged), or
  // at the second name beside it (linked, where exchanges fail); either way
  // one rename over the new file puts it back.
  const std::string second = SecondNameFor(step.aside);
  struct stat linked;
  if (!aside_there && fstatat(dir, second.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
      renameat(dir, second.c_str(), dir, step.entry.c_str()) == 0) {
    directory.Removed(second);
    return;
  }
  if (aside_there) {
    if (renameat2(dir, step.aside.c_str(), dir, step.entry.c_str(), RENAME_EXCHANGE) != 0 &&
        (errno == EINVAL || errno == ENOSYS)) {
      (void)renameat(dir, step.aside.c_str(), dir, step.entry.c_str());
    }
  } else if (unlinkat(dir, step.entry.c_str(), 0) == 0) {
    // The name stood for nothing before; the new file goes.
    directory.Removed(step.entry);
  }
}

}  // namespace

bool CommitJournal::Begin(const std::vector<JournalStep>& steps) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const JournalStep& step : steps) {
    text += Escaped(step.directory.empty() ? "." : step.directory) + " " + Escaped(step.entry) +
            " " + Escaped(step.aside) + " " + std::to_string(step.new_file) + "\n";
  }
  text += std::string(kLastLine) + "\n";
  const int fd = openat(board_.fd(), kJournalName,
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  // Once on the disk it says what to put back; a journal cut short never
  // ends in its last line, and stands for a commit that changed nothing.
  bool written = WriteAll(fd, text) && fsync(fd) == 0;
  close(fd);
  // Its name too: after a power cut in the middle of the commit, a journal
  // whose entry never reached the disk could not put anything back.
  const int directory = written ? board_.ReadableFd() : -1;
  written = written && directory >= 0 && fsync(directory) == 0;
  begun_ = true;
  if (!written) {
    End();
  }
  return written;
}

void CommitJournal::End() {
  if (begun_) {
    (void)unlinkat(board_.fd(), kJournalName, 0);
    begun_ = false;
  }
}

void PutBackKilledCommit(HeldDirectory& board, NameResolver& names) {
  const int fd = openat(board.fd(), kJournalName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  const std::string text = ReadAll(fd);
  close(fd);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  struct Noted {
    JournalStep step;
    std::shared_ptr<HeldDirectory> directory;  // null for the board's own
  };
  std::vector<Noted> noted;
  if (lines.size() >= 2 && lines.front() == kFirstLine && lines.back() == kLastLine) {
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
      const std::vector<std::string> words = Words(lines[i]);
      if (words.size() != 4) {
        continue;
      }
      JournalStep step{Unescaped(words[0]), Unescaped(words[1]), Unescaped(words[2]),
                       static_cast<ino_t>(std::strtoull(words[3].c_str(), nullptr, 10))};
      int error = 0;
      std::shared_ptr<HeldDirectory> directory =
          step.directory == "." ? nullptr : names.HoldHostDirectory(step.directory, &error);
      noted.push_back({std::move(step), std::move(directory)});
    }
  }
  // A commit whose every step was made is done, whatever became of the old
  // files since (a run that could not remove its journal goes on to remove
  // them): putting back what can be found would leave a mix. What it set
  // aside is left to the sweep.
  const bool done = std::all_of(noted.begin(), noted.end(), [&](const Noted& one) {
    return Made(one.directory ? *one.directory : board, one.step);
  });
  if (!done) {
    // The steps are put back last first, as a failure in the run puts them back.
    for (std::size_t i = noted.size(); i-- > 0;) {
      PutBack(noted[i].directory ? *noted[i].directory : board, noted[i].step);
    }
  }
  (void)unlinkat(board.fd(), kJournalName, 0);
}

}  // namespace feston
