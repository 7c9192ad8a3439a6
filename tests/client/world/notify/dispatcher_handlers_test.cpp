// The handlers the dispatcher keeps for itself, fed through the dispatcher:
// voice notes, tile marks, custom capes, sell prices, store lists, the rare
// item line and the scene light; and a send with no game connection.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "client/effects/weather/light_focus.h"
#include "client/media/voice_notes.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/tooltip/item_tooltip_values.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/player/player_record.h"
#include "client/windows/items/travel_manager.h"
#include "tests/support/chat_lines.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"

namespace {

namespace payloads = dispatcher_payloads;
using qm::test::MessageBuilder;

constexpr std::uint32_t kNotify = 0x0FA314D0;

// Offsets given to the builder count from the message start, so the first payload byte is at 6.
// length() sets the total size, header included.
MessageBuilder notice(std::uint16_t sub_code) { return MessageBuilder(kNotify, sub_code); }

std::vector<std::string> event_texts() {
  std::vector<std::string> out;
  // Both lists are gathered, the first one before the second. Empty slots are skipped, so a
  // cleared log gives an empty result.
  for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
    for (const EventLine& line : *list) {
      if (!line.text.empty()) out.push_back(line.text);
    }
  }
  return out;
}

bool has_event(const std::string& text) {
  for (const std::string& line : event_texts()) {
    if (line == text) return true;
  }
  return false;
}

// Text and kind must match on the same line. In the voice note tests kind 1 is a guild line and
// kind 4 a party line.
bool has_chat(const std::string& text, std::int32_t kind) {
  for (const CMsg& line : qm::test::chat_lines()) {
    if (line.text == text && line.value == kind) return true;
  }
  return false;
}

// The log and the chat are shared instances, so they are emptied on both sides of each test. The
// members are destroyed in reverse order, so the game goes first, before the settings home and the
// statics it was built on.
class DispatcherHandlers : public ::testing::Test {
 protected:
  DispatcherHandlers() {
    EventMessageLog::instance().clear();
    ChatManager::instance().reset();
  }
  ~DispatcherHandlers() override {
    EventMessageLog::instance().clear();
    ChatManager::instance().reset();
  }
  // The return value says that the sub code was handled, not that the content was accepted.
  // Malformed messages are expected to return true as well and simply change nothing.
  bool dispatch(const MessageBuilder& m) { return game.notify_dispatch(kNotify, m.data(), m.size()); }
  // The declared size only limits which marks are accepted. The tile grid itself does not shrink
  // with it, so a test can still look at tiles beyond the size given here.
  CMapData& give_map(int width, int height) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = static_cast<std::int16_t>(width);
    game.map_data->map_size_y = static_cast<std::int16_t>(height);
    return *game.map_data;
  }
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// ---- voice notes

MessageBuilder voice_note(const std::string& sender, std::uint8_t channel, std::uint16_t frames,
                          std::uint32_t declared, std::size_t length) {
  // The header is 28 bytes: the sender in 12 bytes at 6, the channel at 18, the frame count at 20
  // and the declared size at 24. The size and the length are separate arguments, so a message can
  // claim more bytes than it has.
  MessageBuilder m = notice(3129);
  m.text(6, sender, 12).u8(18, channel).u16(20, frames).u32(24, declared);
  m.length(length);
  return m;
}

TEST_F(DispatcherHandlers, VoiceNoteSizeMustBeOneTo32768AndFitTheMessage) {
  struct Case {
    const char* name;
    std::uint32_t declared;
    std::size_t length;
    bool taken;
  };
  // The declared size plus the 28 byte header must fit: 32768 + 28 = 32796 is just enough, while
  // 100 bytes need 128 and 127 is one short. The message that declares 32769 is long enough, so
  // only the upper limit can turn it away.
  const Case cases[] = {
      {"largest note, exact length", 32768, 32796, true},
      {"one byte note", 1, 29, true},
      {"size 0", 0, 64, false},
      {"one past the largest", 32769, 32797 + 100, false},
      {"past the message end", 100, 127, false},
      {"header cut short", 1, 27, false},
  };
  for (const Case& c : cases) {
    // Starts the count again, so each case ends at exactly 0 or 1.
    VoiceNotes::instance().reset();
    EXPECT_TRUE(dispatch(voice_note("Ana", 2, 10, c.declared, c.length))) << c.name;
    EXPECT_EQ(VoiceNotes::instance().received_count(), c.taken ? 1 : 0) << c.name;
  }
}

