// The world queue: 2D effects' batches merged by (kind, texture) into
// entries, drawn against the 3D scene's depth in two phases of the frame;
// entries whose batches did not change keep their vertices in a GL buffer.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"

namespace map3d {

// Batches a frame may hand over; the rest of that frame's are dropped.
inline constexpr int kWorldBatchLimit = 256;
// Frames a spare entry waits unused before it and its buffer are released.
inline constexpr std::uint64_t kSpareEntryFrames = 600;

inline constexpr const char* kSlowWorldUploadLine =
    "[Map3D] subir la cola del mundo tarda: se dibuja desde la memoria";
// Written at most once a minute, with the batches dropped since the last.
std::string dropped_batches_line(std::uint64_t dropped);

struct world_range {
  std::uint64_t id = 0;
  std::uint64_t start = 0;
  std::uint64_t count = 0;
  bool operator==(const world_range& o) const { return id == o.id && start == o.start && count == o.count; }
};

struct world_entry {
  std::uint8_t kind = 0;
  const sf::Texture* texture = nullptr;
  // Only grows; the front vertex_count are this frame's.
  std::vector<world_vertex> vertices;
  std::uint64_t vertex_count = 0;
  // This frame's batches in submission order; after the frame they stay so
  // the next frame can recognise unchanged ones.
  std::vector<world_range> ranges;
  std::uint64_t range_index = 0;
  // Written this frame and not yet uploaded; neighbours joined.
  std::vector<world_range> dirty;
  // A batch without a content id came this frame: drawn from memory.
  bool unkept = false;
  std::uint32_t buffer = 0;
  std::uint64_t buffer_capacity = 0;  // in vertices
  bool buffer_valid = false;          // holds the vertices but for `dirty`
  bool use_buffer = false;            // this frame drawn from the buffer
  bool was_clean = false;             // the last upload found nothing dirty
  // The queue's frame number when the entry last left the queue.
  std::uint64_t last_used_frame = 0;

  // Brings the buffer up to date; true when anything went to the GL.
  bool upload();
};

std::vector<world_entry>& world_queue();
std::vector<world_entry>& spare_entries();
bool world_queue_empty();

// The spare entry with that key moved to the end of the queue, or a new one.
world_entry& find_or_add_entry(std::uint8_t kind, const sf::Texture* texture);
// Ends the queue's frame: every entry goes to the spare list, spares unused
// for kSpareEntryFrames are released (their buffers deleted at the next
// draw, when a GL context is current).
void clear_world_queue();
// Uploads every entry once per frame and watches how long that takes.
void upload_world_queue();
// The opaque kinds (0..3) before the scene, or the blended ones (5/6, 7, 4)
// after the overlays; the blended phase also empties the queue.
void draw_world_queue(bool opaque_phase);

struct world_draw_context {
  std::vector<world_entry>* queue = nullptr;
  std::uint32_t bound_buffer = 0;
};
void draw_world_kind(world_draw_context& context, std::uint8_t kind);

// Once set (out of GL memory, or uploads slow ten frames in a row) no entry
// uses a GL buffer again in this process.
bool world_buffers_off();

// The GL side of an upload, replaceable so the queue's logic can be watched
// without a GL. Empty members take the GL's.
struct world_upload_gl {
  std::function<bool()> can_stream;  // the driver updates parts of buffers
  std::function<std::uint32_t()> create;
  std::function<void(std::uint32_t)> bind;  // 0 unbinds
  // Storage of `bytes` with dynamic-draw usage; false when out of memory.
  std::function<bool(std::uint64_t bytes, const void* data)> allocate;
  std::function<void(std::uint64_t offset, std::uint64_t bytes, const void* data)> send;
  std::function<void(std::uint32_t)> destroy;
  std::function<double()> now_ms;  // a steady clock
};
void set_world_upload_for_tests(const world_upload_gl& gl);

// What the queue did, for tests and benchmarks.
struct world_queue_counts {
  std::uint64_t copied_batches = 0;
  std::uint64_t copied_vertices = 0;
  std::uint64_t uploads = 0;  // upload() calls that sent something
  std::uint64_t sent_bytes = 0;
  std::uint64_t dropped_batches = 0;
  std::uint64_t released_entries = 0;
  std::uint64_t deleted_buffers = 0;
};
world_queue_counts& world_queue_counters();

}  // namespace map3d
