// Reads the zip format with zlib: the end records, the central directory and
// one member at a time. Tested by tests/platform/zip_reader_test.cc and
// fuzz/zip_fuzz.cc.
#include "platform/zip_reader.h"

#include <zlib.h>

#include <algorithm>

#include "base/text.h"

namespace feston {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
constexpr std::uint16_t kMethodAes = 99;
constexpr std::size_t kChunk = 32768;
constexpr std::size_t kWindow = 16384;

std::uint16_t Get16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Get64(const unsigned char* p) {
  return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// Fills `size` bytes from `offset`; false when the file ends first.
bool ReadAt(File& file, std::int64_t offset, void* buffer, std::size_t size) {
  if (offset < 0) {
    return false;
  }
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    const std::size_t got = file.ReadAt(offset, out, size);
    if (got == 0) {
      return false;
    }
    out += got;
    size -= got;
    offset += static_cast<std::int64_t>(got);
  }
  return true;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

ZipStatus Problem(ZipProblem problem, std::string why) {
  return ZipStatus{problem, std::move(why)};
}

ZipStatus Damaged() {
  return Problem(ZipProblem::kDamaged, "damaged member");
}

ZipStatus NotAZip() {
  return Problem(ZipProblem::kNotAZip, "not a zip archive");
}

ZipStatus TooLarge() {
  return Problem(ZipProblem::kTooLarge, "member past the 64 MiB a run unpacks in all");
}

std::string MethodName(int method) {
  switch (method) {
    case 1:
      return "shrunk";
    case 2:
    case 3:
    case 4:
    case 5:
      return "reduced";
    case 6:
      return "imploded";
    case 9:
      return "deflate64";
    case 12:
      return "bzip2";
    case 14:
      return "lzma";
    case 93:
      return "zstd";
    case 95:
      return "xz";
    case 98:
      return "ppmd";
    default:
      return "unknown";
  }
}

}  // namespace

struct ZipReader::Entry {
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  std::uint64_t local_offset = 0;
  Index next = 0;  // the entry that follows
};

ZipReader::~ZipReader() = default;

ZipStatus ZipReader::Open(FileSystem& files, std::string_view name) {
  file_ = files.Open(name);
  length_ = file_->Length();
  window_offset_ = 0;
  window_size_ = 0;
  // An empty file is an archive without members.
  if (length_ == 0) {
    directory_offset_ = directory_end_ = 0;
    entry_count_ = 0;
    return {};
  }
  if (length_ < static_cast<std::int64_t>(kEndSize)) {
    return NotAZip();
  }
  // The end record is in the last 22 bytes, or before a comment of up to
  // 65535 bytes; the last one whose comment fits is taken. The last few KB
  // usually hold the central directory as well, so they are read first.
  std::int64_t end_offset = -1;
  const unsigned char* record = nullptr;
  for (const std::int64_t span :
       {static_cast<std::int64_t>(kWindow), static_cast<std::int64_t>(kEndSize + 0xFFFF)}) {
    const std::size_t tail_size = static_cast<std::size_t>(std::min(length_, span));
    const std::int64_t tail_offset = length_ - static_cast<std::int64_t>(tail_size);
    const unsigned char* tail = View(tail_offset, tail_size);
    if (tail == nullptr) {
      return NotAZip();
    }
    for (std::size_t end = tail_size - kEndSize + 1; end-- > 0;) {
      const unsigned char* p = tail + end;
      if (Get32(p) == kEndSignature && end + kEndSize + Get16(p + 20) <= tail_size) {
        end_offset = tail_offset + static_cast<std::int64_t>(end);
        record = p;
        break;
      }
    }
    if (end_offset >= 0 || tail_size == static_cast<std::size_t>(length_)) {
      break;
    }
  }
  if (record == nullptr) {
    return NotAZip();
  }
  // The record's figures are taken before the window moves on.
  std::uint64_t count = Get16(record + 10);
  std::uint64_t directory_size = Get32(record + 12);
  std::uint64_t directory_offset = Get32(record + 16);
  std::int64_t directory_limit = end_offset;

  // A zip64 archive keeps the true figures in a record that a locator just
  // before the end record points at.
  const unsigned char* locator =
      end_offset >= static_cast<std::int64_t>(kZip64LocatorSize)
          ? View(end_offset - static_cast<std::int64_t>(kZip64LocatorSize), kZip64LocatorSize)
          : nullptr;
  if (locator != nullptr && Get32(locator) == kZip64LocatorSignature) {
    const std::uint64_t zip64_offset = Get64(locator + 8);
    const unsigned char* zip64_end =
        zip64_offset > static_cast<std::uint64_t>(end_offset) - kZip64LocatorSize
            ? nullptr
            : View(static_cast<std::int64_t>(zip64_offset), kZip64EndSize);
    if (zip64_end == nullptr || Get32(zip64_end) != kZip64EndSignature) {
      return NotAZip();
    }
    count = Get64(zip64_end + 32);
    directory_size = Get64(zip64_end + 40);
    directory_offset = Get64(zip64_end + 48);
    directory_limit = static_cast<std::int64_t>(zip64_offset);
  }
  const auto limit = static_cast<std::uint64_t>(directory_limit);
  if (directory_offset > limit || directory_size > limit - directory_offset ||
      count > directory_size / kCentralHeaderSize) {
    return NotAZip();
  }
  directory_offset_ = static_cast<Index>(directory_offset);
  directory_end_ = static_cast<Index>(directory_offset + directory_size);
  entry_count_ = count;

  // Every entry is checked now, so that Find never meets a broken one.
  Entry entry;
  Index at = directory_offset_;
  for (std::uint64_t i = 0; i < entry_count_; ++i) {
    if (!ReadEntry(at, &entry, nullptr)) {
      return NotAZip();
    }
    at = entry.next;
  }
  return {};
}

const unsigned char* ZipReader::View(std::int64_t offset, std::size_t size) {
  if (offset < 0 || offset > length_ || static_cast<std::int64_t>(size) > length_ - offset) {
    return nullptr;
  }
  if (offset >= window_offset_ && offset + static_cast<std::int64_t>(size) <=
                                      window_offset_ + static_cast<std::int64_t>(window_size_)) {
    return window_.get() + (offset - window_offset_);
  }
  // Reads near the end of the archive take the window up to its end, where
  // the central directory and the end record lie together.
  const std::size_t span = std::max(size, kWindow);
  const std::int64_t start =
      std::max<std::int64_t>(0, std::min(offset, length_ - static_cast<std::int64_t>(span)));
  const auto fill =
      static_cast<std::size_t>(std::min(length_ - start, static_cast<std::int64_t>(span)));
  if (fill > window_capacity_) {
    window_ = std::make_unique_for_overwrite<unsigned char[]>(fill);
    window_capacity_ = fill;
  }
  window_offset_ = start;
  window_size_ = 0;
  if (!ReadAt(*file_, start, window_.get(), fill)) {
    return nullptr;
  }
  window_size_ = fill;
  return window_.get() + (offset - window_offset_);
}

bool ZipReader::ReadEntry(Index index, Entry* entry, std::string_view* name) {
  if (file_ == nullptr || index < directory_offset_ ||
      index > directory_end_ - static_cast<Index>(kCentralHeaderSize)) {
    return false;
  }
  const unsigned char* header = View(index, kCentralHeaderSize);
  if (header == nullptr || Get32(header) != kCentralHeaderSignature) {
    return false;
  }
  const std::size_t name_size = Get16(header + 28);
  const std::size_t extra_size = Get16(header + 30);
  const std::size_t comment_size = Get16(header + 32);
  entry->next =
      index + static_cast<Index>(kCentralHeaderSize + name_size + extra_size + comment_size);
  if (entry->next > directory_end_) {
    return false;
  }
  entry->flags = Get16(header + 8);
  entry->method = Get16(header + 10);
  entry->crc = Get32(header + 16);
  entry->compressed_size = Get32(header + 20);
  entry->size = Get32(header + 24);
  entry->local_offset = Get32(header + 42);

  // The name and the extra field follow the header, one after the other.
  const unsigned char* variable =
      View(index + static_cast<Index>(kCentralHeaderSize), name_size + extra_size);
  if (variable == nullptr) {
    return false;
  }
  if (name != nullptr) {
    *name = std::string_view(reinterpret_cast<const char*>(variable), name_size);
  }
  // Figures too large for the header are in the zip64 extra block, in this
  // order, each present only when its header field is saturated.
  const bool wide_size = entry->size == 0xFFFFFFFF;
  const bool wide_compressed = entry->compressed_size == 0xFFFFFFFF;
  const bool wide_offset = entry->local_offset == 0xFFFFFFFF;
  if (wide_size || wide_compressed || wide_offset) {
    const unsigned char* extra = variable + name_size;
    std::size_t at = 0;
    bool found = false;
    while (!found && at + 4 <= extra_size) {
      const std::uint16_t id = Get16(extra + at);
      const std::size_t block = Get16(extra + at + 2);
      if (at + 4 + block > extra_size) {
        break;
      }
      if (id == kZip64ExtraId) {
        found = true;
        std::size_t field = at + 4;
        const std::size_t block_end = at + 4 + block;
        for (auto [wide, value] : {std::pair{wide_size, &entry->size},
                                   std::pair{wide_compressed, &entry->compressed_size},
                                   std::pair{wide_offset, &entry->local_offset}}) {
          if (wide) {
            if (field + 8 > block_end) {
              return false;
            }
            *value = Get64(extra + field);
            field += 8;
          }
        }
      }
      at += 4 + block;
    }
    if (!found) {
      return false;
    }
  }
  return true;
}

ZipReader::Index ZipReader::Find(std::string_view member) {
  // The name given is a DOS name: it ends at a NUL, and trailing spaces are
  // not part of it. No member is found under no name at all.
  member = member.substr(0, member.find('\0'));
  member = member.substr(0, member.find_last_not_of(' ') + 1);
  if (member.empty()) {
    return kNotFound;
  }
  Index found = kNotFound;
  Entry entry;
  std::string_view name;
  Index at = directory_offset_;
  for (std::uint64_t i = 0; i < entry_count_; ++i) {
    if (!ReadEntry(at, &entry, &name)) {
      break;
    }
    const std::string_view base = BaseName(name);
    if (base == member) {
      return at;
    }
    if (found == kNotFound && SameIgnoringCase(base, member)) {
      found = at;
    }
    at = entry.next;
  }
  return found;
}

std::vector<ZipReader::Index> ZipReader::Members() {
  std::vector<Index> members;
  Entry entry;
  Index at = directory_offset_;
  for (std::uint64_t i = 0; i < entry_count_ && ReadEntry(at, &entry, nullptr); ++i) {
    members.push_back(at);
    at = entry.next;
  }
  return members;
}

ZipStatus ZipReader::ExtractTo(Index index, ByteSink& out, std::int64_t limit) {
  Entry entry;
  if (!ReadEntry(index, &entry, nullptr)) {
    return Damaged();
  }
  if ((entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0 || entry.method == kMethodAes) {
    return Problem(ZipProblem::kEncrypted, "encrypted member");
  }
  if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
    return Problem(ZipProblem::kUnsupportedMethod, "unsupported compression (" +
                                                       MethodName(entry.method) + ", method " +
                                                       std::to_string(entry.method) + ")");
  }
  if (entry.size > static_cast<std::uint64_t>(limit)) {
    return TooLarge();
  }
  // The data follows the local header, whose name and extra field may
  // differ in length from the central directory's; the sizes and CRC are
  // taken from the central directory, which is right even when the local
  // header leaves them to a descriptor after the data.
  // The local header is read on its own, so that the window keeps the
  // central directory for the next member looked for.
  unsigned char local[kLocalHeaderSize];
  if (entry.local_offset > static_cast<std::uint64_t>(directory_offset_) ||
      !ReadAt(*file_, static_cast<std::int64_t>(entry.local_offset), local, sizeof local) ||
      Get32(local) != kLocalHeaderSignature) {
    return Damaged();
  }
  const std::uint64_t data_offset =
      entry.local_offset + kLocalHeaderSize + Get16(local + 26) + Get16(local + 28);
  const auto data_limit = static_cast<std::uint64_t>(directory_offset_);
  if (data_offset > data_limit || entry.compressed_size > data_limit - data_offset) {
    return Damaged();
  }
  if (entry.method == kMethodStored && entry.compressed_size != entry.size) {
    return Damaged();
  }

  auto at = static_cast<std::int64_t>(data_offset);
  const std::unique_ptr<char[]> in = std::make_unique_for_overwrite<char[]>(kChunk);
  const std::unique_ptr<char[]> inflated = std::make_unique_for_overwrite<char[]>(kChunk);
  std::uint64_t left = entry.compressed_size;
  std::uint64_t written = 0;
  uLong crc = crc32(0, nullptr, 0);
  // A member that gives more than it declares is damaged: it stops there,
  // not at the limit, so that ten declared bytes never inflate to megabytes.
  bool overran = false;
  auto take = [&](const char* bytes, std::size_t size) {
    written += size;
    if (written > entry.size) {
      overran = true;
      return false;
    }
    if (written > static_cast<std::uint64_t>(limit)) {
      return false;
    }
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
    out.Write(std::string_view(bytes, size));
    return true;
  };

  if (entry.method == kMethodStored) {
    while (left > 0) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
      const std::size_t got = file_->ReadAt(at, in.get(), want);
      if (got == 0) {
        return Damaged();
      }
      at += static_cast<std::int64_t>(got);
      left -= got;
      if (!take(in.get(), got)) {
        return overran ? Damaged() : TooLarge();
      }
    }
  } else {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
      return Damaged();
    }
    // inflateEnd runs however the loop ends, a raise from `out` included.
    std::unique_ptr<z_stream, int (*)(z_stream*)> owner(&stream, inflateEnd);
    int result = Z_OK;
    while (result != Z_STREAM_END) {
      // With the input used up, inflate may still have output to give; it
      // says Z_BUF_ERROR when it needs input that the member does not have.
      if (stream.avail_in == 0 && left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        const std::size_t got = file_->ReadAt(at, in.get(), want);
        if (got == 0) {
          return Damaged();
        }
        at += static_cast<std::int64_t>(got);
        left -= got;
        stream.next_in = reinterpret_cast<Bytef*>(in.get());
        stream.avail_in = static_cast<uInt>(got);
      }
      stream.next_out = reinterpret_cast<Bytef*>(inflated.get());
      stream.avail_out = static_cast<uInt>(kChunk);
      result = inflate(&stream, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) {
        return Damaged();
      }
      const std::size_t produced = kChunk - stream.avail_out;
      if (!take(inflated.get(), produced)) {
        return overran ? Damaged() : TooLarge();
      }
    }
  }
  if (written != entry.size || crc != entry.crc) {
    return Damaged();
  }
  return {};
}

bool ArchiveHoldsMember(FileSystem& files, std::string_view archive_name, std::string_view member) {
  ZipReader archive;
  return archive.Open(files, archive_name).ok() && archive.Find(member) != ZipReader::kNotFound;
}

}  // namespace feston