TEST_F(DispatcherHandlers, VoiceNoteArrivalPostsChatAndSpeakerLinesPerChannel) {
  EXPECT_TRUE(dispatch(voice_note("Ana", 1, 51, 4, 32)));  // 1020 ms: 2 s rounded up
  EXPECT_TRUE(has_chat("[Guild] Ana sent a voice note (2s) - click to play", 1));
  // The literal is split because a hex escape takes in all the hex digits that follow it, and the
  // A of the name would be read as one.
  EXPECT_TRUE(has_event("\x02" "Ana:"));
  EXPECT_TRUE(dispatch(voice_note("Bo", 7, 50, 4, 32)));  // any other channel is the party
  EXPECT_TRUE(has_chat("[Party] Bo sent a voice note (1s) - click to play", 4));
  // Each line names its clip and shows in All and its group's tab.
  const ChatManager& chat = ChatManager::instance();
  // Tab 2 is the guild's and tab 3 the party's, with one line in each. Tab 7 holds both, and index
  // 0 is the newest, so it names the second clip.
  ASSERT_EQ(chat.line_count(2), 1);
  ASSERT_EQ(chat.line_count(3), 1);
  EXPECT_EQ(chat.line(2, 0)->voice_note_id, 1);
  EXPECT_EQ(chat.line(3, 0)->voice_note_id, 2);
  EXPECT_EQ(chat.line(7, 0)->voice_note_id, 2);
  EXPECT_EQ(payloads::voice_note_seconds(0), 0);
  // A frame is 20 ms, so 65535 frames make 1310700 ms, or 1311 s rounded up. The product does not
  // fit in 16 bits. Zero frames stay 0, with no minimum of one second at this level.
  EXPECT_EQ(payloads::voice_note_seconds(65535), 1310700 / 1000 + 1);
}

TEST_F(DispatcherHandlers, VoiceNoteResultRefusalsDiscardThePendingNote) {
  const std::pair<std::uint8_t, const char*> refusals[] = {
      {1, "You need a party or guild to send a voice note."},
      {2, "You need a party or guild to send a voice note."},
      {3, "That voice note is too long."},
      {4, "Wait a moment before sending another voice note."},
      {5, "Voice notes are disabled on this server."},
      {6, "You can only send voice notes while in a party or guild."},
  };
  for (const auto& [result, text] : refusals) {
    EventMessageLog::instance().clear();
    const std::uint8_t note[] = {1, 2, 3};
    // A note is kept as pending before each answer, so the empty last_sent() below shows that the
    // refusal itself dropped it. Nothing may reach the received notes or the chat.
    VoiceNotes::instance().keep_last_sent(note, sizeof note, 9);
    EXPECT_TRUE(dispatch(notice(3130).u8(6, result).u8(7, 1).u8(8, 1).length(9)));
    EXPECT_EQ(event_texts(), std::vector<std::string>{text}) << int(result);
    EXPECT_TRUE(VoiceNotes::instance().last_sent().bytes.empty()) << int(result);
    EXPECT_EQ(VoiceNotes::instance().received_count(), 0) << int(result);
    EXPECT_EQ(ChatManager::instance().line_count(ChatManager::kAllTab), 0) << int(result);
  }
}

TEST_F(DispatcherHandlers, VoiceNoteSentFilesTheNoteAndWarnsWhenNobodyIsOnline) {
  // The answer carries no sender name, so the line for the sender's own note uses the player's.
  game.player = renew_player_record();
  game.player->name = "Me";
  const std::uint8_t note[] = {1, 2, 3};
  VoiceNotes::instance().keep_last_sent(note, sizeof note, 9);
  // Result 0 files the note. Byte 7 at 0 brings the warning that nobody is online, and byte 8
  // picks the group, 2 for the party and 1 for the guild.
  EXPECT_TRUE(dispatch(notice(3130).u8(6, 0).u8(7, 0).u8(8, 2).length(9)));
  EXPECT_EQ(VoiceNotes::instance().received_count(), 1);
  EXPECT_TRUE(has_chat("Me sent a voice note - click to play", 4));
  EXPECT_TRUE(has_event("\x02" "Me:"));
  EXPECT_TRUE(has_event("Nobody from your party is online right now."));

  EventMessageLog::instance().clear();
  VoiceNotes::instance().keep_last_sent(note, sizeof note, 9);
  // Result 9 is none of the six refusals and counts as sent. Byte 7 is not 0 this time, so no
  // warning follows.
  EXPECT_TRUE(dispatch(notice(3130).u8(6, 9).u8(7, 1).u8(8, 1).length(9)));
  EXPECT_TRUE(has_chat("Me sent a voice note - click to play", 1));
  EXPECT_FALSE(has_event("Nobody from your guild is online right now."));
}

TEST_F(DispatcherHandlers, VoiceNoteFrameCountsAreKeptToWhatANoteHolds) {
  struct Case {
    std::int32_t claimed;
    std::uint32_t stored;
    const char* line;
  };
  // The count is held between 1 and 500, and the corrected value is both stored and shown: 500
  // frames of 20 ms are 10 s. The field is unsigned, so -5 arrives as 65531 and is cut to 500,
  // while 0 is raised to 1.
  const Case cases[] = {
      {-5, 500, "[Party] Ana sent a voice note (10s) - click to play"},
      {40000, 500, "[Party] Ana sent a voice note (10s) - click to play"},
      {0, 1, "[Party] Ana sent a voice note (1s) - click to play"},
      {250, 250, "[Party] Ana sent a voice note (5s) - click to play"},
  };
  for (const Case& c : cases) {
    VoiceNotes::instance().reset();
    ChatManager::instance().reset();
    EXPECT_TRUE(dispatch(voice_note("Ana", 2, static_cast<std::uint16_t>(c.claimed), 4, 32)));
    // The reset above starts the ids again at 1, so the note of each case is found under the same
    // id.
    const VoiceNotes::Note* note = VoiceNotes::instance().find(1);
    ASSERT_NE(note, nullptr) << c.claimed;
    EXPECT_EQ(note->frames, c.stored) << c.claimed;
    EXPECT_TRUE(has_chat(c.line, 4)) << c.claimed;
  }
}

