// The world queue's logic without a GL: merging, the batch limit, what is
// copied and what uploaded from frame to frame, the fallbacks to drawing
// from memory and the release of spare entries, watched through the upload
// seam with a clock of the test's own.
#include "client/map3d/render/world_queue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"

namespace {

using map3d::world_batch;
using map3d::world_entry;
using map3d::world_queue;
using map3d::world_vertex;

struct fake_gl {
  bool stream = true;
  bool out_of_memory = false;
  double clock_ms = 1000.0;
  double ms_per_send = 0.0;
  std::uint32_t next_name = 1;
  int created = 0;
  int allocations = 0;
  int sends = 0;
  std::uint64_t sent_bytes = 0;
  std::vector<std::uint32_t> destroyed;
  // What the one buffer of a test holds; unsent bytes read 0xAB.
  std::vector<unsigned char> store;
  bool sent_past_the_store = false;
};

class Map3dWorldQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    map3d::world_upload_gl seam;
    seam.can_stream = [this] { return gl.stream; };
    seam.create = [this] {
      ++gl.created;
      return gl.next_name++;
    };
    seam.bind = [](std::uint32_t) {};
    seam.allocate = [this](std::uint64_t bytes, const void* data) {
      ++gl.allocations;
      if (gl.out_of_memory) return false;
      gl.store.assign(bytes, 0xAB);
      if (data != nullptr) std::memcpy(gl.store.data(), data, bytes);
      return true;
    };
    seam.send = [this](std::uint64_t offset, std::uint64_t bytes, const void* data) {
      ++gl.sends;
      gl.sent_bytes += bytes;
      gl.clock_ms += gl.ms_per_send;
      if (offset + bytes > gl.store.size()) {
        gl.sent_past_the_store = true;
      } else {
        std::memcpy(gl.store.data() + offset, data, bytes);
      }
    };
    seam.destroy = [this](std::uint32_t name) { gl.destroyed.push_back(name); };
    seam.now_ms = [this] { return gl.clock_ms; };
    map3d::set_world_upload_for_tests(seam);
  }

  // What a drawn frame does to the queue, less the GL drawing.
  void end_frame() {
    map3d::upload_world_queue();
    map3d::clear_world_queue();
    gl.clock_ms += 16.0;
  }

  static void submit(std::uint8_t kind, const sf::Texture* texture, std::uint64_t id, std::size_t vertices,
                     float x = 0.0f) {
    world_batch batch;
    batch.kind = kind;
    batch.texture = texture;
    batch.content_id = id;
    batch.vertices.resize(vertices);
    for (world_vertex& v : batch.vertices) v.x = x;
    map3d::submit_batch(batch);
  }

  static const map3d::world_queue_counts& counts() { return map3d::world_queue_counters(); }

  qm::test::FreshStatics fresh_;
  fake_gl gl;
  // Textures are only compared, never used, by the queue's logic.
  char texture_a_ = 0;
  char texture_b_ = 0;
  const sf::Texture* a_ = reinterpret_cast<const sf::Texture*>(&texture_a_);
  const sf::Texture* b_ = reinterpret_cast<const sf::Texture*>(&texture_b_);
};

TEST_F(Map3dWorldQueue, VerticesKeepTheLayoutTheGlReads) {
  static_assert(sizeof(world_vertex) == 24);
  EXPECT_EQ(offsetof(world_vertex, u), 12u);
  EXPECT_EQ(offsetof(world_vertex, r), 20u);
  const world_vertex v;
  EXPECT_EQ(v.r + v.g + v.b + v.a, 4 * 255);
  const std::uint64_t first = map3d::next_content_id();
  EXPECT_NE(first, 0u);
  EXPECT_LT(first, map3d::next_content_id());
}

