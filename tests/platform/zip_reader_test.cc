// Tests of reading zip archives and unpacking one member into a file, on the
// fake file system; the archives come from tests/fakes/zip_builder.h, which
// can make every odd case. tests/e2e/test_zip.py reads archives made by
// Python's zipfile and by Info-ZIP's zip.
#include "platform/zip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/fake_file_system.h"
#include "fakes/platform_test.h"
#include "fakes/zip_builder.h"
#include "platform/unpack_member.h"

namespace feston {
namespace {

using Names = std::vector<std::string>;

ZipMember Zip64(ZipMember member) {
  member.zip64 = true;
  return member;
}

ZipMember WithDescriptor(ZipMember member) {
  member.descriptor = true;
  return member;
}

ZipMember WithFlags(ZipMember member, int flags) {
  member.flags = flags;
  return member;
}

ZipMember WithMethod(ZipMember member, int method) {
  member.method = method;
  return member;
}

ZipMember Declaring(ZipMember member, long long size) {
  member.declared_size = size;
  return member;
}

TEST(UnpackMember, ReadsEveryLayoutOfAGoodMember) {
  const std::string screen = "\x1b[1;33m" + std::string(5000, '\xdb') + "\r\n\x1a";
  ZipMember local_extra("XMAS.ANS", screen);
  local_extra.local_extra = std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9);
  std::string commented = ZipBytes({{"XMAS.ANS", screen}});
  commented[commented.size() - 2] = 5;  // the end record's comment length
  commented += "hello";
  struct Case {
    const char* why;
    std::string archive;
  };
  const Case kCases[] = {
      {"deflated", ZipBytes({{"OTHER.ANS", "x"}, {"XMAS.ANS", screen}})},
      {"stored", ZipBytes({{"XMAS.ANS", screen, /*stored=*/true}})},
      {"zip64 extra fields", ZipBytes({Zip64({"XMAS.ANS", screen})})},
      {"zip64 end record", ZipBytes({{"A.ANS", "a"}, Zip64({"XMAS.ANS", screen})}, true)},
      {"zip64 end record, plain members", ZipBytes({{"XMAS.ANS", screen, true}}, true)},
      {"sizes in a descriptor after the data", ZipBytes({WithDescriptor({"XMAS.ANS", screen})})},
      {"a local extra field the directory lacks", ZipBytes({local_extra})},
      {"an archive comment", commented},
      {"a path inside the archive", ZipBytes({{"screens/xmas/XMAS.ANS", screen}})},
      {"a DOS path inside the archive", ZipBytes({{"SCREENS\\XMAS.ANS", screen}})},
      {"a name in other letter case", ZipBytes({{"Xmas.Ans", screen}})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    files.Add("SRC\\HOLIDAY.ZIP", c.archive);
    const std::string member = "XMAS.ANS";
    const ZipStatus status = UnpackMember(files, "SRC\\HOLIDAY.ZIP", member, "SRC\\" + member);
    EXPECT_TRUE(status.ok()) << status.why;
    EXPECT_EQ(screen, files.Content("SRC\\" + member));
    EXPECT_EQ("SRC\\" + member, files.Spelled("SRC\\" + member)) << "written as the name given";
    EXPECT_EQ(2u, files.Names().size()) << "no temporary file is left";
  }
}

TEST(UnpackMember, EmptyMemberAndEmptyArchive) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"EMPTY.ANS", ""}, {"STORED.ANS", "", true}}));
  files.Add("EMPTY.ZIP", "");
  EXPECT_TRUE(UnpackMember(files, "A.ZIP", "EMPTY.ANS", "OUT\\EMPTY.ANS").ok());
  EXPECT_TRUE(UnpackMember(files, "A.ZIP", "STORED.ANS", "OUT\\STORED.ANS").ok());
  EXPECT_EQ("", files.Content("OUT\\EMPTY.ANS"));
  EXPECT_TRUE(files.Has("OUT\\STORED.ANS"));
  EXPECT_EQ(ZipProblem::kNoMember, UnpackMember(files, "EMPTY.ZIP", "X.ANS", "X.ANS").problem);
}