TEST_F(DispatcherHandlers, EachSendResultAnswersTheOldestNoteWaiting) {
  game.player = renew_player_record();
  game.player->name = "Me";
  const std::uint8_t first[] = {1, 1, 1};
  const std::uint8_t second[] = {2, 2};
  VoiceNotes& notes = VoiceNotes::instance();
  // Answers carry no note id, so they are matched by order. The acceptance must file the first
  // note, with its 3 bytes and 7 frames, and the refusal after it must drop the second.
  notes.keep_last_sent(first, sizeof first, 7);
  notes.keep_last_sent(second, sizeof second, 8);
  EXPECT_TRUE(dispatch(notice(3130).u8(6, 0).u8(7, 1).u8(8, 2).length(9)));
  ASSERT_EQ(notes.received_count(), 1);
  const VoiceNotes::Note* own = notes.find(1);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->bytes, (std::vector<std::uint8_t>{1, 1, 1}));
  EXPECT_EQ(own->frames, 7u);
  EXPECT_TRUE(own->played) << "the sender's own note is never new to them";
  EXPECT_EQ(notes.unplayed_count(), 0);
  EXPECT_EQ(notes.pending_count(), 1);

  EXPECT_TRUE(dispatch(notice(3130).u8(6, 4).length(9)));
  EXPECT_TRUE(has_event("Wait a moment before sending another voice note."));
  EXPECT_EQ(notes.pending_count(), 0);
  EXPECT_EQ(notes.received_count(), 1) << "the refused second note is gone";
  EXPECT_EQ(ChatManager::instance().line_count(ChatManager::kAllTab), 1);
}

TEST_F(DispatcherHandlers, ReceivedVoiceNotesAreCapped) {
  // Five notes more than the cap are sent. The count has to stop at kMaxReceived, or a long
  // session would keep adding clips.
  for (std::size_t i = 0; i < VoiceNotes::kMaxReceived + 5; ++i) {
    dispatch(voice_note("Ana", 1, 5, 2, 30));
  }
  EXPECT_EQ(VoiceNotes::instance().received_count(), static_cast<int>(VoiceNotes::kMaxReceived));
}

// ---- tile marks

MessageBuilder walk_marks(std::uint8_t count) { return notice(3044).u8(6, count).length(247); }
// The message holds three arrays for 48 entries, not records: x from 7, y from 103 and the blocked
// bytes from 199. They end at 247, the length that walk_marks() gives.
void put_walk(MessageBuilder& m, int i, std::int16_t x, std::int16_t y, std::uint8_t blocked) {
  m.i16(7 + i * 2, x).i16(103 + i * 2, y).u8(199 + i, blocked);
}

// walk_mark is the inverse of the blocked byte: a blocked entry sets it to 0 and a clear one sets
// it to 1. On a map of 100 by 100, tile 99, 99 is the last accepted, while x 100 and x -1 are
// skipped without stopping the entries after them.
TEST_F(DispatcherHandlers, WalkMarksSetAcceptedTilesOnly) {
  CMapData& map = give_map(100, 100);
  MessageBuilder m = walk_marks(5);
  put_walk(m, 0, 3, 4, 1);
  put_walk(m, 1, 99, 99, 1);
  put_walk(m, 2, 100, 5, 1);  // outside the map
  put_walk(m, 3, -1, 5, 1);
  put_walk(m, 4, 6, 6, 0);
  // The tile starts as not walkable, so the last entry has something to change.
  map.tile_at(6, 6)->walk_mark = 0;
  EXPECT_TRUE(dispatch(m));
  EXPECT_EQ(map.tile_at(3, 4)->walk_mark, 0);
  EXPECT_EQ(map.tile_at(99, 99)->walk_mark, 0);
  EXPECT_EQ(map.tile_at(6, 6)->walk_mark, 1) << "a clear entry makes the tile walkable again";
  EXPECT_EQ(map.tile_at(5, 100)->walk_mark, 1);
  EXPECT_EQ(map.tile_at(3, 4)->walkable, 1) << "the file's own data is left alone";

  EXPECT_FALSE(payloads::tile_mark_accepted({752, 5, false}, 800, 800))
      << "752 is past the tile grid even on a map declared larger";
  EXPECT_FALSE(payloads::tile_mark_accepted({5, 752, false}, 800, 800));
  // 751 is the last index of the grid in both directions. The grid limit holds along with the
  // declared map size, and the smaller of the two decides.
  EXPECT_TRUE(payloads::tile_mark_accepted({751, 751, false}, 800, 800));
}