TEST_F(Map3dWorldQueue, BatchesPastTheLimitAreDroppedAndTheEarlierOnesKept) {
  qm::test::LogCapture log;
  for (int frame = 0; frame < 4; ++frame) {
    if (frame == 3) gl.clock_ms += 61000.0;  // a minute after the first line
    for (int i = 0; i < 300; ++i) submit(7, a_, 0, 3, static_cast<float>(i));
    ASSERT_EQ(world_queue().size(), 1u);
    const world_entry& e = world_queue()[0];
    EXPECT_EQ(e.vertex_count, 3u * map3d::kWorldBatchLimit) << "frame " << frame;
    EXPECT_EQ(e.vertices[0].x, 0.0f) << "the first batch of the frame stays";
    EXPECT_EQ(e.vertices[3 * 255].x, 255.0f);
    end_frame();
    EXPECT_TRUE(world_queue().empty());
  }
  EXPECT_EQ(counts().dropped_batches, 4u * 44u);
  // One line a minute at most, each with what was dropped since the last.
  EXPECT_EQ(log.count("[Map3D] cola del mundo llena"), 2u);
  EXPECT_EQ(log.count(map3d::dropped_batches_line(44)), 1u);
  EXPECT_EQ(log.count(map3d::dropped_batches_line(3 * 44)), 1u) << log.text();
}

TEST_F(Map3dWorldQueue, BatchesMergeWithTheNearestEntryOfTheirKindAndAdditiveOnesWithAny) {
  struct merge_case {
    std::uint8_t kind;
    std::vector<const sf::Texture*> expected_textures;
    std::vector<std::uint64_t> expected_counts;
  };
  // Batches with textures A, B, A, three vertices each.
  const merge_case cases[] = {
      {7, {a_, b_, a_}, {3, 3, 3}},
      {2, {a_, b_, a_}, {3, 3, 3}},
      {4, {a_, b_}, {6, 3}},
  };
  for (const merge_case& c : cases) {
    for (const sf::Texture* t : {a_, b_, a_}) submit(c.kind, t, 0, 3);
    ASSERT_EQ(world_queue().size(), c.expected_textures.size()) << int(c.kind);
    for (std::size_t i = 0; i < world_queue().size(); ++i) {
      EXPECT_EQ(world_queue()[i].kind, c.kind);
      EXPECT_EQ(world_queue()[i].texture, c.expected_textures[i]) << int(c.kind) << " entry " << i;
      EXPECT_EQ(world_queue()[i].vertex_count, c.expected_counts[i]) << int(c.kind) << " entry " << i;
    }
    end_frame();
  }
  // Entries of other kinds between do not end the walk.
  submit(7, a_, 0, 3);
  submit(1, b_, 0, 3);
  submit(7, a_, 0, 3);
  ASSERT_EQ(world_queue().size(), 2u);
  EXPECT_EQ(world_queue()[0].vertex_count, 6u);
}

TEST_F(Map3dWorldQueue, AnUnkeptBatchDrawsItsEntryFromMemoryThatFrame) {
  for (int frame = 0; frame < 3; ++frame) {
    submit(7, a_, 5, 6);
    if (frame == 2) submit(7, a_, 0, 6);
    map3d::upload_world_queue();
    ASSERT_EQ(world_queue().size(), 1u);
    const world_entry& e = world_queue()[0];
    if (frame == 1) {
      EXPECT_TRUE(e.use_buffer);
      EXPECT_TRUE(e.buffer_valid);
    }
    if (frame == 2) {
      EXPECT_FALSE(e.use_buffer) << "content id 0 changes every frame";
      EXPECT_FALSE(e.buffer_valid);
    }
    map3d::clear_world_queue();
  }
}

