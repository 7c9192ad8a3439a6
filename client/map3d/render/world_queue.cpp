// The world queue: merging, the per-entry buffer upload with its fallbacks
// to drawing from memory, and the drawing states of the eight kinds.
#include "client/map3d/render/world_queue.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <utility>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/map3d_log.h"

namespace map3d {

namespace {

constexpr double kSlowUploadMs = 2.0;
constexpr int kSlowUploadsInARow = 10;
constexpr double kDropLogEveryMs = 60000.0;
constexpr std::uint64_t kVertexBytes = sizeof(world_vertex);
// Bounds the clearing of old errors, so a driver that goes on reporting one cannot hang the loop.
constexpr int kMaxPendingErrors = 32;

// Entries move from queue to spares at the frame's end and back when the same kind and texture are
// asked for again, taking their vertices and GL buffer along. Once buffers_off is set, only the
// static reset clears it.
struct queue_state {
  std::vector<world_entry> queue;
  std::vector<world_entry> spares;
  int batch_count = 0;
  bool uploaded_this_frame = false;
  bool buffers_off = false;
  int slow_uploads = 0;
  std::uint64_t frame = 0;
  // Names whose entries are gone; they wait here because deleting them needs a current GL context.
  std::vector<std::uint32_t> doomed_buffers;
  std::uint64_t dropped_unlogged = 0;
  bool drop_logged = false;
  double last_drop_log_ms = 0.0;
  std::uint64_t content_ids = 0;
};

// Constant-initialised, so the per-batch path reaches it without a guard.
constinit queue_state the_queue_state;

queue_state& state_of_queue() { return the_queue_state; }

// Each function set here replaces one GL call or the clock; an empty one falls through to the real
// thing.
world_upload_gl& upload_stand_in() {
  static world_upload_gl gl;
  return gl;
}

world_queue_counts& counts() {
  static world_queue_counts c;
  return c;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  state_of_queue() = queue_state{};
  upload_stand_in() = world_upload_gl{};
  counts() = world_queue_counts{};
});

double steady_ms() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
}

double now_ms() {
  const world_upload_gl& s = upload_stand_in();
  return s.now_ms ? s.now_ms() : steady_ms();
}

// All five must be present, as upload calls most of them afterwards without looking again.
bool can_stream() {
  const world_upload_gl& s = upload_stand_in();
  if (s.can_stream) return s.can_stream();
  const gl_api_t& gl = gl_api();
  return gl.glBufferSubData != nullptr && gl.glGenBuffers != nullptr && gl.glBindBuffer != nullptr &&
         gl.glBufferData != nullptr && gl.glDeleteBuffers != nullptr;
}

std::uint32_t create_buffer() {
  const world_upload_gl& s = upload_stand_in();
  if (s.create) return s.create();
  GLuint name = 0;
  gl_api().glGenBuffers(1, &name);
  return name;
}

void bind_array_buffer(std::uint32_t name) {
  const world_upload_gl& s = upload_stand_in();
  if (s.bind) return s.bind(name);
  if (gl_api().glBindBuffer != nullptr) gl_api().glBindBuffer(GL_ARRAY_BUFFER, name);
}

// Expects the buffer to be bound. Earlier errors are cleared first so that the check afterwards
// speaks of this call; only running out of memory counts as failure. Null data reserves the store
// without filling it.
bool allocate_storage(std::uint64_t bytes, const void* data) {
  const world_upload_gl& s = upload_stand_in();
  if (s.allocate) return s.allocate(bytes, data);
  for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
  gl_api().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
  return glGetError() != GL_OUT_OF_MEMORY;
}

