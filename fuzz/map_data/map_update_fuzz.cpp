// Arbitrary sequences of object updates, view shifts, sweeps, corpses and
// ground things against one map: ids of 30000 and above, positions far off
// the window, unknown types, actions and directions must never reach memory
// outside the grids and tables.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/world/map/map_data.h"
#include "fuzz/map_data/map_links_stub.h"

namespace {

// Cursor over one input. A read past the end gives zero instead of failing, so an operation cut
// off by the end of the input still runs, with zeros for its remaining arguments.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  // A block of `n` bytes from the input, zero-padded.
  void block(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = u8();
  }
  // The length byte modulo 24 gives 0 to 23 characters of any value, NUL included.
  std::string text() {
    const std::size_t n = u8() % 24;
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(u8()));
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The only clock the map is given. It moves by the input's own bytes, so timing repeats when an
// input is replayed.
std::int64_t g_now = 1;

CMapData& map() {
  static std::unique_ptr<CMapData> m = [] {
    // Both sources are set before the map is built, so its constructor already runs on them. The
    // random value depends on the clock alone: at 1000 it is 7919000 % 32768 = 21912, and it stays
    // so until the clock moves.
    qm::shared::set_time_ms_source([] { return g_now; });
    qm::shared::set_rand_source([] { return static_cast<int>((g_now * 7919) % 32768); });
    return std::make_unique<CMapData>(nullptr);
  }();
  return *m;
}

// Mostly a tile in or next to the window, sometimes anything.
int coordinate(Reader& in, int pivot) {
  const std::uint8_t mode = in.u8();
  // The signed byte halved spans -64 to 63, so with the pivot at 300 this gives 276 to 403.
  if (mode < 200) return pivot + static_cast<std::int8_t>(in.u8()) / 2 + 40;
  if (mode < 230) return -1;
  return in.i16();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CMapData& m = map();
  Reader in(data, size);
  // The map outlives each input while the clock restarts here, so a stamp kept from an earlier
  // input could lie ahead of the present. The stamps and gate counters are therefore cleared by
  // hand.
  g_now = 1000;
  m.reset_for_map_enter();
  m.set_pivot(300, 300);
  m.evict_stamp_ms.fill(0);
  m.request_stamp_ms.fill(0);
  m.last_seen_ms.fill(0);
  m.death_ms.fill(0);
  m.gate_window_start_ms = 0;
  m.gate_lines = 0;
  m.gate_suppressed = 0;
  m.frame_ms = 1000;
  qm::fuzz::fake_links() = qm::fuzz::FakeLinks{};

  // These buffers last for the whole input: an operation that does not refill one passes on the
  // bytes an earlier one left.
  std::array<std::uint8_t, kMapDrawingBytes> drawing{};
  std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
  std::array<std::uint8_t, kMapGroundItemBytes> record{};
  for (int ops = 0; ops < 256 && !in.done(); ++ops) {
    // Taken anew for each operation, since a shift or a re-entry can move the window that
    // coordinates are measured from.
    const int px = m.pivot_x;
    const int py = m.pivot_y;
    switch (in.u8() % 10) {
      case 0:
      case 1: {
        const std::uint16_t id = in.u16();
        const int x = coordinate(in, px);
        const int y = coordinate(in, py);
        const std::uint16_t type = in.u16();
        const std::uint8_t direction = in.u8();
        const std::int16_t action = in.i16();
        const std::uint8_t flags = in.u8();
        // Refilling and passing are separate choices. Flags of 5 read a new drawing but pass null;
        // a later update with flags of 0 then passes those stored bytes.
        if (flags & 1) in.block(drawing.data(), drawing.size());
        if (flags & 2) in.block(appearance.data(), appearance.size());
        const std::string name = in.text();
        m.update_object(id, x, y, type, direction, (flags & 4) ? nullptr : drawing.data(),
                        (flags & 8) ? nullptr : appearance.data(), name, action, in.i16(), in.i16(),
                        in.i16(), (flags & 16) ? 1 : 0, in.u8(), in.i16(), in.i16(), (flags & 32) != 0);
        break;
      }
      case 2:
        m.shift_view(in.u8());
        break;
      case 3:
        // The cast may wrap: 32767 + 103 = 32870 becomes -32666, one more far-off position to try.
        m.sweep_ghosts(static_cast<std::int16_t>(coordinate(in, px)),
                       static_cast<std::int16_t>(coordinate(in, py)));
        break;
      case 4: {
        const std::uint16_t id = in.u16();
        const auto x = static_cast<std::int16_t>(coordinate(in, px));
        const auto y = static_cast<std::int16_t>(coordinate(in, py));
        m.add_corpse(id, x, y, in.u16(), in.u8(), drawing.data(), appearance.data(), in.text(),
                     in.i16());
        break;
      }
      case 5: {
        const auto x = static_cast<std::int16_t>(coordinate(in, px));
        const auto y = static_cast<std::int16_t>(coordinate(in, py));
        in.block(record.data(), 8);
        m.set_ground_item(x, y, in.i16(), record.data(), in.u8() % 3, in.u16());
        break;
      }
      case 6: {
        const auto x = static_cast<std::int16_t>(coordinate(in, px));
        const auto y = static_cast<std::int16_t>(coordinate(in, py));
        m.set_ground_object(x, y, in.u16(), in.i16(), in.u8());
        break;
      }
      case 7:
        // A quarter of the byte values re-enter the map, and half of those then put the pivot
        // anywhere in the 16-bit range.
        if (in.u8() % 4 == 0) {
          m.reset_for_map_enter();
          if (in.u8() % 2 == 0) m.set_pivot(in.i16(), in.i16());
        }
        break;
      case 8: {
        auto& fake = qm::fuzz::fake_links();
        fake.has_player = in.u8() % 4 != 0;
        fake.player_id = in.u16();
        fake.player_x = static_cast<std::int16_t>(coordinate(in, px));
        fake.player_y = static_cast<std::int16_t>(coordinate(in, py));
        fake.applying_reject = in.u8() % 2 == 0;
        // Only the first 32 of the 68 bytes come from the input.
        in.block(fake.player_drawing.data(), 32);
        break;
      }
      default:
        // Time only moves forward within an input, by up to 65535 ms a step, and the frame time is
        // kept equal to the clock.
        g_now += in.u16();
        m.frame_ms = static_cast<std::uint32_t>(g_now);
        break;
    }
  }
  return 0;
}