TEST_F(DispatcherHandlers, WalkMarksNeverReadMoreThan48Entries) {
  // The map has to be larger than 257 tiles. On a smaller one the 49th entry would be refused for
  // its position, and the test could not show that it was never read.
  CMapData& map = give_map(300, 300);
  // The count byte claims 255 entries, so the limit of 48 has to come from the reader and not from
  // the message.
  MessageBuilder m = walk_marks(255);
  for (int i = 0; i < 48; ++i) put_walk(m, i, 2, 2, 1);
  // A 49th entry would read x from y[0] (2), y from the first two blocked
  // bytes (257) and its blocked byte at 247.
  m.u8(247, 1).length(400);
  EXPECT_TRUE(dispatch(m));
  EXPECT_EQ(map.tile_at(2, 2)->walk_mark, 0);
  EXPECT_EQ(map.tile_at(2, 257)->walk_mark, 1);
  EXPECT_EQ(payloads::read_walk_marks(qm::common::MessageReader(m.data(), m.size())).size(), 48u);
}

TEST_F(DispatcherHandlers, OccupiedMarksResetThenMarkAtMost96) {
  CMapData& map = give_map(300, 300);
  map.tile_at(50, 50)->occupied_mark = 1;
  // Byte 6 asks for a reset and byte 7 is the count. The x values start at 8 and the y values at
  // 200, 96 of each, which ends at 392. A 97th entry would take its x from the first y, 1, and its
  // y from the 9 written at 392.
  MessageBuilder m = notice(3045).u8(6, 1).u8(7, 255).length(400);
  for (int i = 0; i < 96; ++i) m.i16(8 + i * 2, 1).i16(200 + i * 2, 1);
  m.u8(392, 9);  // a 97th entry would be (1, 9)
  EXPECT_TRUE(dispatch(m));
  // Tile 50, 50 was occupied beforehand and is not in the message, so only the reset can have
  // cleared it.
  EXPECT_EQ(map.tile_at(50, 50)->occupied_mark, 0);
  EXPECT_EQ(map.tile_at(1, 1)->occupied_mark, 1);
  EXPECT_EQ(map.tile_at(1, 9)->occupied_mark, 0);

  MessageBuilder keep = notice(3045).u8(6, 0).u8(7, 1).i16(8, 7).i16(200, 8).length(392);
  EXPECT_TRUE(dispatch(keep));
  EXPECT_EQ(map.tile_at(1, 1)->occupied_mark, 1) << "no reset: earlier marks stay";
  EXPECT_EQ(map.tile_at(7, 8)->occupied_mark, 1);
}

TEST_F(DispatcherHandlers, TileMarksWithoutALoadedMapDoNothing) {
  // No map is loaded yet, so both notices must be taken without reaching for a tile.
  EXPECT_TRUE(dispatch(walk_marks(1)));
  EXPECT_TRUE(dispatch(notice(3045).u8(6, 1).u8(7, 1).length(392)));
  // A map of size 0 has no accepted tile at all, so even the entry at 1, 1 is left out and the
  // tile stays walkable.
  CMapData& map = give_map(0, 0);
  MessageBuilder m = walk_marks(1);
  put_walk(m, 0, 1, 1, 1);
  EXPECT_TRUE(dispatch(m));
  EXPECT_EQ(map.tile_at(1, 1)->walk_mark, 1);
}

// ---- custom capes

MessageBuilder cape(std::uint64_t key, std::uint16_t w, std::uint16_t h, std::size_t pixels) {
  // The header ends at 38, where the pixels begin. The first pixel byte is set to 0xAB so that a
  // copy taken from a wrong offset would show.
  MessageBuilder m = notice(3127);
  m.u64(6, key).u8(30, 40).u8(31, 80).u16(32, w).u16(34, h);
  m.length(38 + pixels);
  if (pixels > 0) m.u8(38, 0xAB);
  return m;
}