TEST_F(Map3dWorldQueue, TheSameIdAtTheSamePlaceIsNeitherCopiedNorUploadedAgain) {
  // Frame 1 copies and, as new content, draws from memory; frame 2 finds it
  // unchanged and fills the buffer; from then on nothing moves.
  for (int frame = 0; frame < 6; ++frame) {
    submit(7, a_, 11, 6);
    submit(7, a_, 12, 6);
    map3d::upload_world_queue();
    const world_entry& e = world_queue()[0];
    EXPECT_EQ(e.use_buffer, frame > 0) << "frame " << frame;
    map3d::clear_world_queue();
    EXPECT_EQ(counts().copied_batches, 2u) << "frame " << frame;
    EXPECT_EQ(counts().uploads, frame > 0 ? 1u : 0u) << "frame " << frame;
  }
  EXPECT_EQ(gl.created, 1);
  EXPECT_EQ(gl.sent_bytes, 12u * 24u);

  // A changed second batch is copied and only its range is sent.
  const std::uint64_t sent = gl.sent_bytes;
  submit(7, a_, 11, 6);
  submit(7, a_, 13, 6);
  map3d::upload_world_queue();
  EXPECT_EQ(counts().copied_batches, 3u);
  EXPECT_EQ(gl.sent_bytes - sent, 6u * 24u);
  EXPECT_TRUE(world_queue()[0].use_buffer);
  map3d::clear_world_queue();

  // The same id at another place is new there.
  submit(7, a_, 13, 6);
  EXPECT_EQ(counts().copied_batches, 4u);
}

