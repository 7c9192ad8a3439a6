// Whole-file, stream and random-access readers over plain files and data packs.
#include "client/assets/data_file.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <sstream>

#include "client/assets/archive_keystream.h"
#include "client/assets/enciphered_header.h"
#include "client/assets/install_layout.h"

namespace qm::shared::data {
namespace {

template <typename Buffer>
bool decipher_in_place(Buffer& buffer) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(buffer.data());
  if (!sprite::is_enciphered_header(bytes, buffer.size(), sprite::kDataPackMagic)) return false;
  std::array<std::uint8_t, 12> nonce{};
  std::memcpy(nonce.data(), bytes + sprite::kNonceOffset, nonce.size());
  const std::size_t content = buffer.size() - sprite::kEncipheredHeaderSize;
  sprite::apply_archive_keystream(bytes + sprite::kEncipheredHeaderSize, content, 0,
                                  nonce.data());
  buffer.erase(buffer.begin(), buffer.begin() + sprite::kEncipheredHeaderSize);
  return true;
}

// A folder opens as a stream here and reports an absurd length; only regular
// files are read.
bool is_regular(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

template <typename Buffer>
bool read_whole_file(const std::filesystem::path& path, Buffer& out) {
  out.clear();
  const std::filesystem::path chosen = data_file_path(path);
  if (!is_regular(chosen)) return false;
  std::ifstream file(chosen, std::ios::in | std::ios::binary);
  if (!file.is_open()) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  if (length < 0) return false;
  file.seekg(0, std::ios::beg);
  if (length == 0) return true;
  // The header is looked at first, so a pack's content is read straight to
  // where it stays and deciphered there, instead of moved up afterwards.
  constexpr auto kHeader = static_cast<std::streamoff>(sprite::kEncipheredHeaderSize);
  std::uint8_t header[sprite::kEncipheredHeaderSize] = {};
  const bool has_header = length >= kHeader;
  if (has_header && !file.read(reinterpret_cast<char*>(header), kHeader)) return false;
  const bool pack =
      has_header && sprite::is_enciphered_header(header, sizeof header, sprite::kDataPackMagic);
  const std::streamoff kept = pack ? length - kHeader : length;
  try {
    out.resize(static_cast<std::size_t>(kept));
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
  std::streamoff at = 0;
  if (has_header && !pack) {
    std::memcpy(bytes, header, sizeof header);
    at = kHeader;
  }
  const std::streamoff rest = kept - at;
  if (rest > 0) {
    file.read(reinterpret_cast<char*>(bytes + at), rest);
    if (!file || file.gcount() != rest) {
      out.clear();
      return false;
    }
  }
  if (pack) {
    sprite::apply_archive_keystream(bytes, static_cast<std::uint64_t>(kept), 0,
                                    header + sprite::kNonceOffset);
  }
  return true;
}

std::string drop_cr_before_lf(std::string text) {
  std::size_t write = 0;
  for (std::size_t read = 0; read < text.size(); ++read) {
    if (text[read] == '\r' && read + 1 < text.size() && text[read + 1] == '\n') continue;
    text[write++] = text[read];
  }
  text.resize(write);
  return text;
}

}  // namespace

bool decipher_data_buffer(std::string& buffer) { return decipher_in_place(buffer); }

bool decipher_data_buffer(std::vector<std::uint8_t>& buffer) { return decipher_in_place(buffer); }

std::filesystem::path data_file_path(const std::filesystem::path& path) {
  if (path_exists(path)) return path;
  std::filesystem::path pack(data_pack_name(path.string()));
  if (path_exists(pack)) return pack;
  return path;
}

bool read_file_string(const std::filesystem::path& path, std::string& out) {
  return read_whole_file(path, out);
}

bool read_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  return read_whole_file(path, out);
}

bool read_data_file(std::string_view logical_path, std::vector<std::uint8_t>& out) {
  return read_file_bytes(std::filesystem::path(resolve_data_path(logical_path)), out);
}

bool read_data_file(const std::string& logical_path, std::vector<std::uint8_t>& out) {
  return read_data_file(std::string_view(logical_path), out);
}

bool read_data_file(const char* logical_path, std::vector<std::uint8_t>& out) {
  return read_data_file(logical_path ? std::string_view(logical_path) : std::string_view(), out);
}

std::unique_ptr<std::istream> DataStream(const std::filesystem::path& path, bool binary) {
  std::string text;
  if (!read_file_string(path, text)) {
    auto failed = std::make_unique<std::istringstream>();
    failed->setstate(std::ios::failbit);
    return failed;
  }
  if (!binary) text = drop_cr_before_lf(std::move(text));
  return std::make_unique<std::istringstream>(std::move(text));
}

std::unique_ptr<std::istream> open_data_stream(std::string_view path, bool binary) {
  return DataStream(std::filesystem::path(resolve_data_path(path)), binary);
}

bool DataFile::open(const std::filesystem::path& path) {
  close();
  const std::filesystem::path chosen = data_file_path(path);
  if (is_regular(chosen)) std::ifstream::open(chosen, std::ios::in | std::ios::binary);
  if (!is_open()) {
    setstate(std::ios::failbit);
    return false;
  }
  seekg(0, std::ios::end);
  std::streamoff length = tellg();
  seekg(0, std::ios::beg);
  if (length < 0) {
    close();
    return false;
  }
  if (length >= static_cast<std::streamoff>(sprite::kEncipheredHeaderSize)) {
    std::uint8_t header[sprite::kEncipheredHeaderSize] = {};
    read(reinterpret_cast<char*>(header), sizeof header);
    if (*this && sprite::is_enciphered_header(header, sizeof header, sprite::kDataPackMagic)) {
      enciphered = true;
      std::memcpy(nonce.data(), header + sprite::kNonceOffset, nonce.size());
      length -= static_cast<std::streamoff>(sprite::kEncipheredHeaderSize);
    }
  }
  size = length;
  clear();
  return true;
}

std::uint64_t DataFile::read_at(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) {
  if (!is_open() || buffer == nullptr || offset >= static_cast<std::uint64_t>(size)) return 0;
  clear();
  const std::uint64_t file_offset = offset + (enciphered ? sprite::kEncipheredHeaderSize : 0);
  seekg(static_cast<std::streamoff>(file_offset), std::ios::beg);
  const std::uint64_t wanted = std::min(length, static_cast<std::uint64_t>(size) - offset);
  read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
  const auto got = static_cast<std::uint64_t>(std::max<std::streamsize>(gcount(), 0));
  if (enciphered && got > 0) sprite::apply_archive_keystream(buffer, got, offset, nonce.data());
  return got;
}

void DataFile::close() {
  if (is_open()) std::ifstream::close();
  clear();
  size = 0;
  enciphered = false;
}

}  // namespace qm::shared::data
