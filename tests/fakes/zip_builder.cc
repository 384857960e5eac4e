// Zip archives for the tests, written byte by byte.
#include "fakes/zip_builder.h"

#include <zlib.h>

#include <cstdint>

namespace feston {

namespace {

void Put16(std::string& out, std::uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}

void Put64(std::string& out, std::uint64_t value) {
  Put32(out, value & 0xFFFFFFFF);
  Put32(out, value >> 32);
}

}  // namespace

std::string ZipBytes(const std::vector<ZipMember>& members, bool zip64_end) {
  std::string archive;
  std::string directory;
  for (const ZipMember& m : members) {
    const std::string data = m.stored ? m.bytes : DeflateRaw(m.bytes);
    const std::uint64_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(m.bytes.data()), static_cast<uInt>(m.bytes.size()));
    const int method = m.method >= 0 ? m.method : m.stored ? 0 : 8;
    const int flags = m.flags | (m.descriptor ? 8 : 0);
    const std::uint64_t offset = archive.size();
    const std::uint64_t wide = 0xFFFFFFFF;
    const std::uint64_t size =
        m.declared_size >= 0 ? static_cast<std::uint64_t>(m.declared_size) : m.bytes.size();

    std::string zip64_extra;
    if (m.zip64) {
      Put16(zip64_extra, 1);
      Put16(zip64_extra, 24);
      Put64(zip64_extra, size);
      Put64(zip64_extra, data.size());
      Put64(zip64_extra, offset);
    }
    Put32(archive, 0x04034b50);
    Put16(archive, m.zip64 ? 45 : 20);
    Put16(archive, flags);
    Put16(archive, method);
    Put32(archive, 0);  // time and date
    Put32(archive, m.descriptor ? 0 : crc);
    Put32(archive, m.descriptor ? 0 : m.zip64 ? wide : data.size());
    Put32(archive, m.descriptor ? 0 : m.zip64 ? wide : size);
    // The local zip64 block holds the two sizes only.
    std::string local_extra = m.local_extra;
    if (m.zip64) {
      Put16(local_extra, 1);
      Put16(local_extra, 16);
      Put64(local_extra, size);
      Put64(local_extra, data.size());
    }
    Put16(archive, m.name.size());
    Put16(archive, local_extra.size());
    archive += m.name;
    archive += local_extra;
    archive += data;
    if (m.descriptor) {
      Put32(archive, 0x08074b50);
      Put32(archive, crc);
      Put32(archive, data.size());
      Put32(archive, size);
    }

    Put32(directory, 0x02014b50);
    Put16(directory, 0x031E);
    Put16(directory, m.zip64 ? 45 : 20);
    Put16(directory, flags);
    Put16(directory, method);
    Put32(directory, 0);
    Put32(directory, crc);
    Put32(directory, m.zip64 ? wide : data.size());
    Put32(directory, m.zip64 ? wide : size);
    Put16(directory, m.name.size());
    Put16(directory, zip64_extra.size());
    Put16(directory, 0);
    Put16(directory, 0);
    Put16(directory, 0);
    Put32(directory, 0);
    Put32(directory, m.zip64 ? wide : offset);
    directory += m.name;
    directory += zip64_extra;
  }
  const std::uint64_t directory_offset = archive.size();
  archive += directory;
  if (zip64_end) {
    const std::uint64_t end_offset = archive.size();
    Put32(archive, 0x06064b50);
    Put64(archive, 44);
    Put16(archive, 45);
    Put16(archive, 45);
    Put32(archive, 0);
    Put32(archive, 0);
    Put64(archive, members.size());
    Put64(archive, members.size());
    Put64(archive, directory.size());
    Put64(archive, directory_offset);
    Put32(archive, 0x07064b50);
    Put32(archive, 0);
    Put64(archive, end_offset);
    Put32(archive, 1);
  }
  Put32(archive, 0x06054b50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, zip64_end ? 0xFFFF : members.size());
  Put16(archive, zip64_end ? 0xFFFF : members.size());
  Put32(archive, zip64_end ? 0xFFFFFFFF : directory.size());
  Put32(archive, zip64_end ? 0xFFFFFFFF : directory_offset);
  Put16(archive, 0);
  return archive;
}

}  // namespace feston