// Frame by frame, what a still batch costs beside a moving one: the still
// one is copied in its first frame and sent in its second, then never
// again; a batch whose content changes once is copied and sent once.
TEST_F(Map3dWorldQueue, AnUnchangedBatchIsNeverRewrittenAndAChangedOneOnce) {
  struct batch_plan {
    std::uint8_t kind;
    std::uint64_t id;          // 0: new vertices every frame
    int changes_at;            // the frame its id is replaced, -1 never
  };
  struct still_case {
    const char* name;
    std::vector<batch_plan> batches;
    std::vector<std::uint64_t> copies;         // batches copied, frame by frame
    std::vector<std::uint64_t> sent_vertices;  // vertices sent, frame by frame
  };
  constexpr std::size_t kVertices = 6;
  const still_case cases[] = {
      {"still and moving kinds apart", {{1, 40, -1}, {7, 0, -1}}, {2, 1, 1, 1, 1, 1}, {0, 6, 0, 0, 0, 0}},
      // The moving batch keeps the entry in memory; the still one lies
      // there already.
      {"still and moving in one entry", {{7, 41, -1}, {7, 0, -1}}, {2, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
      {"the second of two still batches changes once", {{7, 42, -1}, {7, 43, 3}}, {2, 0, 0, 1, 0, 0},
       {0, 12, 0, 6, 0, 0}},
  };
  for (const still_case& c : cases) {
    qm::shared::reset_process_statics();
    gl = fake_gl{};
    SetUp();
    for (std::size_t frame = 0; frame < c.copies.size(); ++frame) {
      const std::uint64_t copied = counts().copied_batches;
      const std::uint64_t sent = gl.sent_bytes;
      for (const batch_plan& b : c.batches) {
        const bool changed = b.changes_at >= 0 && frame >= static_cast<std::size_t>(b.changes_at);
        submit(b.kind, a_, b.id == 0 ? 0 : b.id + (changed ? 1000 : 0), kVertices, static_cast<float>(frame));
      }
      end_frame();
      EXPECT_EQ(counts().copied_batches - copied, c.copies[frame]) << c.name << ", frame " << frame;
      EXPECT_EQ((gl.sent_bytes - sent) / sizeof(world_vertex), c.sent_vertices[frame]) << c.name << ", frame "
                                                                                       << frame;
    }
  }
}

TEST_F(Map3dWorldQueue, AnEntryRewrittenEveryFrameDrawsFromMemoryFromItsSecondSuchFrame) {
  std::uint64_t id = 100;
  submit(7, a_, id, 30);
  end_frame();
  submit(7, a_, id, 30);
  map3d::upload_world_queue();
  ASSERT_TRUE(world_queue()[0].use_buffer);
  map3d::clear_world_queue();
  const int allocations = gl.allocations;
  for (int frame = 0; frame < 5; ++frame) {
    const int sends = gl.sends;
    submit(7, a_, ++id, 20);
    submit(7, a_, 99, 10);
    map3d::upload_world_queue();
    const world_entry& e = world_queue()[0];
    if (frame == 0) {
      EXPECT_TRUE(e.use_buffer) << "the first rewrite still goes to a fresh buffer store";
      EXPECT_EQ(gl.allocations, allocations + 1);
      EXPECT_GT(gl.sends, sends);
    } else {
      EXPECT_FALSE(e.use_buffer) << "rewrite " << frame + 1;
      EXPECT_EQ(gl.sends, sends) << "rewrite " << frame + 1;
    }
    map3d::clear_world_queue();
  }
}

// Frame by frame through changes of one entry's batches: whenever the entry
// draws from its buffer, the buffer holds exactly the vertices in memory;
// neighbouring changed batches go in one send, and a frame with a batch
// without an id leaves the buffer to be filled whole again.
TEST_F(Map3dWorldQueue, TheBufferHoldsWhatIsDrawnAndNeighbouringChangesGoInOneSend) {
  struct planned_batch {
    std::uint64_t id;
    float x;  // marks the content
  };
  struct frame_plan {
    const char* name;
    std::vector<planned_batch> batches;
    bool from_buffer;
    int sends;
    std::uint64_t sent_vertices;
  };
  constexpr std::size_t kVertices = 6;
  const frame_plan frames[] = {
      {"new", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, 0, 0},
      {"unchanged", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, true, 1, 24},
      {"two neighbours changed", {{1, 1}, {12, 12}, {13, 13}, {4, 4}}, true, 1, 12},
      {"two apart changed", {{21, 21}, {12, 12}, {23, 23}, {4, 4}}, true, 2, 12},
      {"one without an id", {{21, 21}, {0, 50}, {23, 23}, {4, 4}}, false, 0, 0},
      {"after it", {{21, 21}, {12, 12}, {23, 23}, {4, 4}}, true, 1, 24},
      {"still again", {{21, 21}, {12, 12}, {23, 23}, {4, 4}}, true, 0, 0},
  };
  for (const frame_plan& f : frames) {
    const int sends = gl.sends;
    const std::uint64_t sent = gl.sent_bytes;
    for (const planned_batch& b : f.batches) submit(7, a_, b.id, kVertices, b.x);
    map3d::upload_world_queue();
    ASSERT_EQ(world_queue().size(), 1u) << f.name;
    const world_entry& e = world_queue()[0];
    EXPECT_EQ(e.use_buffer, f.from_buffer) << f.name;
    EXPECT_EQ(gl.sends - sends, f.sends) << f.name;
    EXPECT_EQ((gl.sent_bytes - sent) / sizeof(world_vertex), f.sent_vertices) << f.name;
    EXPECT_FALSE(gl.sent_past_the_store) << f.name;
    for (std::size_t i = 0; i < f.batches.size(); ++i) {
      EXPECT_EQ(e.vertices[i * kVertices].x, f.batches[i].x) << f.name << ", batch " << i;
    }
    if (e.use_buffer) {
      const std::uint64_t bytes = e.vertex_count * sizeof(world_vertex);
      ASSERT_GE(gl.store.size(), bytes) << f.name;
      EXPECT_EQ(std::memcmp(gl.store.data(), e.vertices.data(), bytes), 0) << f.name;
    }
    map3d::clear_world_queue();
    gl.clock_ms += 16.0;
  }
}

TEST_F(Map3dWorldQueue, TenSlowUploadsInARowSwitchBuffersOffWithOneLine) {
  qm::test::LogCapture log;
  gl.ms_per_send = 3.0;
  std::uint64_t id = 1;
  // A still part and a changing third: each frame sends the changed range.
  auto frame = [&] {
    submit(7, a_, 500, 12);
    submit(7, a_, ++id, 6);
    end_frame();
  };
  frame();  // new content draws from memory: nothing sent, nothing timed
  for (int i = 0; i < 9; ++i) frame();
  gl.ms_per_send = 0.5;
  frame();  // a quick one resets the run
  gl.ms_per_send = 3.0;
  for (int i = 0; i < 9; ++i) frame();
  EXPECT_FALSE(map3d::world_buffers_off());
  EXPECT_EQ(log.count(map3d::kSlowWorldUploadLine), 0u);
  frame();
  EXPECT_TRUE(map3d::world_buffers_off());
  const int sends = gl.sends;
  for (int i = 0; i < 12; ++i) frame();
  EXPECT_EQ(gl.sends, sends) << "drawn from memory for good";
  submit(7, a_, 500, 12);
  map3d::upload_world_queue();
  EXPECT_FALSE(world_queue()[0].use_buffer);
  EXPECT_EQ(log.count(map3d::kSlowWorldUploadLine), 1u);
}

TEST_F(Map3dWorldQueue, OutOfMemoryOrNoPartialUpdatesDrawFromMemorySilently) {
  struct fallback_case {
    const char* name;
    bool stream;
    bool out_of_memory;
    bool buffers_off_after;
  };
  const fallback_case cases[] = {
      {"out of memory", true, true, true},
      {"no partial updates", false, false, false},
  };
  for (const fallback_case& c : cases) {
    qm::shared::reset_process_statics();
    gl = fake_gl{};
    SetUp();
    qm::test::LogCapture log;
    gl.stream = c.stream;
    gl.out_of_memory = c.out_of_memory;
    for (int frame = 0; frame < 5; ++frame) {
      submit(1, nullptr, 7, 6);
      map3d::upload_world_queue();
      EXPECT_FALSE(world_queue()[0].use_buffer) << c.name << ", frame " << frame;
      map3d::clear_world_queue();
    }
    EXPECT_EQ(map3d::world_buffers_off(), c.buffers_off_after) << c.name;
    EXPECT_EQ(gl.sends, 0) << c.name;
    EXPECT_EQ(gl.allocations, c.out_of_memory ? 1 : 0) << c.name;
    EXPECT_EQ(log.count("[Map3D]"), 0u) << c.name;
  }
}

TEST_F(Map3dWorldQueue, SpareEntriesUnusedFor600FramesAreReleasedWithTheirBuffers) {
  // A's entry gets a buffer, then is never submitted again; B's every frame.
  for (int frame = 0; frame < 2; ++frame) {
    submit(7, a_, 1, 6);
    submit(7, b_, 2, 6);
    end_frame();
  }
  ASSERT_EQ(gl.created, 2);
  const std::uint32_t a_buffer = 1;
  for (std::uint64_t frame = 1; frame < map3d::kSpareEntryFrames; ++frame) {
    submit(7, b_, 2, 6);
    end_frame();
  }
  ASSERT_EQ(map3d::spare_entries().size(), 2u) << "599 frames unused is not yet enough";
  EXPECT_TRUE(gl.destroyed.empty());
  submit(7, b_, 2, 6);
  end_frame();
  ASSERT_EQ(map3d::spare_entries().size(), 1u);
  EXPECT_EQ(map3d::spare_entries()[0].texture, b_);
  EXPECT_EQ(counts().released_entries, 1u);
  // The name waits for the next frame's upload, when a GL context is current.
  EXPECT_TRUE(gl.destroyed.empty());
  map3d::upload_world_queue();
  EXPECT_EQ(gl.destroyed, std::vector<std::uint32_t>{a_buffer});

  // Textures that come and go keep the spare list bounded.
  std::vector<char> textures(2000);
  for (std::size_t i = 0; i < textures.size(); ++i) {
    submit(7, reinterpret_cast<const sf::Texture*>(&textures[i]), 0, 3);
    end_frame();
  }
  EXPECT_LE(map3d::spare_entries().size(), map3d::kSpareEntryFrames + 1);
}

// The program's own driver: a frame in which no 3D view is drawn still ends
// the queue's frame, so nothing handed in meanwhile is kept or drawn late.
TEST(Map3dWorldQueueDriver, AFrameWithoutA3dViewEmptiesTheQueue) {
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  world_batch batch;
  batch.kind = 7;
  batch.vertices.resize(6);
  batch.content_id = 3;
  map3d::submit_batch(batch);
  ASSERT_FALSE(map3d::world_queue().empty());
  game.draw_map3d();
  EXPECT_TRUE(map3d::world_queue().empty());
  EXPECT_EQ(map3d::spare_entries().size(), 1u);
}

}  // namespace
