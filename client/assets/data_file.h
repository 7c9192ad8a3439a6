// Reading asset files that may be stored plain or as data packs (".vrndata":
// the enciphered-file header with magic "VRNF", then the enciphered content);
// callers always get the plain content.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm::shared::data {

// A buffer of at least 32 bytes that starts with "VRNF" is deciphered in place
// and loses its header (true); anything else stays as it is (false).
bool decipher_data_buffer(std::string& buffer);
bool decipher_data_buffer(std::vector<std::uint8_t>& buffer);

// The path itself when it exists, else its data-pack variant when that exists,
// else the path itself.
std::filesystem::path data_file_path(const std::filesystem::path& path);

// Whole-file reads with a data pack deciphered. False (and `out` empty) when
// the file is missing, cannot be opened or cannot be read whole.
bool read_file_string(const std::filesystem::path& path, std::string& out);
bool read_file_bytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

// Resolves a logical path through the install layout, then reads it whole.
bool read_data_file(std::string_view logical_path, std::vector<std::uint8_t>& out);
bool read_data_file(const std::string& logical_path, std::vector<std::uint8_t>& out);
bool read_data_file(const char* logical_path, std::vector<std::uint8_t>& out);

// A stream over a file's whole plain content. Text mode (binary false) drops
// each carriage return that comes right before a line feed. Never null; a
// file that cannot be read gives a stream in the failed state.
std::unique_ptr<std::istream> DataStream(const std::filesystem::path& path, bool binary);

// DataStream of the path resolved through the install layout.
std::unique_ptr<std::istream> open_data_stream(std::string_view path, bool binary);

// Random access to a plain file or a data pack by logical offset, for decoders
// that stream large files.
class DataFile : public std::ifstream {
 public:
  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool open(const std::filesystem::path& path);
  // Bytes read at `offset`, never past the logical end; 0 when closed.
  std::uint64_t read_at(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length);
  void close();

  std::int64_t size = 0;  // logical: without the 32 header bytes of a pack
  bool enciphered = false;
  std::array<std::uint8_t, 12> nonce{};
};

}  // namespace qm::shared::data