TEST(ZipReader, ExactNameFirstThenFirstInAnyCase) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"dir/Easter.Ans", "mixed"},
                               {"EASTER.ANS", "upper"},
                               {"other/easter.ans", "lower"},
                               {"EASTER.ANS/", ""},
                               {"", "nameless"}}));
  struct Case {
    const char* member;
    const char* content;
  };
  static const Case kCases[] = {
      {"easter.ans", "lower"},   {"EASTER.ANS", "upper"}, {"Easter.Ans", "mixed"},
      {"eAsTeR.aNs", "mixed"},   {"EASTER", nullptr},     {"dir/Easter.Ans", nullptr},
      {"EASTER.ANS  ", "upper"}, {"", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.member);
    if (files.Has("OUT.ANS")) {
      files.Remove("OUT.ANS");
    }
    const ZipStatus status = UnpackMember(files, "A.ZIP", c.member, "OUT.ANS");
    if (c.content == nullptr) {
      EXPECT_EQ(ZipProblem::kNoMember, status.problem);
      EXPECT_FALSE(files.Has("OUT.ANS"));
    } else {
      EXPECT_TRUE(status.ok()) << status.why;
      EXPECT_EQ(c.content, files.Content("OUT.ANS"));
    }
  }
}

TEST(UnpackMember, ProblemsSayWhyAndLeaveTheTargetAsItWas) {
  const std::string text = "the quick brown fox jumps over the lazy dog";
  std::string bad_crc = ZipBytes({{"X.ANS", text, /*stored=*/true}});
  bad_crc[bad_crc.find("quick")] = 'Q';
  std::string bad_crc_deflated = ZipBytes({{"X.ANS", text}});
  bad_crc_deflated[bad_crc_deflated.find("X.ANS") + 5 + 2] ^= 1;  // a bit of the data
  const std::string deflated = DeflateRaw(text);
  const std::string cut_stream =
      ZipBytes({WithMethod({"X.ANS", deflated.substr(0, deflated.size() / 2), true}, 8)});
  const std::string whole = ZipBytes({{"X.ANS", text}});
  std::string past_directory = whole;
  past_directory[28] = past_directory[29] = '\xff';  // a local extra field of 64 KB
  std::string bad_local = whole;
  bad_local[0] = 'Q';
  struct Case {
    const char* why;
    std::string archive;
    ZipProblem problem;
    const char* says;
  };
  const Case kCases[] = {
      {"plain text", "PK this is plain text, not an archive", ZipProblem::kNotAZip,
       "not a zip archive"},
      {"too short for an end record", "PK\x05\x06", ZipProblem::kNotAZip, "not a zip archive"},
      {"the end cut off", whole.substr(0, whole.size() - 10), ZipProblem::kNotAZip,
       "not a zip archive"},
      {"no such member", ZipBytes({{"OTHER.ANS", "x"}}), ZipProblem::kNoMember, "no file(s) found"},
      {"bad CRC, stored", bad_crc, ZipProblem::kDamaged, "damaged member"},
      {"bad data, deflated", bad_crc_deflated, ZipProblem::kDamaged, "damaged member"},
      {"deflate stream cut short", cut_stream, ZipProblem::kDamaged, "damaged member"},
      {"data running into the directory", past_directory, ZipProblem::kDamaged, "damaged member"},
      {"local header gone", bad_local, ZipProblem::kDamaged, "damaged member"},
      {"stored, sizes disagree", ZipBytes({Declaring({"X.ANS", text, true}, 10)}),
       ZipProblem::kDamaged, "damaged member"},
      {"inflates to more than it says", ZipBytes({Declaring({"X.ANS", text}, 10)}),
       ZipProblem::kDamaged, "damaged member"},
      {"encrypted", ZipBytes({WithFlags({"X.ANS", text}, 1)}), ZipProblem::kEncrypted,
       "encrypted member"},
      {"strongly encrypted", ZipBytes({WithFlags({"X.ANS", text}, 0x41)}), ZipProblem::kEncrypted,
       "encrypted member"},
      {"AES", ZipBytes({WithMethod({"X.ANS", text}, 99)}), ZipProblem::kEncrypted,
       "encrypted member"},
      {"bzip2", ZipBytes({WithMethod({"X.ANS", text}, 12)}), ZipProblem::kUnsupportedMethod,
       "unsupported compression (bzip2, method 12)"},
      {"lzma", ZipBytes({WithMethod({"X.ANS", text}, 14)}), ZipProblem::kUnsupportedMethod,
       "unsupported compression (lzma, method 14)"},
      {"an unknown method", ZipBytes({WithMethod({"X.ANS", text}, 77)}),
       ZipProblem::kUnsupportedMethod, "unsupported compression (unknown, method 77)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    files.Add("A.ZIP", c.archive);
    files.Add("OUT\\X.ANS", "old screen");
    const ZipStatus status = UnpackMember(files, "A.ZIP", "X.ANS", "OUT\\X.ANS");
    EXPECT_EQ(c.problem, status.problem);
    EXPECT_EQ(c.says, status.why);
    EXPECT_EQ((Names{"A.ZIP", "OUT\\X.ANS"}), files.Names()) << "no file is left behind";
    EXPECT_EQ("old screen", files.Content("OUT\\X.ANS"));
  }
}

TEST(UnpackMember, RefusesAMemberThatInflatesPastTheLimit) {
  // Zeros deflate a thousandfold, so the archive stays small.
  const std::string huge(static_cast<std::size_t>(kZipMemberLimit) + 1, '\0');
  const std::string limit(static_cast<std::size_t>(kZipMemberLimit), '\0');
  struct Case {
    const char* why;
    std::string archive;
  };
  const Case kCases[] = {
      {"says so in its header", ZipBytes({{"BOMB.ANS", huge}})},
      {"zip64, says so in its header", ZipBytes({Zip64({"BOMB.ANS", huge})}, true)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_LT(c.archive.size(), 200000u);
    FakeFileSystem files;
    files.Add("A.ZIP", c.archive);
    const ZipStatus status = UnpackMember(files, "A.ZIP", "BOMB.ANS", "BOMB.ANS");
    EXPECT_EQ(ZipProblem::kTooLarge, status.problem);
    EXPECT_EQ("member past the 64 MiB a run unpacks in all", status.why);
    EXPECT_EQ(Names{"A.ZIP"}, files.Names());
  }
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"FULL.ANS", limit}}));
  EXPECT_TRUE(UnpackMember(files, "A.ZIP", "FULL.ANS", "FULL.ANS").ok()) << "the limit itself";
  EXPECT_EQ(limit.size(), files.Content("FULL.ANS").size());
}

