// How a name from a field or the settings is read as a file name. Tested by
// tests/base/file_name_test.cc.
#include "base/file_name.h"

#include <algorithm>

#include "base/text.h"

namespace feston {

std::string FieldName(std::string_view field) {
  return TrimTrailingSpaces(field.substr(0, field.find('\0')));
}

// The database and the settings are prepared elsewhere, and a name such as
// "..\X" or "C:X" would make a run probe, unpack, copy or delete outside its
// directory.
bool IsPlainFileName(std::string_view name) {
  if (name == "." || name == "..") {
    return false;
  }
  for (char ch : name) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F || ch == '/' || ch == '\\' || ch == ':' || ch == '*' ||
        ch == '?') {
      return false;
    }
  }
  return true;
}

std::string NameExtension(std::string_view name) {
  return UpperCase(name.substr(name.size() - std::min<std::size_t>(4, name.size())));
}

}  // namespace feston
