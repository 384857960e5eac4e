#include "platform/builtin_shell.h"

#include <memory>

#include "base/failure.h"
#include "base/failure_codes.h"
#include "base/text.h"
#include "platform/zip_archive.h"
#include "platform/zip_library.h"

namespace feston {

namespace {

// What the interpreter says for a failure of the file layer.
std::string FailureWords(int code) {
  switch (code) {
    case ErrFileNotFound:
      return "File not found";
    case ErrPathNotFound:
      return "Path not found";
    case ErrAccessDenied:
    case ErrWriteProtected:
      return "Access denied";
    case ErrDiskFull:
      return "Insufficient disk space";
    case ErrBadFileName:
      return "Invalid file name";
    case ErrBadDrive:
      return "Invalid drive";
    default:
      return "Error " + std::to_string(code) + " in command";
  }
}

// Writes `bytes` to a new file beside `target` and moves it over the target,
// so that a board never reads a half-written screen.
void WriteReplacing(FileSystem& files, std::string_view target, std::string_view bytes) {
  std::string temp_name;
  std::unique_ptr<File> temp = files.CreateTemporary(target, &temp_name);
  try {
    temp->Write(bytes);
    temp->Close();
    temp.reset();
    files.Replace(temp_name, target);
  } catch (const Failure&) {
    // The target is untouched; take the partial copy away, and report the
    // failure that stopped the copy rather than any trouble removing it.
    temp.reset();
    try {
      files.Remove(temp_name);
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace

std::vector<std::string> CommandWords(std::string_view command_line) {
  std::vector<std::string> words;
  std::string word;
  bool cut = false;
  for (char ch : command_line) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
      cut = false;
    } else if (ch == '\0') {
      cut = true;
    } else if (!cut) {
      word += ch;
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  return words;
}

void BuiltinShell::Say(std::string_view line) {
  console_.PrintText(line, Ending::kNewLine);
}

void BuiltinShell::RunCommand(std::string_view command_line) {
  const std::vector<std::string> words = CommandWords(command_line);
  if (words.empty()) {
    return;
  }
  const std::string verb = UpperCase(words[0]);
  // The interpreter's failures are its own: it reports them and the run goes on.
  try {
    if (verb == "DEL") {
      Delete(words);
    } else if (verb == "COPY") {
      Copy(words);
    } else if (verb == "PKUNZIP") {
      Unzip(words);
    } else {
      Say("Bad command or file name");
    }
  } catch (const Failure& failure) {
    Say(FailureWords(failure.code()));
  }
}

void BuiltinShell::Delete(const std::vector<std::string>& words) {
  if (words.size() != 2) {
    Say(words.size() < 2 ? "Required parameter missing" : "Too many parameters");
    return;
  }
  if (!files_.Exists(words[1])) {
    Say("File not found");
    return;
  }
  files_.Remove(words[1]);
}

void BuiltinShell::Copy(const std::vector<std::string>& words) {
  if (words.size() != 3) {
    Say(words.size() < 3 ? "Required parameter missing" : "Too many parameters");
    return;
  }
  if (!files_.Exists(words[1])) {
    Say("File not found - " + words[1]);
    Say("        0 file(s) copied");
    return;
  }
  WriteReplacing(files_, words[2], ReadWholeFile(files_, words[1]));
  Say("        1 file(s) copied");
}

void BuiltinShell::Unzip(const std::vector<std::string>& words) {
  // Option letters, like command words, are read in either case.
  if (words.size() != 5 || UpperCase(words[1]) != "-EN") {
    Say("PKUNZIP: usage: PKUNZIP -en archive member directory");
    return;
  }
  const std::string& archive_name = words[2];
  const std::string& member = words[3];
  std::string directory = words[4];
  // The member is written under the name given; a name with a directory in
  // it could land outside the target directory.
  if (member.find_first_of("/\\:") != std::string::npos || member == "." || member == "..") {
    Say("PKUNZIP: (E) bad file name: " + member);
    return;
  }
  if (!files_.Exists(archive_name)) {
    Say("PKUNZIP: (E) archive not found: " + archive_name);
    return;
  }
  ZipArchive archive;
  if (!archive.Open(ReadWholeFile(files_, archive_name))) {
    if (!archive.LoadFailure().empty()) {
      Say("PKUNZIP: (E) cannot load " + std::string(kZipLibraryName) + ": " +
          archive.LoadFailure());
    } else {
      Say("PKUNZIP: (E) not a zip archive: " + archive_name);
    }
    return;
  }
  const long found = archive.Find(member);
  if (found < 0) {
    Say("PKUNZIP: (W) no file(s) found: " + member);
    return;
  }
  std::string content;
  if (!archive.Read(found, &content)) {
    Say("PKUNZIP: (E) damaged member: " + member);
    return;
  }

  if (!directory.empty() && directory.back() != '\\' && directory.back() != '/') {
    directory += '\\';
  }
  WriteReplacing(files_, directory + member, content);
  Say("  Inflating: " + member);
}

}  // namespace feston
