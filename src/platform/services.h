// The six platform services the program drives, each a small interface with a
// real implementation and a fake for the tests (tests/fakes/).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feston {

/// How a piece of console or printer output ends.
enum class Ending {
  kNewLine,  // the cursor goes to column 1 of the next line
  kNone,     // the cursor stays right after the text
  kZone,     // the cursor moves on to the next 14-column print zone
};

/// The 80 x 25 colour text screen and its keyboard. Rows and columns count
/// from 1; text is code page 437 bytes.
class TextConsole {
 public:
  virtual ~TextConsole() = default;
  /// Blanks the screen in the current colours; the cursor goes to 1,1.
  virtual void ClearScreen() = 0;
  /// Sets the colours of all following text (fg 0-15, bg 0-7); raises 5 outside.
  virtual void SetColour(int fg, int bg) = 0;
  /// Moves the cursor; raises 5 for a row outside 1-25 or a column outside 1-80.
  virtual void MoveCursor(int row, int column) = 0;
  virtual void PrintText(std::string_view text, Ending ending) = 0;
  /// Writes `value` in list style (" 3 ", "-3 ").
  virtual void PrintNumber(long value, Ending ending) = 0;
  /// Writes the prompt and "? ", reads one line, moves to a new line and
  /// returns the line without leading and trailing spaces. At the end of the
  /// input the answer is empty.
  virtual std::string PromptLine(std::string_view prompt) = 0;
  /// Whether a key was pressed since the last call, consuming it. At the end
  /// of the input it reports a key, so that a pause never hangs.
  virtual bool KeyWaiting() = 0;
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  /// Writes `line` and a line end to standard error, away from the screen:
  /// what a failure report's number alone cannot say. Never raises.
  virtual void ErrorLine(std::string_view line) = 0;
};

/// The printer "LPT1": a byte stream in code page 437 with CR LF line ends.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  /// Opens the printer for output; raises 24 when it cannot be opened.
  virtual void Open() = 0;
  virtual void PrintText(std::string_view text, Ending ending) = 0;
  virtual void PrintNumber(long value, Ending ending) = 0;
  /// Ends the printout; raises 25 when the device reports a fault.
  virtual void Close() = 0;
};

/// The command interpreter. It understands "DEL ", "del ", "COPY " and
/// "PKUNZIP -en "; its output goes to the console and its failures are not
/// raised to the caller.
class CommandShell {
 public:
  virtual ~CommandShell() = default;
  virtual void RunCommand(std::string_view command_line) = 0;
};

/// What a file operation was doing when it failed, for the failure code of
/// its cause: reading, or making, changing and removing.
enum class OpenMode {
  kRead,
  kWrite,
};

/// What stands at a name.
enum class EntryKind {
  kNone,  // nothing, or a symbolic link that leads nowhere
  kFile,
  kDirectory,
  kFifo,
  kDevice,
  kSocket,
};

/// What a look at a name finds, through a symbolic link to what it leads to.
struct FileEntry {
  EntryKind kind = EntryKind::kNone;
  std::int64_t size = 0;  // of a file
  bool link = false;      // a symbolic link stands at the name
};

/// Where written bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Raises the failure of its cause (61 for a full disk ...).
  virtual void Write(std::string_view bytes) = 0;
};

/// A file open for reading. Closing happens on destruction too, so a raise
/// closes it.
class File {
 public:
  virtual ~File() = default;
  virtual std::int64_t Length() = 0;
  /// Reads up to `size` bytes at the current position; returns how many (0 at the end).
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  virtual void Seek(std::int64_t offset) = 0;
  /// Reads up to `size` bytes at `offset`; returns how many (0 at the end).
  /// The position of Read is not kept.
  virtual std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t size) {
    Seek(offset);
    return Read(buffer, size);
  }
  virtual void Close() = 0;
};

/// A new file, made beside the name it is for and filled through this
/// handle. It stays open, and held against the sweep of killed runs'
/// leftovers, until a commit moves it to its name; it is never reopened by
/// name. One that is given up (destroyed without a commit) is removed.
class NewFile : public ByteSink {
 public:
  /// The name it is for, as the caller gave it.
  virtual const std::string& target() const = 0;
};

/// What a new file does with a symbolic link that stands at its name.
enum class AtALink {
  kReplaceIt,             // the link goes; what it led to is left alone
  kReplaceWhatItLeadsTo,  // the link stays; the file it leads to is replaced
};

/// One change of a commit: a new file that moves to the name it was made
/// for, or, without one, the removal of the file at `removed`.
struct FileChange {
  std::unique_ptr<NewFile> file;
  std::string removed;
};

/// A board's lock, held until it is destroyed.
class BoardLock {
 public:
  virtual ~BoardLock() = default;
};