TEST_F(DispatcherHandlers, CapeImagesOfTheTwoSizesAreStoredOthersIgnored) {
  struct Case {
    std::uint64_t key;
    std::uint16_t w;
    std::uint16_t h;
    std::size_t pixels;
    bool stored;
  };
  // A picture has 4 bytes per pixel, so 32 by 32 needs 4096. The 128 by 72 case has as many bytes
  // as 72 by 128, so it can only be refused for its dimensions and not for its length.
  const Case cases[] = {
      {1, 72, 128, 72 * 128 * 4, true},
      {2, 32, 32, 32 * 32 * 4, true},
      {3, 72, 64, 72 * 64 * 4, false},
      {4, 64, 64, 64 * 64 * 4, false},
      {5, 32, 32, 32 * 32 * 4 - 1, false},  // one pixel byte missing
      {6, 128, 72, 72 * 128 * 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(dispatch(cape(c.key, c.w, c.h, c.pixels))) << c.key;
    const custom_cape_cache::Entry* entry = custom_cape_cache::find(c.key);
    // Each case has its own key, so an entry found here cannot come from an earlier case.
    ASSERT_EQ(entry != nullptr, c.stored) << c.key;
    if (entry == nullptr) continue;
    EXPECT_EQ(entry->width, c.w);
    EXPECT_EQ(entry->height, c.h);
    EXPECT_EQ(entry->picture, 40);
    EXPECT_EQ(entry->alpha, 80);
    ASSERT_EQ(entry->pixels.size(), c.pixels);
    EXPECT_EQ(entry->pixels[0], 0xAB);
  }
  // One byte short of the 38 byte header: the message is taken, but there is no complete header to
  // read.
  EXPECT_TRUE(dispatch(notice(3127).length(37)));
}

// Any number of capes may arrive over a stay; the ones looked up lately
// (drawn) stay, the rest make room.
TEST_F(DispatcherHandlers, CapeCacheKeepsAFewHundredAndTheOnesInUse) {
  // The cache is shared between tests. Capes left by another one would upset the size and the
  // choice of which go first.
  custom_cape_cache::clear();
  constexpr std::uint64_t kInView = 5;
  for (std::uint64_t key = 1; key <= 10000; ++key) {
    ASSERT_TRUE(dispatch(cape(key, 32, 32, 32 * 32 * 4)));
    if (key >= kInView) {
      // The lookup is more than a check: it counts as a use and is what keeps key 5 in the cache.
      // Key 6 is never looked up on the way and is gone at the end.
      ASSERT_NE(custom_cape_cache::find(kInView), nullptr) << "drawn every frame, gone at " << key;
    }
  }
  EXPECT_EQ(custom_cape_cache::size(), custom_cape_cache::kMostCapes);
  EXPECT_NE(custom_cape_cache::find(10000), nullptr);
  EXPECT_EQ(custom_cape_cache::find(6), nullptr);
  // Key 5 holds one of the kMostCapes places, so the newest kMostCapes - 1 keys fill the rest. The
  // oldest of these is 10000 - kMostCapes + 2, and the key before it has been dropped.
  EXPECT_EQ(custom_cape_cache::find(10000 - custom_cape_cache::kMostCapes + 1), nullptr)
      << "the one in view took its place";
  EXPECT_NE(custom_cape_cache::find(10000 - custom_cape_cache::kMostCapes + 2), nullptr);
  custom_cape_cache::clear();
}

// ---- sell price factors

TEST_F(DispatcherHandlers, SellFactorsAreThousandthsAndShortMessagesAreIgnored) {
  // Known rates are set first, so a message that is ignored can be told from one that is applied.
  set_sell_price_rates(0.1f, 10.0f);
  // The two 32 bit fields end at 14, so 13 bytes cut the second one short, and then neither rate
  // may change. With 14 bytes, 250 becomes 0.25 and 4500 becomes 4.5.
  EXPECT_TRUE(dispatch(notice(3242).u32(6, 250).u32(10, 4500).length(13)));
  EXPECT_FLOAT_EQ(sell_price_ratio(), 0.1f);
  EXPECT_FLOAT_EQ(sell_price_cap(), 10.0f);
  EXPECT_TRUE(dispatch(notice(3242).u32(6, 250).u32(10, 4500).length(14)));
  EXPECT_FLOAT_EQ(sell_price_ratio(), 0.25f);
  EXPECT_FLOAT_EQ(sell_price_cap(), 4.5f);
}

// ---- store lists

MessageBuilder destinations(std::uint16_t first, std::uint16_t count, int written) {
  // The index of the first entry is at 8, the claimed count at 10 and the entries start at 14, 54
  // bytes apart: the id, the value at 2, a name of 32 bytes at 6 and a map name of 16 at 38. The
  // claimed count and the number written are separate, so they can disagree.
  MessageBuilder m = notice(3173).u16(8, first).u16(10, count);
  for (int i = 0; i < written; ++i) {
    const std::size_t at = 14 + i * 54;
    m.u16(at, static_cast<std::uint16_t>(first + i)).i32(at + 2, -i);
    m.text(at + 6, "Place " + std::to_string(first + i), 32).text(at + 38, "middleland", 16);
  }
  return m;
}

TEST_F(DispatcherHandlers, StoreListsRestartOnTheFirstOfASeriesAndCapEachMessage) {
  auto& store = teleport_destination_store().entries;
  // A first index of 0 starts the list afresh and any other adds to it. The next message claims
  // 200 entries and holds 9, but only 8 are taken, so 2 + 8 = 10. The last one starts at 0 again
  // and leaves a single entry.
  EXPECT_TRUE(dispatch(destinations(0, 2, 2)));
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[1].name, "Place 1");
  EXPECT_EQ(store[1].value, -1);
  EXPECT_EQ(store[1].map_name, "middleland");
  EXPECT_TRUE(dispatch(destinations(2, 200, 9)));
  EXPECT_EQ(store.size(), 10u) << "at most eight entries per message";
  EXPECT_EQ(store[9].name, "Place 9");
  EXPECT_TRUE(dispatch(destinations(0, 1, 1)));
  EXPECT_EQ(store.size(), 1u);

  MessageBuilder recipes = notice(3172).u16(8, 0).u16(10, 1).u16(14, 77).i16(18, -3).u16(30, 5);
  recipes.text(14 + 32, std::string(42, 'R'), 42).length(14 + 74);
  EXPECT_TRUE(dispatch(recipes));
  ASSERT_EQ(alchemy_recipe_store().entries.size(), 1u);
  const AlchemyRecipeEntry& recipe = alchemy_recipe_store().entries[0];
  EXPECT_EQ(recipe.recipe_id, 77);
  EXPECT_EQ(recipe.ingredients[0], -3);
  EXPECT_EQ(recipe.amounts[0], 5);
  EXPECT_EQ(recipe.name, std::string(42, 'R')) << "a full name field has no terminator";

  // Nine events are claimed but no entry bytes follow. The count is cut to this list's own limit
  // of four, and the missing fields read as zero.
  MessageBuilder events = notice(3174).u16(8, 0).u16(10, 9).length(14);
  EXPECT_TRUE(dispatch(events));
  EXPECT_EQ(scheduled_event_store().entries.size(), 4u)
      << "a short message reads zeroed entries, never past its end";
}