void send_range(std::uint64_t offset, std::uint64_t bytes, const void* data) {
  counts().sent_bytes += bytes;
  const world_upload_gl& s = upload_stand_in();
  if (s.send) return s.send(offset, bytes, data);
  gl_api().glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

void destroy_buffer(std::uint32_t name) {
  ++counts().deleted_buffers;
  const world_upload_gl& s = upload_stand_in();
  if (s.destroy) return s.destroy(name);
  if (gl_api().glDeleteBuffers != nullptr) {
    const GLuint n = name;
    gl_api().glDeleteBuffers(1, &n);
  }
}

// At the frame's end, so the line tells how many went; at most one a minute.
void log_dropped_batches() {
  queue_state& q = state_of_queue();
  if (q.dropped_unlogged == 0) return;
  const double now = now_ms();
  // The count keeps growing while the line is held back, so the next one covers the whole gap.
  // drop_logged lets the first line out at once, whatever the clock reads.
  if (q.drop_logged && now - q.last_drop_log_ms < kDropLogEveryMs) return;
  q.drop_logged = true;
  q.last_drop_log_ms = now;
  log_line(dropped_batches_line(q.dropped_unlogged));
  q.dropped_unlogged = 0;
}

// The vertices have moved on without being sent, so the buffer's contents no longer count. Its
// name and capacity stay for a later upload.
void draw_from_memory(world_entry& e) {
  e.use_buffer = false;
  e.dirty.clear();
  e.buffer_valid = false;
}

}  // namespace

std::string dropped_batches_line(std::uint64_t dropped) {
  return "[Map3D] cola del mundo llena: " + std::to_string(dropped) + " lotes descartados";
}

std::vector<world_entry>& world_queue() { return state_of_queue().queue; }

std::vector<world_entry>& spare_entries() { return state_of_queue().spares; }

bool world_queue_empty() { return world_queue().empty(); }

bool world_buffers_off() { return state_of_queue().buffers_off; }

void set_world_upload_for_tests(const world_upload_gl& gl) { upload_stand_in() = gl; }

world_queue_counts& world_queue_counters() { return counts(); }

// Starts at 1, because submit_batch takes 0 to mean content that must be copied every time.
std::uint64_t next_content_id() { return ++state_of_queue().content_ids; }

// Looks only among the spares; submit_batch has already searched the queue. The first match is
// taken, and spares keep the order they were put away in, so two entries of one kind and texture
// return in the same order and their ranges line up again. The reference lasts until the queue
// next changes.
world_entry& find_or_add_entry(std::uint8_t kind, const sf::Texture* texture) {
  std::vector<world_entry>& queue = world_queue();
  std::vector<world_entry>& spares = spare_entries();
  const auto spare = std::find_if(spares.begin(), spares.end(),
                                  [&](const world_entry& e) { return e.kind == kind && e.texture == texture; });
  if (spare != spares.end()) {
    queue.push_back(std::move(*spare));
    spares.erase(spare);
  } else {
    world_entry fresh;
    fresh.kind = kind;
    fresh.texture = texture;
    queue.push_back(std::move(fresh));
  }
  return queue.back();
}

