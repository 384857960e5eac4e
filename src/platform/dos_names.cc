// Taking DOS-style names apart. Tested by tests/platform/dos_names_test.cc.
#include "platform/dos_names.h"

#include <algorithm>
#include <cstdlib>

#include "base/failure_codes.h"
#include "base/file_name.h"
#include "base/text.h"

namespace feston {

namespace {

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

bool IsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

int ParseDosName(std::string_view field, DosName* out) {
  *out = DosName{};
  const std::string cut = FieldName(field);
  std::string_view name = cut;
  out->shown = cut;
  std::replace(out->shown.begin(), out->shown.end(), '\\', '/');
  if (name.empty()) {
    return ErrBadFileName;
  }
  if (name.size() >= 2 && name[1] == ':' && IsLetter(name[0])) {
    out->start = DosName::Start::kDrive;
    out->drive = UpperCase(name.substr(0, 1));
    const char* root = std::getenv(("FESTON_DRIVE_" + out->drive).c_str());
    if (root == nullptr || *root == '\0') {
      return ErrBadDrive;
    }
    out->drive_directory = root;
    name.remove_prefix(2);
  } else if (IsSeparator(name[0])) {
    out->start = DosName::Start::kRoot;
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      if (i > start) {
        parts.emplace_back(name.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  // A drive alone, or a name ending in a separator, names no file.
  if (parts.empty() || IsSeparator(name.back())) {
    return ErrBadFileName;
  }
  out->entry = std::move(parts.back());
  parts.pop_back();
  out->directories = std::move(parts);
  return 0;
}

std::string ParseFailureLine(int code, const DosName& name) {
  if (code == ErrBadDrive) {
    return name.drive + ": has no FESTON_DRIVE_" + name.drive;
  }
  return name.shown.empty() ? std::string("a file name is empty") : name.shown + ": no file name";
}

std::string ChooseSpelling(const std::vector<std::string>& entries, std::string_view name) {
  if (name == "." || name == "..") {
    return std::string(name);
  }
  std::string found;
  for (const std::string& entry : entries) {
    if (entry == name) {
      return entry;
    }
    if (SameIgnoringCase(entry, name) && (found.empty() || entry < found)) {
      found = entry;
    }
  }
  return found;
}

}  // namespace feston