TEST_F(DispatcherHandlers, ScheduledEventsKeepTheirFlagsStartNameAndDescription) {
  // Entries are 122 bytes long, so the second starts at 14 + 122 = 136. The name is at 18 within
  // an entry and takes 40 bytes, and the description at 58 takes 64.
  MessageBuilder events = notice(3174).u16(8, 0).u16(10, 2);
  events.u16(14, 7).u8(14 + 2, 3).u8(14 + 3, 1).u8(14 + 4, 0).u64(14 + 6, 1772611200123ull);
  events.text(14 + 18, "Relic Rush", 40).text(14 + 58, "Carry the relic home", 64);
  // The two flags are the reverse of those in the first entry, which would reveal a swap. The name
  // fills its field, so reading has to stop at 40 bytes and not run on into the description.
  events.u8(136 + 3, 0).u8(136 + 4, 1).text(136 + 18, std::string(40, 'N'), 40).length(136 + 122);
  EXPECT_TRUE(dispatch(events));
  const auto& store = scheduled_event_store().entries;
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[0].index, 7);
  EXPECT_EQ(store[0].kind, 3);
  EXPECT_TRUE(store[0].enabled);
  EXPECT_FALSE(store[0].activated);
  // The start time needs more than 32 bits, so a narrower read would lose its upper part.
  EXPECT_EQ(store[0].start_ms, 1772611200123ull);
  EXPECT_EQ(store[0].name, "Relic Rush");
  EXPECT_EQ(store[0].description, "Carry the relic home");
  EXPECT_FALSE(store[1].enabled);
  EXPECT_TRUE(store[1].activated);
  EXPECT_EQ(store[1].name, std::string(40, 'N')) << "a full name field has no terminator";
  EXPECT_EQ(store[1].description, "");
}

// ---- rare item announcement

TEST_F(DispatcherHandlers, RareItemLineNamesTheFinderAndTheSource) {
  EXPECT_EQ(payloads::rare_item_line("Ana", "Sword", ""), "Ana got Sword!");
  EXPECT_EQ(payloads::rare_item_line("Ana", "Sword", "Ogre"), "Ana got Sword from Ogre!");
  // Levels 2 and 1 have their own colours. The others tried, 0 and 9, fall back to 32.
  EXPECT_EQ(payloads::rare_item_colour(2), 30);
  EXPECT_EQ(payloads::rare_item_colour(1), 31);
  EXPECT_EQ(payloads::rare_item_colour(0), 32);
  EXPECT_EQ(payloads::rare_item_colour(9), 32);

  game.player = renew_player_record();
  game.player->name = "Me";
  // The finder is at 6, the source at 72 and the level at 100. The item bytes between them are not
  // filled in, so the line names item 0, and the expected text is fetched by that id. A finder
  // with the player's own name is written as "You".
  EXPECT_TRUE(dispatch(notice(3039).text(6, "Me", 28).text(72, "Ogre", 28).u8(100, 2).length(102)));
  const std::string item = ItemTextBuilder::instance().item_name_by_id(0).text;
  const EventLine& line = EventMessageLog::instance().second().back();
  EXPECT_EQ(line.text, "You got " + item + " from Ogre!");
  EXPECT_EQ(line.colour_code, 30);

  // With no source the "from" part is left out, and level 7 takes the fallback colour.
  EXPECT_TRUE(dispatch(notice(3039).text(6, "Ana", 28).u8(100, 7).length(102)));
  EXPECT_EQ(EventMessageLog::instance().second().back().text, "Ana got " + item + "!");
  EXPECT_EQ(EventMessageLog::instance().second().back().colour_code, 32);
}

// ---- storm front