// Appends the batch to an entry of its kind and texture, copying vertices only when the same
// content did not already sit at the same place. Two batches with one nonzero content id and count
// must therefore hold the same vertices.
void submit_batch(const world_batch& batch) {
  queue_state& q = state_of_queue();
  // Past the limit the newest batches go, so a busy frame keeps the effects
  // it already has; the frame's end empties the queue, which bounds it.
  if (q.batch_count >= kWorldBatchLimit) {
    ++counts().dropped_batches;
    ++q.dropped_unlogged;
    return;
  }
  ++q.batch_count;
  // A batch added after the opaque phase needs another upload before the second phase draws.
  q.uploaded_this_frame = false;

  std::vector<world_entry>& queue = q.queue;
  world_entry* entry = nullptr;
  // Searched from the newest. Textures A, B, A make three entries in kind 2, where only the latest
  // entry may be joined, but two in kind 4.
  for (std::size_t i = queue.size(); i-- > 0;) {
    world_entry& e = queue[i];
    if (e.kind != batch.kind) continue;
    if (e.texture == batch.texture) {
      entry = &e;
      break;
    }
    // Drawing order within a kind matters for blending, except for the
    // additive kind 4.
    if (batch.kind != 4) break;
  }
  if (entry == nullptr) entry = &find_or_add_entry(batch.kind, batch.texture);

  world_entry& e = *entry;
  const std::uint64_t n = batch.vertices.size();
  const std::uint64_t start = e.vertex_count;
  const world_range range{batch.content_id, start, n};
  // Whether an earlier frame left a range in this slot to compare with.
  const bool known = e.range_index < e.ranges.size();
  e.vertex_count = start + n;
  // Id, start and count must all match. If the first batch grows from 30 to 36 vertices, the
  // second now starts at 36 instead of 30 and is copied again, though its own content is the same.
  if (batch.content_id != 0 && known && e.ranges[e.range_index] == range) {
    ++e.range_index;
    return;
  }
  // Only ever grows here, so vertex_count, not the vector's size, tells how much is in use.
  if (e.vertices.size() < start + n) e.vertices.resize(start + n);
  if (n != 0) std::memcpy(&e.vertices[start], batch.vertices.data(), n * kVertexBytes);
  world_queue_counts& c = counts();
  ++c.copied_batches;
  c.copied_vertices += n;
  if (known) {
    e.ranges[e.range_index] = range;
  } else {
    e.ranges.push_back(range);
  }
  ++e.range_index;
  if (batch.content_id == 0) {
    // The entry draws from memory this frame whatever else changed, so the
    // rest of its ranges need no tracking.
    e.unkept = true;
    e.dirty.clear();
  } else if (!e.unkept) {
    // Neighbouring changes go to the GL as one range.
    if (!e.dirty.empty() && e.dirty.back().start + e.dirty.back().count == start) {
      e.dirty.back().count += n;
    } else {
      e.dirty.push_back(range);
    }
  }
}

// Ends the frame: entries go to the spares with their content kept for comparison, the limits
// start over, and spares left unused too long are dropped. Needs no GL context, since buffers are
// only listed for deletion.
void clear_world_queue() {
  queue_state& q = state_of_queue();
  ++q.frame;
  std::vector<world_entry>& queue = world_queue();
  for (world_entry& e : queue) {
    // Ranges not reached this frame go, as later batches may have overwritten their vertices.
    e.ranges.resize(e.range_index);
    e.range_index = 0;
    e.vertex_count = 0;
    // Changes still listed here were never sent, so the buffer differs from the vertices and must
    // be sent whole next time.
    if (e.unkept || !e.dirty.empty()) {
      e.dirty.clear();
      e.buffer_valid = false;
    }
    e.unkept = false;
    e.last_used_frame = q.frame;
    q.spares.push_back(std::move(e));
  }
  queue.clear();
  q.batch_count = 0;
  q.uploaded_this_frame = false;
  log_dropped_batches();

  // Each distinct texture leaves a spare behind; the old ones go, their
  // buffers deleted once a GL context is current.
  const auto stale = [&](const world_entry& e) { return q.frame - e.last_used_frame >= kSpareEntryFrames; };
  // The names are gathered before remove_if, which moves other entries over the stale ones.
  for (const world_entry& e : q.spares) {
    if (!stale(e)) continue;
    ++counts().released_entries;
    if (e.buffer != 0) q.doomed_buffers.push_back(e.buffer);
  }
  q.spares.erase(std::remove_if(q.spares.begin(), q.spares.end(), stale), q.spares.end());
}

