// The renderer's mapped capture: a few persistently mapped pixel buffers the
// GL reads logical-size frames into, and the leases that hand one frame each
// to a reader on another thread.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "client/render/renderer.h"

namespace qm::shared::render {

// One buffer's memory as the readers see it; `memory` is null once the
// renderer has let it go. The mutex is held for a whole copy, so the buffer
// is never unmapped under a reader.
struct MappedSlot {
  std::mutex mutex;
  const std::uint8_t* memory = nullptr;
  std::size_t bytes = 0;
  std::size_t row_bytes = 0;  // the GL stores the bottom row first
  bool leased = false;  // handed to a reader and not yet copied or dropped
};

class MappedSlotLease final : public MappedPicture {
 public:
  explicit MappedSlotLease(std::shared_ptr<MappedSlot> slot) : slot_(std::move(slot)) {}
  ~MappedSlotLease() override {
    std::lock_guard<std::mutex> lock(slot_->mutex);
    slot_->leased = false;
  }
  MappedSlotLease(const MappedSlotLease&) = delete;
  MappedSlotLease& operator=(const MappedSlotLease&) = delete;
  bool copy_to(std::vector<std::uint8_t>& out) override {
    std::lock_guard<std::mutex> lock(slot_->mutex);
    if (slot_->memory == nullptr || !slot_->leased) return false;
    // Turned while copied: rows from the top cost the reader nothing more.
    out.resize(slot_->bytes);
    const std::size_t row = slot_->row_bytes;
    const std::uint8_t* from = slot_->memory + slot_->bytes;
    for (std::size_t at = 0; at + row <= slot_->bytes; at += row) {
      from -= row;
      std::copy(from, from + row, out.data() + at);
    }
    slot_->leased = false;
    return true;
  }

 private:
  std::shared_ptr<MappedSlot> slot_;
};

struct MappedCaptureRing {
  // One frame in flight, one per picture waiting for or inside the reader
  // (the death replay keeps at most four there), and one to spare.
  static constexpr int kSlots = 6;
  int state = 0;  // 0 not tried, 1 ready, -1 unavailable for the life of the renderer
  int width = 0;
  int height = 0;
  std::array<unsigned, kSlots> buffers{};
  std::array<std::shared_ptr<MappedSlot>, kSlots> slots;
  int in_flight = -1;  // the slot the GL is storing into, -1 none
  void* fence = nullptr;
};

}  // namespace qm::shared::render