// Counts what it is given.
class CountingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { written += bytes.size(); }
  std::size_t written = 0;
};

// A member that says it is small is damaged as soon as it gives more: it
// is not inflated on to the limit first.
TEST(ZipReader, ALyingMemberStopsAtItsDeclaredSize) {
  const std::string huge(static_cast<std::size_t>(kZipMemberLimit) + 1, '\0');
  struct Case {
    const char* why;
    std::string archive;
  };
  const Case kCases[] = {
      {"deflated", ZipBytes({Declaring({"BOMB.ANS", huge}, 10)})},
      {"zip64", ZipBytes({Declaring(Zip64({"BOMB.ANS", huge}), 10)}, true)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    files.Add("A.ZIP", c.archive);
    ZipReader zip;
    ASSERT_TRUE(zip.Open(files, "A.ZIP").ok());
    CountingSink sink;
    EXPECT_EQ(ZipProblem::kDamaged, zip.ExtractTo(zip.Find("BOMB.ANS"), sink).problem);
    EXPECT_LE(sink.written, 10u);
  }
}

TEST(UnpackMember, LimitCountsInflatedBytes) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"TEN.ANS", "0123456789"},
                               {"ELEVEN.ANS", "0123456789a"},
                               Declaring({"LIAR.ANS", "0123456789"}, 5)}));
  EXPECT_TRUE(UnpackMember(files, "A.ZIP", "TEN.ANS", "TEN.ANS", 10).ok());
  EXPECT_EQ(ZipProblem::kTooLarge,
            UnpackMember(files, "A.ZIP", "ELEVEN.ANS", "ELEVEN.ANS", 10).problem);
  EXPECT_EQ(ZipProblem::kDamaged, UnpackMember(files, "A.ZIP", "LIAR.ANS", "LIAR.ANS", 10).problem)
      << "within the limit, more than the header says";
  EXPECT_EQ((Names{"A.ZIP", "TEN.ANS"}), files.Names());
}

