// Arbitrary bytes as the fishing sheets' description: the reader never
// throws, and every sheet it calls valid gives frames and cells inside its
// grid at any age, clock time, scale and water line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "client/effects/character/fishing_sheet_layout.h"

namespace {

// Skips a member that is absent or mistyped, then works out validity itself on a copy. The checks
// below therefore run exactly on the values that fx_values_valid accepts.
void check_sheet(const fishing::fx_member& member, std::size_t size) {
  if (!member.present || !member.typed) return;
  fishing::fx_sheet s = member.values;
  s.valid = fishing::fx_values_valid(s);
  // The result is dropped; the call only puts arbitrary names through the check, even for sheets
  // that turn out invalid.
  fishing::fx_file_name_safe(member.file);
  if (!s.valid) return;
  // Rounds up so a partly filled last row counts: 10 frames in 4 columns give (10 + 3) / 4 = 3
  // rows. The sum is 64-bit because count may be close to the int limit.
  const std::int64_t rows = (std::int64_t{s.count} + s.cols - 1) / s.cols;
  const auto salt = static_cast<std::uint32_t>(size) * 37u;
  for (const std::uint32_t t : {0u, 1u, 166u, 167u, 0x7FFFFFFFu, 0xFFFFFFFFu, salt}) {
    const int aged = fishing::fx_frame_at_age(s, t);
    // By age, -1 is an accepted answer beside the real frames; the bobber lookup below must always
    // name a frame.
    if (aged < -1 || aged >= s.count) std::abort();
    const int bob = fishing::fx_bobber_frame(s, t, true);
    if (bob < 0 || bob >= s.count) std::abort();
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const int frame : {0, s.count - 1, static_cast<int>(salt % static_cast<std::uint32_t>(s.count))}) {
    for (const float scale : {1.0f, 0.0f, -1.0f, 1e-30f, 1e30f}) {
      for (const float water : {nan, inf, -inf, 0.0f, 1e9f, -1e9f}) {
        const fishing::fx_cell cell = fishing::fx_cell_for(s, frame, 10.0f, 20.0f, scale, water);
        if (!cell.drawn) continue;
        // The water line may shorten a cell's rows but never its width. Products are 64-bit so
        // large sheets cannot overflow the check itself.
        if (cell.left < 0 || cell.top < 0 || cell.rows <= 0 || cell.rows > s.h || cell.width != s.w ||
            std::int64_t{cell.left} + s.w > std::int64_t{s.w} * s.cols ||
            std::int64_t{cell.top} + cell.rows > std::int64_t{s.h} * rows) {
          std::abort();
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fishing::fx_file file = fishing::parse_fx_file(text);
  if (!file.object) return 0;
  for (const fishing::fx_member* m : {&file.boya, &file.onda, &file.salpica, &file.cana}) check_sheet(*m, size);
  return 0;
}