// Decides whether the entry draws from its buffer or from memory, and brings the buffer up to date
// at the least cost: nothing, the changed ranges, or everything. True only when data was sent,
// which is what the timing in upload_world_queue goes by.
bool world_entry::upload() {
  queue_state& q = state_of_queue();
  if (q.buffers_off || unkept || !can_stream()) {
    draw_from_memory(*this);
    return false;
  }
  use_buffer = true;
  if (vertex_count == 0) return false;

  std::uint64_t d = 0;
  // Of 100 vertices, 50 changed still counts as a small change and 51 as mostly rewritten.
  for (const world_range& r : dirty) d += r.count;
  // Only a pass with no changes restores this; a small change leaves it as it was. After one large
  // rewrite, further ones draw from memory until the content holds still once.
  if (d == 0) was_clean = true;
  const bool mostly_rewritten = 2 * d > vertex_count;
  if (mostly_rewritten) {
    // Rewritten twice in a row: copying from memory is cheaper than a
    // buffer that never stays.
    if (!was_clean) {
      draw_from_memory(*this);
      return false;
    }
    was_clean = false;
  }
  // The buffer already holds exactly what will be drawn.
  if (buffer_valid && dirty.empty() && buffer_capacity >= vertex_count) return false;

  if (buffer == 0) buffer = create_buffer();
  bind_array_buffer(buffer);
  // One failure turns buffers off for the whole queue, so the entries after this one draw from
  // memory in the same pass.
  const auto out_of_memory = [&] {
    bind_array_buffer(0);
    use_buffer = false;
    q.buffers_off = true;
    dirty.clear();
    buffer_valid = false;
    return false;
  };
  if (buffer_valid && mostly_rewritten && buffer_capacity >= vertex_count) {
    // A fresh store, so the driver need not wait for draws of the old one.
    if (!allocate_storage(buffer_capacity * kVertexBytes, nullptr)) return out_of_memory();
    // The new store is empty, so sending just the changed ranges would leave the rest undefined;
    // this leads to the full send below.
    buffer_valid = false;
  }
  if (buffer_capacity < vertex_count) {
    // Counted in vertices with a quarter to spare: 1000 reserve 1250, and growth up to that needs
    // no new store.
    buffer_capacity = vertex_count + vertex_count / 4;
    if (!allocate_storage(buffer_capacity * kVertexBytes, nullptr)) {
      buffer_capacity = 0;
      return out_of_memory();
    }
    send_range(0, vertex_count * kVertexBytes, vertices.data());
  } else if (buffer_valid) {
    // The rest of the buffer still matches the vertices, so only the changes go.
    for (const world_range& r : dirty) send_range(r.start * kVertexBytes, r.count * kVertexBytes, &vertices[r.start]);
  } else {
    send_range(0, vertex_count * kVertexBytes, vertices.data());
  }
  // With a buffer left bound, the pointers of entries drawn from memory would be read as offsets
  // into it.
  bind_array_buffer(0);
  buffer_valid = true;
  dirty.clear();
  ++counts().uploads;
  return true;
}

// Needs a current GL context. Deletions come before the early return so that they happen even when
// nothing new was submitted.
void upload_world_queue() {
  queue_state& q = state_of_queue();
  if (!q.doomed_buffers.empty()) {
    for (const std::uint32_t name : q.doomed_buffers) destroy_buffer(name);
    q.doomed_buffers.clear();
  }
  if (q.uploaded_this_frame) return;
  q.uploaded_this_frame = true;
  const double start = now_ms();
  bool sent = false;
  // The |= does not short-circuit, so every entry is uploaded even after one has sent data.
  for (world_entry& e : world_queue()) sent |= e.upload();
  // A pass that sends nothing neither adds to the run of slow uploads nor ends it.
  if (!sent) return;
  if (now_ms() - start > kSlowUploadMs) {
    // Equality keeps the log to one line; with buffers off nothing is sent any more and the count
    // stands still.
    if (++q.slow_uploads == kSlowUploadsInARow) {
      q.buffers_off = true;
      log_line(kSlowWorldUploadLine);
    }
  } else {
    q.slow_uploads = 0;
  }
}