TEST_F(DispatcherHandlers, StormFrontNeedsSeventeenBytesAndSetsTheLightFocus) {
  // The light focus is shared state, so it is cleared first. Otherwise a focus left by another
  // test could hide that the 16 byte message was ignored.
  reset_light_focus_state();
  float x = 0, y = 0, radius = 0, fall = 0;
  EXPECT_TRUE(dispatch(notice(3241).u8(6, 3).i16(7, 125).i16(9, -40).u8(11, 7).u8(12, 8).length(16)));
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  EXPECT_TRUE(dispatch(notice(3241).u8(6, 3).i16(7, 125).i16(9, -40).u8(11, 7).u8(12, 8).length(17)));
  // The centre comes in tenths of a tile, the radius and fall width in whole tiles.
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_FLOAT_EQ(x, 12.5f);
  EXPECT_FLOAT_EQ(y, -4.0f);
  EXPECT_FLOAT_EQ(radius, 7.0f);
  EXPECT_FLOAT_EQ(fall, 8.0f);
  // Mode 0 ends the front.
  EXPECT_TRUE(dispatch(notice(3241).u8(6, 0).length(17)));
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  EXPECT_EQ(payloads::read_light(qm::common::MessageReader(nullptr, 0)).amount, 0);
}

// ---- world objects and travel

TEST_F(DispatcherHandlers, QuestMarkerIsSetAndCleared) {
  EXPECT_TRUE(dispatch(notice(3079).u16(6, 412).u8(8, 1).length(9)));
  EXPECT_EQ(game.quest_marker_ids.count(412), 1u);
  EXPECT_TRUE(dispatch(notice(3079).u16(6, 412).u8(8, 0).length(9)));
  EXPECT_EQ(game.quest_marker_ids.count(412), 0u);
}

// A server that marks ever new objects and never clears them: the set stops
// at its bound with one log line per dropped id, while known ids still clear
// and make room.
TEST_F(DispatcherHandlers, QuestMarkersStopAtTheBoundWithOneLogLinePerDroppedId) {
  // The ids fit in 16 bits, the extra one used at the end included, so none wraps round onto an
  // earlier id.
  constexpr int kMessages = 20000;
  const auto mark = [&](int id, std::uint8_t on) {
    return dispatch(notice(3079).u16(6, std::uint16_t(id)).u8(8, on).length(9));
  };
  qm::test::LogCapture log;
  for (int id = 1; id <= kMessages; ++id) ASSERT_TRUE(mark(id, 1));
  EXPECT_EQ(game.quest_marker_ids.size(), kMaxQuestMarkers);
  // First come, first kept: ids from 1 up to the bound stay and those after it are dropped.
  // Marking an object later does not push out an earlier one.
  EXPECT_EQ(game.quest_marker_ids.count(std::uint16_t(kMaxQuestMarkers)), 1u);
  EXPECT_EQ(game.quest_marker_ids.count(std::uint16_t(kMaxQuestMarkers + 1)), 0u);
  EXPECT_EQ(log.count_in("network.log", "marca de misión del objeto"),
            std::size_t(kMessages) - kMaxQuestMarkers);

  // A known id set again is no new entry and logs nothing; a cleared one makes room.
  ASSERT_TRUE(mark(1, 1));
  // Clearing id 2 frees the one place that the new id then takes. The set is back at its bound,
  // and the log count has not moved.
  ASSERT_TRUE(mark(2, 0));
  ASSERT_TRUE(mark(kMessages + 1, 1));
  EXPECT_EQ(game.quest_marker_ids.size(), kMaxQuestMarkers);
  EXPECT_EQ(game.quest_marker_ids.count(std::uint16_t(kMessages + 1)), 1u);
  EXPECT_EQ(log.count_in("network.log", "marca de misión del objeto"),
            std::size_t(kMessages) - kMaxQuestMarkers);
}

TEST_F(DispatcherHandlers, PresenceCheckClosedResetsTheIdleCheck) {
  game.idle_notice_sent = 1;
  game.idle_ref_x = 10;
  game.idle_ref_y = 11;
  EXPECT_TRUE(dispatch(notice(2947).length(6)));
  EXPECT_EQ(game.idle_notice_sent, 0);
  // The reference goes to a position far outside the tile grid, which the player's own cannot
  // equal.
  EXPECT_EQ(game.idle_ref_x, -99999);
  EXPECT_EQ(game.idle_ref_y, -99999);
}

// The notice moves state 1 to 2 and nothing else. A travel already in state 3 must not be thrown
// back by a late or repeated notice.
TEST_F(DispatcherHandlers, TravelStartMovesOnlyARequestedTravel) {
  TravelManager& travel = TravelManager::instance();
  travel.state = 1;
  EXPECT_TRUE(dispatch(notice(3065).length(6)));
  EXPECT_EQ(travel.state, 2);
  travel.state = 3;
  EXPECT_TRUE(dispatch(notice(3065).length(6)));
  EXPECT_EQ(travel.state, 3);
  // The manager is shared, so the state is put back for the tests that follow.
  travel.state = 0;
}

// ---- reply target, travel target and marked position

