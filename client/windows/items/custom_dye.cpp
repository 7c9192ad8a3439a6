// The custom dye table and its application to draw records.
#include "client/windows/items/custom_dye.h"

#include <string>

#include "client/assets/sprite_draw_params.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "common/message_reader.h"

namespace {

void log_error(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(1, qm::logger::error, line);
}

}  // namespace

// Built on first use, so the reset registered below and other early callers find it ready. A reset
// fills the same array, which keeps references to it valid.
std::array<CustomDyeEntry, 256>& custom_dye_table() {
  static std::array<CustomDyeEntry, 256> table{};
  return table;
}

namespace {

// The server sends the table after each login; a fresh start has none.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { custom_dye_table().fill(CustomDyeEntry{}); });

}  // namespace

void apply_custom_dye(qm::shared::sprite::SpriteDrawParams& params, int entry) {
  if (entry < 0 || entry >= static_cast<int>(custom_dye_table().size())) return;
  const CustomDyeEntry& dye = custom_dye_table()[static_cast<std::size_t>(entry)];
  // An empty entry is copied like any other, so it overwrites detail values the record already
  // held.
  params.detail_mode = dye.mode;
  params.detail_r = dye.r;
  params.detail_g = dye.g;
  params.detail_b = dye.b;
  params.detail_hue = dye.hue;
}

bool load_custom_dye_table(const std::uint8_t* message, std::size_t length) {
  // A null message is read as length 0 and so ends in the header check.
  const qm::common::MessageReader reader(message, message != nullptr ? length : 0);
  if (reader.length() < kCustomDyeHeaderSize) {
    log_error("[custom_dye] tabla de tintes de " + std::to_string(reader.length()) +
              " bytes ignorada");
    return false;
  }
  const std::size_t count = reader.u16(6);
  std::array<CustomDyeEntry, 256>& table = custom_dye_table();
  // The length is at least 8 here, so the subtraction cannot wrap. Three records need 8 + 3 * 7 =
  // 29 bytes; bytes beyond the counted records are ignored.
  if (count > table.size() ||
      count * kCustomDyeRecordSize > reader.length() - kCustomDyeHeaderSize) {
    log_error("[custom_dye] la tabla de tintes anuncia " + std::to_string(count) +
              " entradas y trae " + std::to_string(reader.length()) + " bytes; ignorada");
    return false;
  }
  // Must stay below both checks, since the old contents are gone from here on.
  table.fill(CustomDyeEntry{});
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kCustomDyeHeaderSize + i * kCustomDyeRecordSize;
    const std::uint8_t mode = reader.u8(at + 1);
    if (mode > kCustomDyeLastMode) {
      log_error("[custom_dye] modo " + std::to_string(mode) + " desconocido en la entrada " +
                std::to_string(reader.u8(at)));
      continue;
    }
    // The index is one byte, so it cannot leave the 256 entries. When two records name the same
    // entry, the later one wins.
    table[reader.u8(at)] = CustomDyeEntry{mode, reader.u8(at + 2), reader.u8(at + 3),
                                          reader.u8(at + 4), reader.u16(at + 5)};
  }
  return true;
}