// Draws the entries of one kind in queue order. The caller has set the kind's state, and
// context.bound_buffer must match what GL has bound, since binding is skipped when they agree.
void draw_world_kind(world_draw_context& context, std::uint8_t kind) {
  for (world_entry& e : *context.queue) {
    if (e.kind != kind || e.vertex_count == 0) continue;
    const std::uint32_t buffer = e.use_buffer ? e.buffer : 0;
    if (buffer != context.bound_buffer) {
      bind_array_buffer(buffer);
      context.bound_buffer = buffer;
    }
    // With a buffer bound, GL takes these pointers as byte offsets from null; otherwise they are
    // addresses in memory. Position starts at byte 0, texture coordinates at 12 and colour at 20.
    const auto* base = buffer != 0 ? static_cast<const unsigned char*>(nullptr)
                                   : reinterpret_cast<const unsigned char*>(e.vertices.data());
    const auto stride = static_cast<GLsizei>(kVertexBytes);
    if (e.texture != nullptr) {
      glEnable(GL_TEXTURE_2D);
      sf::Texture::bind(e.texture, sf::Texture::Normalized);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, stride, base + 12);
    } else {
      sf::Texture::bind(nullptr);
      glDisable(GL_TEXTURE_2D);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glVertexPointer(3, GL_FLOAT, stride, base);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + 20);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(e.vertex_count));
  }
}

namespace {

void blend_over() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Kinds 2, 3 and 7: decals lying on what is drawn, pulled toward the eye.
void decal_state() {
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // Alpha is left alone because the masked kinds use the target's alpha as their mask.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -16.0f);
}

// Kinds 0 and 1 do not touch the colour mask or the polygon offset, so they must be drawn before
// the decal kinds change them.
void set_kind_state(std::uint8_t kind) {
  switch (kind) {
    case 0:
      // At the far plane, so whatever 3D is drawn covers it.
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_ALWAYS);
      glDepthRange(1.0, 1.0);
      break;
    case 1:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_LESS);
      glDepthRange(0.0, 1.0);
      break;
    case 2:
    case 7:
      glDepthRange(0.0, 1.0);
      blend_over();
      decal_state();
      break;
    case 3:
      glDepthRange(0.0, 1.0);
      glEnable(GL_BLEND);
      // Multiplies what is there by the source: 0.8 under a 0.5 decal becomes 0.4.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      decal_state();
      break;
    case 4:
      glDepthRange(0.0, 1.0);
      glEnable(GL_BLEND);
      // Adds the source weighted by its alpha: 0.4 at alpha 0.5 raises 0.5 to 0.7.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
      glDisable(GL_POLYGON_OFFSET_FILL);
      break;
    default:
      break;
  }
}

// Kind 5 marks, in the target's alpha, where kind 6 may show, and opens the
// depth there; kind 6 then fills only the low-alpha places.
void draw_masked_kinds(world_draw_context& context) {
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -16.0f);
  // Only alpha is written, and only where kind 5 passes the depth test, so hidden parts keep the
  // alpha they had.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  draw_world_kind(context, 5);

  glDisable(GL_POLYGON_OFFSET_FILL);
  // Writes depth alone, at the far plane and without testing, so kind 6 can pass there even when
  // it lies behind what was drawn.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_ALWAYS);
  glDepthRange(1.0, 1.0);
  draw_world_kind(context, 5);

  glDepthRange(0.0, 1.0);
  glDepthFunc(GL_LESS);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  glEnable(GL_BLEND);
  // A target alpha of 0.25 takes 0.75 of kind 6 and keeps 0.25 of the picture; an alpha of 1 keeps
  // the picture whole, which protects places where kind 5 was hidden but the depth was opened.
  glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA);
  draw_world_kind(context, 6);

  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  // A constant colour with alpha 1 replaces the vertex colours, so this pass does not write the
  // mask's own alpha again. The array is switched back on for the kinds drawn next.
  glDisableClientState(GL_COLOR_ARRAY);
  glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
  draw_world_kind(context, 5);
  glEnableClientState(GL_COLOR_ARRAY);
}

