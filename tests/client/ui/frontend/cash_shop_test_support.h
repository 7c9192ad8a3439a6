// Byte builders for the coin store's notifications and an opened store with
// its requests and sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/world/player/player_record.h"
#include "tests/client/ui/frontend/overlay_fixture.h"

namespace qm::test::store {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first and drops everything above 16 bits, so -2 becomes FE FF. The wide
// parameter lets callers pass plain int counts.
inline void put16(std::uint8_t* p, std::int32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
// Low byte first, like the other writers here; bits above the lowest 32 are dropped.
inline void put32(std::uint8_t* p, std::int64_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void put64(std::uint8_t* p, std::int64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
}
// Copies at most `width` bytes of the text; no terminator when it fills the field.
inline void put_text(std::uint8_t* p, std::size_t width, const std::string& text) {
  // The builders start from zeroed bytes, so a text shorter than its field is followed by zeros
  // and needs no terminator of its own.
  std::memcpy(p, text.data(), text.size() < width ? text.size() : width);
}
// The bytes are joined as unsigned values, so the top one is never shifted into a sign bit; the
// cast at the end brings back negative numbers.
inline std::int32_t get32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                   (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

// The defaults describe a valid, active item, so a test sets only the fields it is about.
struct Item {
  std::int32_t id = 1;
  std::int16_t icon = 5;
  std::string name = "Sword";
  std::int32_t price = 40;
  std::string tags;
  std::int32_t stock = -1;
  std::int16_t days = 0;
  std::int8_t category = 0;
  std::uint8_t active = 1;
  std::string description;
};

inline Bytes item_bytes(const Item& it) {
  // The record is 216 bytes: the last field, the description, starts at 120 and takes 96. A
  // changed width moves each later offset here and the item cuts in the catalogue tests.
  Bytes b(216, 0);
  put32(&b[0], it.id);
  put16(&b[4], it.icon);
  b[6] = 0xEE;  // ignored bytes
  b[7] = 0xEE;
  put_text(&b[8], 40, it.name);
  put32(&b[48], it.price);
  put_text(&b[52], 60, it.tags);
  put32(&b[112], it.stock);
  put16(&b[116], it.days);
  b[118] = static_cast<std::uint8_t>(it.category);
  b[119] = it.active;
  put_text(&b[120], 96, it.description);
  return b;
}

struct Offer {
  std::int16_t icon = 9;
  std::string tags;
  std::string title = "Offer";
  std::string description;
  std::int32_t full_price = 100;
  std::int32_t price = 80;
  std::int32_t item_id = 1;
};

inline Bytes offer_bytes(const Offer& o) {
  // The fields are packed without padding, so the numbers sit at odd offsets such as 1 and 263 and
  // are written byte by byte. The last one starts at 271 and ends the record at 275.
  Bytes b(275, 0);
  // Not zero, so a reader that takes the icon one byte too early gets a wrong number.
  b[0] = 0xEE;
  put16(&b[1], o.icon);
  put_text(&b[3], 60, o.tags);
  put_text(&b[63], 40, o.title);
  put_text(&b[103], 160, o.description);
  put32(&b[263], o.full_price);
  put32(&b[267], o.price);
  put32(&b[271], o.item_id);
  return b;
}

// Writes the 4-byte message type and the 2-byte sub code that every notification here starts with.
// The size must be at least 6, and the bytes after the sub code stay zero for the caller to fill.
inline Bytes header(std::uint16_t sub_code, std::size_t size) {
  Bytes b(size, 0);
  qm::shared::net::put_u32(b.data(), qm::shared::net::kMsgNotify);
  qm::shared::net::put_u16(b.data() + 4, sub_code);
  return b;
}

// A full-size catalogue (16 + 10 offer slots + 60 item slots) unless `size`
// cuts it; counts may claim more or fewer records than are filled in.
inline Bytes catalog(std::int32_t balance, const std::vector<Offer>& offers,
                     const std::vector<Item>& items, int item_count = -1000,
                     int offer_count = -1000, std::uint8_t transition = 2,
                     std::int16_t interval = 5000, std::size_t size = 2766 + 60 * 216) {
  // Items start at 16 + 10 x 275 = 2766 however many offers are given, because unused offer slots
  // still take up their space.
  Bytes b = header(2934, 2766 + 60 * 216);
  put32(&b[6], balance);
  // -1000 stands for "use the vector's size". A smaller marker such as -1 would not do, since
  // tests send negative counts on purpose.
  put16(&b[10], item_count == -1000 ? static_cast<int>(items.size()) : item_count);
  b[12] = static_cast<std::uint8_t>(offer_count == -1000 ? static_cast<int>(offers.size())
                                                         : offer_count);
  b[13] = transition;
  put16(&b[14], interval);
  // Only ten slots exist, so further offers are not written, while the count byte may still claim
  // them.
  for (std::size_t i = 0; i < offers.size() && i < 10; ++i) {
    const Bytes o = offer_bytes(offers[i]);
    std::copy(o.begin(), o.end(), b.begin() + 16 + static_cast<long>(i) * 275);
  }
  for (std::size_t i = 0; i < items.size() && i < 60; ++i) {
    const Bytes it = item_bytes(items[i]);
    std::copy(it.begin(), it.end(), b.begin() + 2766 + static_cast<long>(i) * 216);
  }
  // The cut comes last, so every write above falls inside the full-size buffer whatever length is
  // asked for.
  b.resize(size);
  return b;
}

inline Bytes purchase_result(std::int32_t item_id, std::uint8_t result, std::int32_t balance,
                             const std::string& reason = {}, bool terminated = true) {
  // The fixed part ends at 15: the balance starts at 11 and takes four bytes. The reason is
  // appended after it, so the message length varies with the text.
  Bytes b = header(2935, 15);
  put32(&b[6], item_id);
  b[10] = result;
  put32(&b[11], balance);
  for (const char c : reason) b.push_back(static_cast<std::uint8_t>(c));
  if (terminated) b.push_back(0);
  return b;
}

inline Bytes balance_message(std::int32_t balance) {
  Bytes b = header(2936, 10);
  put32(&b[6], balance);
  return b;
}

struct Record {
  std::int64_t time = 1700000000;
  std::int32_t paid = 40;
  std::int16_t icon = 5;
  std::uint16_t quantity = 1;
  std::string name = "Sword";
};

// The records are appended one by one, so the length follows the records given and not the claimed
// count, which lets a test claim more than it sends.
inline Bytes history_message(const std::vector<Record>& records, int count = -1000) {
  Bytes b = header(3226, 8);
  put16(&b[6], count == -1000 ? static_cast<int>(records.size()) : count);
  for (const Record& r : records) {
    Bytes e(60, 0);
    put64(&e[0], r.time);
    // These four bytes lie between the time and the price and are not zero, so a reader that takes
    // the price from here gets a wrong number.
    put32(&e[8], 0x7777);
    put32(&e[12], r.paid);
    put16(&e[16], r.icon);
    put16(&e[18], r.quantity);
    put_text(&e[20], 40, r.name);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

// One recorded request, decoded by StoreFixture::requests() from the command at byte 4 and two
// numbers at bytes 11 and 15.
struct Request {
  std::uint16_t command;
  std::int32_t value1;
  std::int32_t value2;
};

// A game with a player at tile (31, 47), the store's requests recorded, and
// helpers that open the store and feed it input.
class StoreFixture : public OverlayFixture {
 public:
  StoreFixture() {
    player.tile_x = 31;
    player.tile_y = 47;
    game.player = &player;
    // The sink captures this fixture, so it must not outlive it; the destructor replaces it with
    // an empty one.
    qm::client::frontend::set_store_request_sink(
        [this](const std::uint8_t* bytes, std::size_t length) {
          // Keeps a copy of the bytes, so the record does not depend on the sender's buffer after
          // the call.
          raw.emplace_back(bytes, bytes + length);
        });
    qm::client::frontend::set_store_page_opener([this](const std::string& url) {
      opened_urls.push_back(url);
      // Looked up on every call, so a test can change the opener's answer partway through.
      return opener_result;
    });
    // The audio manager is one shared instance, so sounds asked for by an earlier test would
    // otherwise show up in sounds().
    AudioManager::instance().clear_sound_requests();
  }
  ~StoreFixture() {
    qm::client::frontend::set_store_request_sink({});
    qm::client::frontend::set_store_page_opener({});
    // The game belongs to the base class and is destroyed after the player, which is a member
    // here, so its pointer is dropped first.
    game.player = nullptr;
  }

  Overlay_CashShop* open() {
    qm::client::frontend::open_cash_shop(&game);
    return store();
  }
  // Gives null when no overlay is up or when the one shown is not the coin store, so tests assert
  // on it before use where another overlay may be up.
  Overlay_CashShop* store() { return dynamic_cast<Overlay_CashShop*>(overlay()); }

  std::vector<Request> requests() const {
    std::vector<Request> out;
    for (const Bytes& b : raw) {
      // The bytes are indexed without a length check, so every recorded request must be at least
      // 19 bytes long.
      out.push_back(Request{static_cast<std::uint16_t>(b[4] | (b[5] << 8)), get32(&b[11]),
                            get32(&b[15])});
    }
    return out;
  }
  std::vector<int> sounds() const {
    std::vector<int> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) {
      out.push_back(r.sound_id);
    }
    return out;
  }
  bool dispatch(const Bytes& b) {
    return game.notify_dispatch(qm::shared::net::kMsgNotify, b.data(), b.size());
  }

  // One frame of input: the mouse at (x, y) with the given presses and wheel.
  void frame(int x, int y, bool left = false, bool right = false, int wheel = 0) {
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    // Starts the new input frame before anything is fed, so the position, presses and wheel below
    // belong to the frame the overlay is about to see.
    input->begin_frame();
    input->feed_mouse_position(x, y);
    if (left) input->feed_mouse_down(0);
    if (right) input->feed_mouse_down(1);
    if (wheel != 0) input->feed_wheel(wheel);
    // The overlay is looked up at this moment, so a frame with none showing only feeds the input.
    if (IGameScreen* shown = overlay()) shown->on_update();
    // Buttons are released only after the update, so the overlay sees them pressed in this frame
    // and the next call starts with them up.
    if (left) input->feed_mouse_up(0);
    if (right) input->feed_mouse_up(1);
  }

  CPlayer player;
  // The requests as sent, oldest first, for tests that need bytes which requests() does not
  // decode.
  std::vector<Bytes> raw;
  std::vector<std::string> opened_urls;
  bool opener_result = true;
};

}  // namespace qm::test::store
