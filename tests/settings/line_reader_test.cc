// Tests of the line rule of FESTON.INI: line ends, NULs, Ctrl-Z, the end of the file.
#include "settings/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure_codes.h"
#include "fakes/platform_test.h"

namespace feston {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Every line the reader gives before it raises 62.
Lines ReadAll(std::string_view bytes) {
  FakeFileSystem files;
  files.Add("T.TXT", bytes);
  std::unique_ptr<File> file = files.Open("T.TXT");
  LineReader reader(*file);
  Lines lines;
  for (;;) {
    try {
      lines.push_back(reader.ReadLine());
    } catch (const Failure& failure) {
      EXPECT_EQ(ErrInputPastEnd, failure.code());
      return lines;
    }
    if (lines.size() > 100) {
      ADD_FAILURE() << "the reader never reached the end";
      return lines;
    }
  }
}

TEST(LineReader, LineEnds) {
  struct Case {
    std::string bytes;
    Lines lines;
    const char* why;
  };
  const std::string long_line(4095, 'x');
  const Case kCases[] = {
      {"A\r\nB\r\n", {"A", "B"}, "CR LF ends each line"},
      {"A\rB\r", {"A", "B"}, "a CR alone ends a line"},
      {"A\nB\n", {"A", "B"}, "a LF alone ends a line"},
      {"A\r\rB", {"A", "", "B"}, "two CRs make an empty line"},
      {"A\n\nB", {"A", "", "B"}, "two LFs make an empty line"},
      {"\r\n\r\n", {"", ""}, "empty lines"},
      {"A\nB\r\nC\rD", {"A", "B", "C", "D"}, "mixed line ends"},
      {"A\n\rB", {"A", "", "B"}, "LF CR is two line ends"},
      {"A\r\n\nB\r", {"A", "", "B"}, "only one LF goes with the CR"},
      {"last", {"last"}, "the end of the file ends a last line"},
      {"A\nlast", {"A", "last"}, "a last line without a line end"},
      {"", {}, "an empty file has no line"},
      {"A\0B\r\n"s, {"AB"}, "NULs are dropped"},
      {"A\r\n\0\0"s, {"A"}, "trailing NULs are no characters"},
      {"A\r\0\nB"s, {"A", "B"}, "a NUL between CR and LF does not part them"},
      {"\0\0\r\n"s, {""}, "a line of NULs is empty"},
      {"A\r\nB\x1A"
       "C\r\n",
       {"A", "B"},
       "Ctrl-Z ends the file and the line"},
      {"A\n\x1A\nB\n", {"A"}, "nothing is read after Ctrl-Z"},
      {"\x1A", {}, "a file of Ctrl-Z alone has no line"},
      {"\xFB\xB0 cp437\r\n", {"\xFB\xB0 cp437"}, "high bytes are kept"},
      {"\xEF\xBB\xBFKEY=1\r\n", {"KEY=1"}, "a byte-order mark is skipped"},
      {"\xEF\xBB\xBF", {}, "a byte-order mark alone is no line"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "A\n",
       {"\xEF\xBB\xBF"
        "A"},
       "only the first mark is skipped"},
      {"A\n\xEF\xBB\xBF\n", {"A", "\xEF\xBB\xBF"}, "a mark after the start is text"},
      {"\xEF\xBBX\n", {"\xEF\xBBX"}, "a part of a mark is text"},
      {"\0\xEF\0\xBB\xBF\n"s, {""}, "NULs in and before the mark are dropped as anywhere"},
      {long_line + "\r\nY", {long_line, "Y"}, "CR LF across a read boundary"},
      {std::string(10000, 'z'), {std::string(10000, 'z')}, "a line longer than a read"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.lines, ReadAll(c.bytes));
  }
}

TEST(LineReader, TellsEachLineEndAndTheMark) {
  struct Case {
    std::string bytes;
    std::string mark;
    Lines ends;
    const char* why;
  };
  const Case kCases[] = {
      {"A\r\nB\rC\nD", "", {"\r\n", "\r", "\n", ""}, "each end as it stands"},
      {"\xEF\xBB\xBF"
       "A\nB\n",
       "\xEF\xBB\xBF",
       {"\n", "\n"},
       "the mark"},
      {"A\r\0\nB\x1A"
       "C"s,
       "",
       {"\r\n", ""},
       "a NUL inside an end is dropped; Ctrl-Z ends a line without an end"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    files.Add("T.TXT", c.bytes);
    std::unique_ptr<File> file = files.Open("T.TXT");
    LineReader reader(*file);
    Lines ends;
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      reader.ReadLine();
      ends.push_back(reader.LineEnd());
    }
    EXPECT_EQ(c.ends, ends);
    EXPECT_EQ(c.mark, reader.ByteOrderMark());
  }
}

TEST(LineReader, RawRestKeepsEveryByteAfterTheLastLine) {
  struct Case {
    std::string bytes;
    int lines_read;
    std::string rest;
    const char* why;
  };
  const Case kCases[] = {
      {"A\r\nB\r\nC\nD\r\n", 2, "C\nD\r\n", "later lines as they stand"},
      {"A\r\n\0C\x1A"
       "D"s,
       1,
       "\0C\x1A"
       "D"s,
       "NULs, Ctrl-Z and what follows"},
      {"A\r\0X"s, 1, "\0X"s, "a NUL looked past for a LF stays"},
      {"A\r\n", 1, "", "nothing after the last line"},
      {"\xEF\xBB\xBF"
       "A\nB\n",
       1, "B\n", "after a byte-order mark"},
      {"A\x1Ajunk", 1, "\x1Ajunk", "a line ended by Ctrl-Z"},
      {std::string(5000, 'q') + "\r\n" + std::string(5000, 'r'), 1, std::string(5000, 'r'),
       "a rest longer than a read"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    files.Add("T.TXT", c.bytes);
    std::unique_ptr<File> file = files.Open("T.TXT");
    LineReader reader(*file);
    for (int i = 0; i < c.lines_read; ++i) {
      reader.ReadLine();
    }
    EXPECT_EQ(c.rest, reader.RawRest());
  }
}

}  // namespace
}  // namespace feston
