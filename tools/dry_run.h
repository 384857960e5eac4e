// The program's own procedures run on a board without touching it: files are
// read from the disk, and every change stays in memory. feston-dat uses it
// to date a year, to show what a run on a given day would install, and to
// check a database. Tested by tests/tools/dry_run_test.cc.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/builtin_shell.h"
#include "platform/screen_model.h"
#include "platform/services.h"
#include "platform/system_services.h"
#include "settings/run_state.h"

namespace feston {

/// A FileSystem over `disk` that only ever reads it: files written, created,
/// replaced or removed change a copy in memory. Names are compared as the
/// program compares them (case, "/" or "\", trailing spaces, NUL).
class OverlayFileSystem : public FileSystem {
 public:
  explicit OverlayFileSystem(FileSystem& disk) : disk_(disk) {}

  /// A file that exists in memory only, as if it were on the disk.
  void Preload(std::string_view name, std::string_view bytes);

  struct Change {
    std::string name;
    bool removed = false;  // else written, with `bytes`
    std::string bytes;
  };
  /// What differs from the disk now, in the order of the last change to each file.
  std::vector<Change> Changes() const;

  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<File> CreateTemporary(std::string_view beside, std::string* temp_name) override;
  void Remove(std::string_view name) override;
  void RemoveQuietly(std::string_view name) noexcept override;
  void CheckWritable(std::string_view name) override;
  void Replace(std::string_view from, std::string_view to) override;
  bool Exists(std::string_view name) override;

  void Touch(const std::string& key);

 private:
  struct Entry {
    std::string spelled;
    std::shared_ptr<std::string> bytes;  // null: removed
    bool from_disk = false;              // the disk has (or had) this file
    bool dirty = false;
    long serial = 0;
  };
  static std::string Key(std::string_view name);
  // The entry of a file that exists (loading it from the disk), or null.
  Entry* Find(std::string_view name);

  FileSystem& disk_;
  std::map<std::string, Entry> entries_;
  long serial_ = 0;
  int temp_serial_ = 0;
};

/// A disk that holds no file at all.
class EmptyDisk : public FileSystem {
 public:
  std::unique_ptr<File> Open(std::string_view name, OpenMode mode) override;
  std::unique_ptr<File> CreateTemporary(std::string_view beside, std::string* temp_name) override;
  void Remove(std::string_view name) override;
  void RemoveQuietly(std::string_view) noexcept override {}
  void CheckWritable(std::string_view name) override;
  void Replace(std::string_view from, std::string_view to) override;
  bool Exists(std::string_view) override { return false; }
};

/// A console that keeps its screen and never waits for a key.
class QuietConsole : public ModelConsole {
 public:
  bool KeyWaiting() override { return true; }

 protected:
  std::optional<std::string> ReadLine() override { return std::nullopt; }
};

/// The services of a dry run on the date "MM-DD-YYYY".
class DryRun {
 public:
  DryRun(FileSystem& disk, std::string date);

  OverlayFileSystem files;
  QuietConsole console;
  std::vector<std::string> commands;  // every command line handed to the interpreter
  std::unique_ptr<RunState> run;
  Platform& os() { return os_; }

 private:
  class Shell : public CommandShell {
   public:
    explicit Shell(DryRun& owner) : owner_(owner), real_(owner.files, owner.console) {}
    void RunCommand(std::string_view command_line) override {
      owner_.commands.emplace_back(command_line);
      real_.RunCommand(command_line);
    }

   private:
    DryRun& owner_;
    BuiltinShell real_;
  };
  class Printer : public LinePrinter {
   public:
    void Open() override {}
    void Close() override {}

   protected:
    void Send(std::string_view) override {}
  };
  class FixedDate : public Clock {
   public:
    explicit FixedDate(std::string date) : date_(std::move(date)) {}
    std::string SystemDate() override { return date_; }

   private:
    std::string date_;
  };

  Shell shell_;
  Printer printer_;
  FixedDate clock_;
  SystemRandom random_;
  Platform os_;
};

}  // namespace feston
