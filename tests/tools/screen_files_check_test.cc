#include "screen_files_check.h"

#include <gtest/gtest.h>

#include "fakes/fake_file_system.h"
#include "fakes/zip_builder.h"

namespace feston {
namespace {

// An archive whose member `damaged` has one byte changed after its CRC was
// taken: it is stored, so its bytes stand in the archive as they are.
std::string ArchiveWithDamage(const std::vector<ZipMember>& members, const std::string& damaged) {
  std::string bytes = ZipBytes(members);
  for (const ZipMember& member : members) {
    if (member.name == damaged) {
      const std::size_t at = bytes.find(member.bytes);
      bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    }
  }
  return bytes;
}

TEST(CheckScreenFiles, WholeMembersAndAsciiVariants) {
  const ZipMember xmas_ans("XMAS.ANS", "\x1b[31mtree", true);
  const ZipMember xmas_asc("XMAS.ASC", "ascii tree", true);
  struct Case {
    const char* why;
    std::vector<std::pair<std::string, std::string>> loose;  // in SOURCEPATH
    std::vector<ZipMember> members;                          // in H.ZIP
    std::string damaged;                                     // the member changed
    bool error;                                              // else a warning
    std::string expected;                                    // "" for no finding
  };
  const Case kCases[] = {
      {"both variants loose", {{"XMAS.ANS", "tree"}, {"XMAS.ASC", "tree"}}, {}, "", false, ""},
      {"both variants whole in the archive", {}, {xmas_ans, xmas_asc}, "", false, ""},
      {"the screen damaged in the archive",
       {},
       {xmas_ans, xmas_asc},
       "XMAS.ANS",
       true,
       "screen file \"XMAS.ANS\" cannot be unpacked from H.ZIP (damaged member): its day ends "
       "with code 253"},
      {"the ASCII variant damaged in the archive",
       {{"XMAS.ANS", "tree"}},
       {xmas_asc},
       "XMAS.ASC",
       true,
       "the ASCII variant \"XMAS.asc\" of \"XMAS.ANS\" cannot be unpacked from H.ZIP (damaged "
       "member)"},
      {"a damaged member that a loose copy stands in for",
       {{"XMAS.ANS", "tree"}, {"XMAS.ASC", "tree"}},
       {xmas_ans, xmas_asc},
       "XMAS.ANS",
       false,
       ""},
      {"an empty loose copy: the member is unpacked",
       {{"XMAS.ANS", ""}, {"XMAS.ASC", "tree"}},
       {xmas_ans},
       "XMAS.ANS",
       true,
       "cannot be unpacked"},
      {"no ASCII variant anywhere",
       {{"XMAS.ANS", "tree"}},
       {},
       "",
       false,
       "screen file \"XMAS.ANS\" has no ASCII variant \"XMAS.asc\" in screens/ or H.ZIP: callers "
       "on ASCII get an empty screen on its days"},
      {"an empty ASCII variant counts as none",
       {{"XMAS.ANS", "tree"}, {"XMAS.ASC", ""}},
       {},
       "",
       false,
       "has no ASCII variant"},
      {"a screen that is nowhere is reported elsewhere", {}, {xmas_asc}, "", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Settings settings;
    settings.source_path = "screens\\";
    settings.ansi_ext = ".ANS";
    settings.ascii_ext = ".ASC";
    settings.ascii_ext_written = ".asc";
    settings.archive_name = "H.ZIP";
    FakeFileSystem files;
    for (const auto& [name, bytes] : c.loose) {
      files.Add("screens\\" + name, bytes);
    }
    if (!c.members.empty()) {
      files.Add("screens\\H.ZIP", ArchiveWithDamage(c.members, c.damaged));
    }
    std::vector<Finding> findings;
    CheckScreenFiles(settings, files, {{"XMAS.ANS", 7}}, &findings);
    if (c.expected.empty()) {
      EXPECT_TRUE(findings.empty()) << findings.front().message;
      continue;
    }
    ASSERT_EQ(1u, findings.size());
    EXPECT_EQ(c.error, findings[0].error);
    EXPECT_EQ(7, findings[0].record);
    EXPECT_NE(std::string::npos, findings[0].message.find(c.expected)) << findings[0].message;
  }
}

TEST(CheckScreenFiles, AnAsciiScreenNeedsNoVariant) {
  Settings settings;
  settings.source_path = "screens\\";
  settings.ansi_ext = ".ANS";
  settings.ascii_ext = ".ASC";
  FakeFileSystem files;
  files.Add("screens\\NYE.ASC", "text");
  std::vector<Finding> findings;
  CheckScreenFiles(settings, files, {{"NYE.ASC", 2}}, &findings);
  EXPECT_TRUE(findings.empty());
  // Nor does an ANSI screen when both settings name the same extension.
  settings.ascii_ext = ".ANS";
  files.Add("screens\\XMAS.ANS", "tree");
  CheckScreenFiles(settings, files, {{"XMAS.ANS", 3}}, &findings);
  EXPECT_TRUE(findings.empty());
}

}  // namespace
}  // namespace feston
