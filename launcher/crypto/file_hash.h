// The update's digests and the manifest signature check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::launcher {

// 64 lowercase hexadecimal characters.
std::string sha256_hex(const uint8_t* first, const uint8_t* last);
// The hash text of a file's bytes, streamed through a 1 MiB buffer. Empty when
// the file cannot be opened or a read fails part-way: a digest of part of a
// file would look like a changed file and could be cached as if it were real.
std::string sha256_file_hex(const std::string& path);

// The 64-byte signature over exactly these bytes, under the manifest key in force.
bool verify_manifest_signature(const uint8_t signature[64], const uint8_t* message, size_t length);

}  // namespace qm::launcher
