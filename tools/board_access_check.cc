// What a run can write on the board, judged as the user the run acts as.
// Tested by tests/tools/board_access_check_test.cc and tests/e2e/test_dat.py.
#include "board_access_check.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"
#include "cli.h"
#include "cp437_text.h"
#include "platform/board_identity.h"
#include "swap/target_files.h"

namespace feston {

namespace {

// "uid 4242 (alice)", or "uid 4242 (no account)": the user the check acts as.
std::string CurrentUser() {
  const uid_t uid = geteuid();
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  const bool named =
      getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
  return "uid " + std::to_string(uid) + " (" + (named ? found->pw_name : "no account") + ")";
}

Finding AboutIni(bool error, std::string message) {
  Finding finding{error, 0, std::move(message)};
  finding.about_ini = true;
  finding.note = !error;
  return finding;
}

// A name in `directory` that no file has: what CheckWritable raises for it is
// what making a new file there would raise. It has the form of the run's own
// temporaries, so that even a stray one of that name is the run's to write.
std::string NewFileIn(const std::string& directory) {
  return directory + ".feston-check.tmp";
}

}  // namespace

std::optional<Finding> JudgeAsTheRunsUser(RunIdentity* identity) {
  const bool root = geteuid() == 0;
  const std::string failure = TakeBoardOwnersIdentity(identity);
  if (!failure.empty()) {
    return AboutIni(true, "run as root, check cannot act as the board's owner (" + failure +
                              "): a run ends the same way, with code " +
                              std::to_string(ErrAccessDenied));
  }
  if (!root || geteuid() == 0) {
    return std::nullopt;
  }
  return AboutIni(false, "run as root, check acts as the board's owner, " + CurrentUser() +
                             ", as a run started by root does: what it finds is what that user "
                             "can read and write");
}

void CheckBoardWritable(const Settings& settings, FileSystem& files, std::vector<Finding>* out) {
  const std::string who = CurrentUser();
  std::set<std::string> seen;
  // `refused` says what cannot be done, `then` what a run does about it.
  auto probe = [&](const std::string& name, const std::string& refused, const std::string& then) {
    if (!seen.insert(UpperCase(name)).second) {
      return;
    }
    // What CheckWritable raises is the finding; nothing is written.
    try {
      files.CheckWritable(name);
    } catch (const Failure& failure) {
      out->push_back(AboutIni(true, refused + " as " + who + ": " + then + " with code " +
                                        std::to_string(failure.code()) + ", " +
                                        FailureText(failure.code())));
    }
  };
  probe(NewFileIn(settings.target_path),
        "TARGETPATH " + SlashPath(settings.target_path) + " takes no new files", "every run ends");
  for (const std::string& path : TargetFilePaths(settings)) {
    if (files.Exists(path)) {
      probe(path, "the target " + SlashPath(path) + " cannot be written", "every run ends");
    }
  }
  if (!settings.archive_name.empty()) {
    probe(NewFileIn(settings.source_path),
          "SOURCEPATH " + SlashPath(settings.source_path) + " takes no screens unpacked from " +
              settings.archive_name,
          "a run that unpacks one ends");
  }
  if (settings.sequence == 2) {
    probe(NewFileIn(""), "the board directory takes no new FESTON.INI (SEQUENCE=2 saves LAST=)",
          "every day without a holiday ends");
  }
}

}  // namespace feston