/// File operations on DOS-style names: "\" or "/" separate directories, a
/// drive prefix "C:" is allowed, letter case does not matter for existing
/// files, a name ends at its first NUL and trailing spaces are not part of
/// it. Every operation raises the failure code of its cause. Files are only
/// ever read in place: new bytes go to a NewFile, which a commit moves over
/// the old file.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<File> Open(std::string_view name) = 0;
  /// What stands at `name`, without opening, creating or changing anything:
  /// a look needs no more right than a listing of its directory. Raises
  /// what reaching the directory raises (76 for one that is not there, 75
  /// for one that may not be searched, 64, 68).
  virtual FileEntry Look(std::string_view name) = 0;
  /// A new, empty file for `name`, made in its directory. Raises what making
  /// it raises (76, 75 ...). A symbolic link at the name is replaced by it.
  std::unique_ptr<NewFile> CreateFor(std::string_view name) {
    return CreateFor(name, AtALink::kReplaceIt);
  }
  /// The same; with kReplaceWhatItLeadsTo, a link at the name stays and the
  /// new file is made for the file it leads to, beside that file (a
  /// settings file shared by several boards), and raises 75 when that file
  /// is read-only, as an editor would.
  virtual std::unique_ptr<NewFile> CreateFor(std::string_view name, AtALink link) = 0;
  /// Moves each new file to its name and removes each file named for
  /// removal. A file that goes over an old one keeps the old one's name as
  /// spelled on the disk, its owner where that can be given, and its
  /// permission bits but the set-user-id and set-group-id ones; a link at
  /// the name is replaced, never written through.
  virtual void Commit(std::vector<FileChange> changes) = 0;
  /// Commits one new file.
  void Commit(std::unique_ptr<NewFile> file) {
    std::vector<FileChange> changes;
    changes.push_back({std::move(file), {}});
    Commit(std::move(changes));
  }
  virtual void Remove(std::string_view name) = 0;
  /// Raises what putting a new file at `name` in the place of the old one
  /// would raise (a missing directory, a read-only file, a directory in the
  /// way, a bad name or drive), without creating, changing or removing
  /// anything: an existing file must be writable, and for an absent one its
  /// directory must exist and take new files.
  virtual void CheckWritable(std::string_view name) = 0;
  /// Whether `name` names an existing plain file (no side effects).
  virtual bool Exists(std::string_view name) = 0;
  /// Whether anything stands at `name`: a file of any size or kind, a
  /// directory, or a symbolic link, one that leads nowhere too (no side
  /// effects).
  virtual bool HasEntry(std::string_view name) = 0;
  /// `name` as a failure line names it: the whole path of what it reaches
  /// ("/srv/bbs/screens/XMAS.ANS"), spelled as on the disk where it exists.
  /// Never raises: a name that reaches nothing comes back as typed.
  virtual std::string WholePath(std::string_view name) = 0;
  /// Whether the directories `a` and `b` (as SOURCEPATH and TARGETPATH give
  /// them, ending in "\" or "/", or "" for the current one) are one
  /// directory, however each is spelled or reached. Never raises: one that
  /// is not there is no match.
  virtual bool SameDirectory(std::string_view a, std::string_view b) = 0;
  /// Raises 64 when `name` is a symbolic link whose file lies outside every
  /// one of `directories` (names of directories, "" for the current one),
  /// so that a read through it stays among the files the run was given.
  virtual void CheckLinkStaysIn(std::string_view /*name*/,
                                const std::vector<std::string>& /*directories*/) {}
  /// Raises 75 when a run started by root may not use the directory
  /// `directory` (as SOURCEPATH and TARGETPATH give it): it belongs to
  /// neither the identity the run took nor root, or another user can write
  /// it. A directory that is not there passes: what needs it says so. Files
  /// no other user shares (a fake, a dry run) are not checked.
  virtual void CheckDirectoryOwner(std::string_view /*directory*/) {}
  /// Takes the lock of the board in the current directory, waiting while
  /// another run holds it; raises 70 when the wait runs out. Files that no
  /// other run shares (a fake, a dry run) need no lock.
  virtual std::unique_ptr<BoardLock> LockBoard() { return std::make_unique<BoardLock>(); }
  /// Removes the temporary files that runs which were killed left in the
  /// directory of `beside` (and, when `beside` is a symbolic link, in that
  /// of the file it leads to), and never those of a run still going. Never
  /// raises: what cannot be removed stays.
  virtual void RemoveStaleTemporaries(std::string_view /*beside*/) {}
};

/// The system clock.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Today's local date as "MM-DD-YYYY".
  virtual std::string SystemDate() = 0;
};

/// The pseudo-random source. Without SeedRandom the sequence is the same on
/// every run.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// A value from 0 (inclusive) to 1 (exclusive).
  virtual double RandomFraction() = 0;
  /// Seeds the source from the time of day.
  virtual void SeedRandom() = 0;
};

/// The services of one run.
struct Platform {
  TextConsole& console;
  PrinterDevice& printer;
  CommandShell& shell;
  FileSystem& files;
  Clock& clock;
  RandomSource& random;
};

}  // namespace feston
