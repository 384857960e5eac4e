// How a name from a fixed-width field or the settings is read as a file
// name: where it ends, whether it stays in its directory, and its extension.
// Tested by tests/base/file_name_test.cc.
#pragma once

#include <string>
#include <string_view>

namespace feston {

/// A fixed-width field as a name: cut at its first NUL, without the trailing
/// spaces that fill it out ("SUMMER.ANS  " gives "SUMMER.ANS").
std::string FieldName(std::string_view field);

/// Whether `name` can only mean a file in the directory it is put after: not
/// "." or "..", and no /, \, :, *, ? or control character.
bool IsPlainFileName(std::string_view name);

/// The last four characters of `name` in capitals, the form in which an
/// extension setting (".ANS") is compared; the whole name when shorter.
std::string NameExtension(std::string_view name);

}  // namespace feston