struct saved_enables {
  GLboolean texture_2d, blend, vertex_array, colour_array, texcoord_array, normal_array;
  GLint depth_func;
  GLboolean depth_mask;
};

saved_enables save_state() {
  saved_enables s{};
  s.texture_2d = glIsEnabled(GL_TEXTURE_2D);
  s.blend = glIsEnabled(GL_BLEND);
  s.vertex_array = glIsEnabled(GL_VERTEX_ARRAY);
  s.colour_array = glIsEnabled(GL_COLOR_ARRAY);
  s.texcoord_array = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
  s.normal_array = glIsEnabled(GL_NORMAL_ARRAY);
  // Preset in case the query writes nothing; 0 is no valid depth function either, hence the check
  // after it.
  s.depth_func = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &s.depth_func);
  if (s.depth_func == 0) s.depth_func = GL_LESS;
  s.depth_mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depth_mask);
  return s;
}

void set_enabled(GLenum cap, GLboolean on) {
  if (on) {
    glEnable(cap);
  } else {
    glDisable(cap);
  }
}

void set_array(GLenum array, GLboolean on) {
  if (on) {
    glEnableClientState(array);
  } else {
    glDisableClientState(array);
  }
}

// Puts back what save_state read; the colour mask, depth range, polygon offset and colour are set
// to plain values instead.
void restore_state(const saved_enables& s, const world_draw_context& context) {
  if (context.bound_buffer != 0) bind_array_buffer(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthRange(0.0, 1.0);
  glDepthFunc(static_cast<GLenum>(s.depth_func));
  glDepthMask(s.depth_mask);
  // Drawing with a colour array leaves the current colour undefined.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  sf::Texture::bind(nullptr);
  set_enabled(GL_TEXTURE_2D, s.texture_2d);
  set_enabled(GL_BLEND, s.blend);
  set_array(GL_VERTEX_ARRAY, s.vertex_array);
  set_array(GL_COLOR_ARRAY, s.colour_array);
  set_array(GL_TEXTURE_COORD_ARRAY, s.texcoord_array);
  set_array(GL_NORMAL_ARRAY, s.normal_array);
}

}  // namespace

// Called twice a frame, first with true for kinds 0 to 3, then with false for the masked kinds, 7
// and 4. Only the second call clears the queue, so batches may still be added between the two.
void draw_world_queue(bool opaque_phase) {
  std::vector<world_entry>& queue = world_queue();
  if (queue.empty()) {
    upload_world_queue();  // releases buffers of dropped spares
    // Runs on an empty queue too, so that the frame count moves on and old spares age out.
    if (!opaque_phase) clear_world_queue();
    return;
  }
  upload_world_queue();
  const saved_enables saved = save_state();
  sf::Shader::bind(nullptr);
  if (gl_api().glActiveTexture != nullptr) gl_api().glActiveTexture(GL_TEXTURE0);
  if (gl_api().glClientActiveTexture != nullptr) gl_api().glClientActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDisableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);

  // Starts at 0 because each upload leaves no buffer bound.
  world_draw_context context{&queue, 0};
  if (opaque_phase) {
    for (const std::uint8_t kind : {0, 1, 2, 3}) {
      set_kind_state(kind);
      draw_world_kind(context, kind);
    }
  } else {
    const auto masked = std::find_if(queue.begin(), queue.end(), [](const world_entry& e) { return e.kind == 5; });
    // Kind 6 is drawn only in here, so without kind 5 it does not show at all.
    if (masked != queue.end() && masked->vertex_count > 0) draw_masked_kinds(context);
    for (const std::uint8_t kind : {7, 4}) {
      set_kind_state(kind);
      draw_world_kind(context, kind);
    }
  }
  restore_state(saved, context);
  if (!opaque_phase) clear_world_queue();
}

}  // namespace map3d