TEST(UnpackMember, FullDiskRaisesAndLeavesNoFile) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"BIG.ANS", std::string(100000, 'x')}}));
  files.Add("BIG.ANS", "old");
  files.FailWritesAfter(50000, ErrDiskFull);
  ExpectFailure(ErrDiskFull, [&] { UnpackMember(files, "A.ZIP", "BIG.ANS", "BIG.ANS"); });
  EXPECT_EQ((Names{"A.ZIP", "BIG.ANS"}), files.Names());
  EXPECT_EQ("old", files.Content("BIG.ANS"));
}

TEST(UnpackMember, MissingDirectoryRaises76) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"X.ANS", "x"}}));
  files.MissingDirectory("NODIR\\");
  ExpectFailure(ErrPathNotFound, [&] { UnpackMember(files, "A.ZIP", "X.ANS", "NODIR\\X.ANS"); });
  EXPECT_EQ(Names{"A.ZIP"}, files.Names());
}

// A file system that counts what is read through it.
class CountingFiles : public FakeFileSystem {
 public:
  std::unique_ptr<File> Open(std::string_view name) override {
    return std::make_unique<Counted>(FakeFileSystem::Open(name), this);
  }
  std::size_t bytes_read = 0;
  std::size_t largest_read = 0;

 private:
  class Counted : public File {
   public:
    Counted(std::unique_ptr<File> file, CountingFiles* owner)
        : file_(std::move(file)), owner_(owner) {}
    std::int64_t Length() override { return file_->Length(); }
    std::size_t Read(char* buffer, std::size_t size) override {
      const std::size_t got = file_->Read(buffer, size);
      owner_->bytes_read += got;
      owner_->largest_read = std::max(owner_->largest_read, size);
      return got;
    }
    void Seek(std::int64_t offset) override { file_->Seek(offset); }
    void Close() override { file_->Close(); }

   private:
    std::unique_ptr<File> file_;
    CountingFiles* owner_;
  };
};

TEST(ZipReader, ReadsTheArchiveInPiecesNeverWhole) {
  // Random bytes do not deflate: the archive is as big as its members.
  std::string noise(3 << 20, '\0');
  unsigned state = 1;
  for (char& ch : noise) {
    state = state * 1103515245 + 12345;
    ch = static_cast<char>(state >> 24);
  }
  CountingFiles files;
  files.Add("A.ZIP", ZipBytes({{"NOISE.ANS", noise}, {"SMALL.ANS", "small"}}));
  EXPECT_TRUE(ArchiveHoldsMember(files, "A.ZIP", "small.ans"));
  EXPECT_FALSE(ArchiveHoldsMember(files, "A.ZIP", "NONE.ANS"));
  EXPECT_LT(files.bytes_read, 100000u) << "finding a member reads only the directory";
  files.bytes_read = 0;
  EXPECT_TRUE(UnpackMember(files, "A.ZIP", "NOISE.ANS", "NOISE.ANS").ok());
  EXPECT_EQ(noise, files.Content("NOISE.ANS"));
  EXPECT_LE(files.largest_read, 65536u + 22);
  EXPECT_LT(files.bytes_read, noise.size() + 100000u);
}

TEST(ArchiveHoldsMember, AnyCaseAndNotForANonArchive) {
  FakeFileSystem files;
  files.Add("A.ZIP", ZipBytes({{"screens/XMAS.ANS", "tree"}}));
  files.Add("TEXT.ZIP", "not a zip archive at all");
  EXPECT_TRUE(ArchiveHoldsMember(files, "A.ZIP", "xmas.ans"));
  EXPECT_FALSE(ArchiveHoldsMember(files, "A.ZIP", "EASTER.ANS"));
  EXPECT_FALSE(ArchiveHoldsMember(files, "TEXT.ZIP", "XMAS.ANS"));
  ExpectFailure(ErrFileNotFound, [&] { ArchiveHoldsMember(files, "GONE.ZIP", "XMAS.ANS"); });
}

}  // namespace
}  // namespace feston
