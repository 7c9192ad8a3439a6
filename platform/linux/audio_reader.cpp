// In-memory byte reader for the decoder and streams.
#include <algorithm>
#include <cstring>

#include "platform/audio.h"

namespace platform::audio {

MemoryReader::MemoryReader(const void* data, std::size_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(data ? static_cast<int64_t>(size) : 0) {}

MemoryReader::MemoryReader(std::vector<uint8_t> owned)
    : owned_(std::move(owned)), data_(owned_.data()), size_(static_cast<int64_t>(owned_.size())) {}

int64_t MemoryReader::size() const { return size_; }

int64_t MemoryReader::read(void* buffer, int64_t count) {
  if (count <= 0 || cursor_ >= size_ || !buffer) return 0;
  const int64_t n = std::min(count, size_ - cursor_);
  std::memcpy(buffer, data_ + cursor_, static_cast<std::size_t>(n));
  cursor_ += n;
  return n;
}

bool MemoryReader::seek(int64_t offset, SeekFrom from) {
  int64_t base = 0;
  if (from == SeekFrom::kCurrent) base = cursor_;
  if (from == SeekFrom::kEnd) base = size_;
  // Overflow on either side counts as a bad position.
  if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset)) {
    return false;
  }
  const int64_t next = base + offset;
  if (next < 0) return false;
  cursor_ = next;
  return true;
}

int64_t MemoryReader::tell() const { return cursor_; }

}  // namespace platform::audio