TEST_F(DispatcherHandlers, TypingNoticeLastsAWhileAndTheTradeCountIsTheServers) {
  struct Case {
    const char* name;
    std::string before;
    MessageBuilder payload;
    std::string after;
    std::uint32_t until_ms;
  };
  game.now_ms = 20000;
  // A flag other than 0 sets the name and a time 3500 ms ahead: 20000 + 3500 = 23500. Flag 0
  // clears the name only if it matches, so a late stop from one person does not hide another who
  // is still typing.
  const Case cases[] = {
      {"set", "", notice(3034).u8(6, 1).text(7, "Ana", 11), "Ana", 23500},
      {"replaced", "Bo", notice(3034).u8(6, 2).text(7, "Ana", 11), "Ana", 23500},
      {"empty name changes nothing", "Bo", notice(3034).u8(6, 1).length(7), "Bo", 0},
      {"cleared for its name", "Ana", notice(3034).u8(6, 0).text(7, "Ana", 11), "", 0},
      {"kept for another name", "Bo", notice(3034).u8(6, 0).text(7, "Ana", 11), "Bo", 0},
  };
  ChatManager& chat = ChatManager::instance();
  for (const Case& c : cases) {
    chat.typing_name = c.before;
    // Set to 0 before each case, so a 0 afterwards shows that the notice did not start the time.
    chat.typing_until = 0;
    game.on_game_message(c.payload.size(), c.payload.data());
    EXPECT_EQ(chat.typing_name, c.after) << c.name;
    EXPECT_EQ(chat.typing_until, c.until_ms) << c.name;
  }
  // 0 comes after 7 to show that the count is replaced by the server's value, and that 0 is a
  // valid one.
  for (const std::uint8_t flag : {std::uint8_t{7}, std::uint8_t{0}}) {
    const MessageBuilder m = notice(3035).u8(6, flag);
    game.on_game_message(m.size(), m.data());
    EXPECT_EQ(chat.trade_count, flag);
  }
}

TEST_F(DispatcherHandlers, TravelTargetAndMarkedPositionFollowTheServer) {
  CPlayer player;
  game.player = &player;
  TravelManager& travel = TravelManager::instance();
  struct Case {
    const char* name;
    MessageBuilder payload;
    std::int32_t travel_x, travel_y;
    std::string travel_map;
    std::int32_t site_x, site_y;
    std::string marked_map;
  };
  // The travel target carries no map name, so a valid one is always given "middleland". A negative
  // x or y alone is enough to clear the whole target. The marked map has a field of 11 bytes, so
  // 13 letters are cut to "abcdefghijk".
  const Case cases[] = {
      {"travel target", notice(3167).i16(6, 140).i16(8, 52), 140, 52, "middleland", -1, -1, ""},
      {"travel target gone (x)", notice(3167).i16(6, -1).i16(8, 52), -1, -1, "", -1, -1, ""},
      {"travel target gone (y)", notice(3167).i16(6, 3).i16(8, -2), -1, -1, "", -1, -1, ""},
      {"marked position", notice(3168).i16(6, 12).i16(8, 25).text(10, "aresden", 11), -1, -1, "",
       12, 25, "aresden"},
      {"marked map cut to its field", notice(3168).i16(6, 1).i16(8, 2).text(10, "abcdefghijklm", 13),
       -1, -1, "", 1, 2, "abcdefghijk"},
      {"marked position gone", notice(3168).i16(6, -1).i16(8, -1).text(10, "aresden", 11), -1, -1,
       "", -1, -1, ""},
  };
  for (const Case& c : cases) {
    travel.target_x = travel.target_y = -1;
    travel.target_map.clear();
    // A planted name tells the two outcomes apart: a mark that is gone empties it, while a travel
    // notice must leave it as it is.
    travel.marked_map = "stale";
    player.crusade_site_x = player.crusade_site_y = -1;
    game.on_game_message(c.payload.size(), c.payload.data());
    EXPECT_EQ(travel.target_x, c.travel_x) << c.name;
    EXPECT_EQ(travel.target_y, c.travel_y) << c.name;
    EXPECT_EQ(travel.target_map, c.travel_map) << c.name;
    EXPECT_EQ(player.crusade_site_x, c.site_x) << c.name;
    EXPECT_EQ(player.crusade_site_y, c.site_y) << c.name;
    const bool marks = (c.payload.bytes()[4] | c.payload.bytes()[5] << 8) == 3168;
    if (marks) {
      EXPECT_EQ(travel.marked_map, c.marked_map) << c.name;
    } else {
      EXPECT_EQ(travel.marked_map, "stale") << c.name << ": the travel target leaves the mark";
    }
  }
  // Without a player the map name is still kept.
  game.player = nullptr;
  const MessageBuilder m = notice(3168).i16(6, 5).i16(8, 6).text(10, "elvine", 11);
  game.on_game_message(m.size(), m.data());
  EXPECT_EQ(travel.marked_map, "elvine");
}

// ---- sends with no game connection

TEST_F(DispatcherHandlers, SendingWithoutAGameConnectionDropsTheMessage) {
  // Capturing starts before the send, so the one line about the dropped message is caught. The
  // caller learns of the drop from the false result, and the line gives the size of 8 bytes.
  qm::test::LogCapture log;
  const std::uint8_t message[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(game.send_message(message, sizeof message));
  EXPECT_EQ(log.count("no game connection: message of 8 bytes dropped"), 1u);
}

}  // namespace
