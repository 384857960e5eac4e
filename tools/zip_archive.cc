// Packs screen files into a zip archive with zlib. Tested by
// tests/tools/zip_archive_test.cc and tests/e2e/test_zip.py.
#include "zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "host_file.h"

namespace feston {

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A file's time of last change as DOS keeps it: local time, two-second steps,
// years from 1980.
void DosTime(const std::string& file, unsigned* time, unsigned* date) {
  struct stat info {};
  std::tm local{};
  const std::time_t when = stat(file.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
  localtime_r(&when, &local);
  const int year = local.tm_year + 1900 < 1980 ? 1980 : local.tm_year + 1900;
  *time = static_cast<unsigned>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  *date = static_cast<unsigned>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

}  // namespace

std::string DeflateRaw(const std::string& bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::string PackArchive(const std::string& path, const std::vector<std::string>& files) {
  // Screens are a few KB; the sizes and offsets of the plain format are
  // far more than enough, so no zip64 record is ever written.
  constexpr std::uint64_t kPlainLimit = 0xFFFFFFFF;
  if (files.size() > 0xFFFF) {
    return "too many files for one archive";
  }
  std::string archive;
  std::string directory;
  for (const std::string& file : files) {
    std::string bytes;
    if (const int error = ReadHostFile(file, &bytes)) {
      return file + ": " + (error == kUnreadable ? "cannot be read" : std::strerror(error));
    }
    const std::size_t slash = file.find_last_of('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    if (bytes.size() > kPlainLimit / 2 || base.size() > 0xFFFF) {
      return file + ": too large for the archive";
    }
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    std::string data = DeflateRaw(bytes);
    unsigned method = 8;
    if (data.size() >= bytes.size()) {
      data = bytes;
      method = 0;
    }
    unsigned time = 0;
    unsigned date = 0;
    DosTime(file, &time, &date);
    if (archive.size() + data.size() > kPlainLimit / 2) {
      return "too large for one archive";
    }
    const auto offset = static_cast<std::uint32_t>(archive.size());

    std::string common;  // from "version needed" to the extra field's length
    Put16(common, 20);
    Put16(common, 0);
    Put16(common, method);
    Put16(common, time);
    Put16(common, date);
    Put32(common, crc);
    Put32(common, static_cast<std::uint32_t>(data.size()));
    Put32(common, static_cast<std::uint32_t>(bytes.size()));
    Put16(common, static_cast<unsigned>(base.size()));
    Put16(common, 0);

    Put32(archive, 0x04034b50);
    archive += common;
    archive += base;
    archive += data;

    Put32(directory, 0x02014b50);
    Put16(directory, (3 << 8) | 20);  // made on Unix, by version 2.0
    directory += common;
    Put16(directory, 0);  // comment length
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0100644u << 16);
    Put32(directory, offset);
    directory += base;
  }
  const auto directory_offset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<unsigned>(files.size()));
  Put16(archive, static_cast<unsigned>(files.size()));
  Put32(archive, static_cast<std::uint32_t>(directory.size()));
  Put32(archive, directory_offset);
  Put16(archive, 0);

  // The one writer of host files: a device or pipe is written through, a
  // file replaced whole, under the same rules as the program's own.
  std::string problem = WriteHostFile(path, archive);
  const std::string named = path + ": ";
  if (problem.compare(0, named.size(), named) == 0) {
    problem.erase(0, named.size());
  }
  return problem;
}

}  // namespace feston
