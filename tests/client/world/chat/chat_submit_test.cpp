// Lines the player sends, as the scripted server receives them: whisper
// targets, watch and "/to " names, item links, voice notes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/media/voice_notes.h"
#include "client/windows/arena/spectator/spectator_view_state.h"
#include "client/windows/items/item.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/world/chat/chat_test_support.h"

namespace {

using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

class ChatSubmit : public qm::test::ChatNetTest {
 protected:
  void TearDown() override {
    // Travel, spectator and voice note state live in singletons that outlast the fixture; a travel
    // flag left set would make submit_chat_line refuse every line of the next test.
    TravelManager::instance().travel_in_progress = false;
    TravelManager::instance().state = 0;
    spectator_camera_state() = SpectatorCameraState{};
    VoiceNotes::instance().reset();
    ChatNetTest::TearDown();
  }
  // Puts a named definition into the item table and a separate stack with the same id into the
  // inventory slot; the stack itself gets no name. Its durability is three times the id, so a link
  // record can be traced to its item: id 102 gives 306.
  void carry(std::size_t slot, int id, const std::string& name, std::uint64_t count = 1) {
    if (game.item_table.size() < 7000) game.item_table.resize(7000);
    auto definition = std::make_unique<CItem>();
    definition->id = static_cast<std::int16_t>(id);
    definition->name = name;
    game.item_table[static_cast<std::size_t>(id)] = std::move(definition);
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->count = count;
    item->durability = static_cast<std::uint16_t>(id * 3);
    player.inventory[slot] = std::move(item);
  }
};

TEST_F(ChatSubmit, PlainLineBytes) {
  EXPECT_TRUE(game.submit_chat_line("hello world"));
  const auto messages = sent({kMsgChatPlain}, 1);
  ASSERT_EQ(messages.size(), 1u);
  const auto& m = messages[0];
  ASSERT_EQ(m.size(), 22u + 11 + 1);
  // The player's own id is not filled in: the sender field goes out as 0.
  EXPECT_EQ(get_u16(m.data() + 4), 0);
  EXPECT_EQ(get_u16(m.data() + 6), 120);
  EXPECT_EQ(get_u16(m.data() + 8), 130);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 10)), "Me");
  EXPECT_EQ(m[21], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 22)), "hello world");
}

TEST_F(ChatSubmit, NothingGoesOutDuringATravelOrWithoutText) {
  EXPECT_FALSE(game.submit_chat_line(nullptr));
  // The same text is accepted by the test above, so only the travel flag can cause this refusal.
  TravelManager::instance().travel_in_progress = true;
  EXPECT_FALSE(game.submit_chat_line("hello"));
  TravelManager::instance().travel_in_progress = false;
  EXPECT_TRUE(sent({kMsgChatPlain, kMsgChatLinks}).empty());
}

TEST_F(ChatSubmit, PendingWhisperTargetGoesFirstAndQueuesUpToSixteen) {
  game.name_aliases = {{"Anna", ":star:Annie"}};
  // The target is a display name in other case than the alias. The "/to" line carries the real
  // name Anna, while the queue keeps the spelling as it was given.
  game.pending_whisper_target = ":star:annie";
  EXPECT_TRUE(game.submit_chat_line("hi there"));
  EXPECT_TRUE(game.pending_whisper_target.empty());
  EXPECT_EQ(sent_texts(2), (std::vector<std::string>{"/to Anna", "hi there"}));
  EXPECT_EQ(game.whisper_target_queue, std::deque<std::string>{":star:annie"});

  // A shout or a command only clears the target.
  for (const char* line : {"!shout", "/who"}) {
    server.clear_received();
    game.pending_whisper_target = "Bert";
    game.submit_chat_line(line);
    EXPECT_EQ(sent_texts(1), std::vector<std::string>{line});
    EXPECT_TRUE(game.pending_whisper_target.empty());
  }

  game.whisper_target_queue.clear();
  // Seventeen targets meet a queue of sixteen, so the oldest, T1, is dropped and T2 moves to the
  // front.
  for (int i = 1; i <= 17; ++i) {
    game.pending_whisper_target = "T" + std::to_string(i);
    game.submit_chat_line("x");
  }
  ASSERT_EQ(game.whisper_target_queue.size(), 16u);
  EXPECT_EQ(game.whisper_target_queue.front(), "T2");
  EXPECT_EQ(game.whisper_target_queue.back(), "T17");
}

TEST_F(ChatSubmit, SpecAndToNamesResolveFromDisplayNames) {
  game.name_aliases = {{"Anna", ":star:Annie:heart:"}, {"Cid", "Cidney"}};
  game.now_ms = 123456;
  // "/spec" resolves the first word after it and keeps the rest, while "/to" resolves only when
  // the whole rest is a name, so "/to Annie hello" stays as typed. Case, extra spaces and emote
  // codes in the alias do not matter. "/spectate" is another word and is left alone; a bare
  // "/spec" sets an empty target.
  struct Case {
    const char* typed;
    const char* sent;
    const char* spectated;  // null: not a spectate line
  } cases[] = {
      {"/SPEC  annie now", "/spec Anna now", "Anna"},
      {"/spec Cidney", "/spec Cid", "Cid"},
      {"/spec Nobody", "/spec Nobody", "Nobody"},
      {"/spec", "/spec", ""},
      {"/spectate Annie", "/spectate Annie", nullptr},
      {"/to :star:ANNIE:heart:", "/to Anna", nullptr},
      {"/TO   cidney", "/to Cid", nullptr},
      {"/to Annie hello", "/to Annie hello", nullptr},
      {"/to ", "/to ", nullptr},
  };
  for (const Case& c : cases) {
    server.clear_received();
    // The marker values show whether a line touched the spectator state at all: lines that are no
    // "/spec" command must leave both as they are.
    spectator_camera_state().observer_target = "unchanged";
    spectator_camera_state().free_camera = 1;
    // Zeroed so that 123456 can only have been written by the line under test.
    game.last_spec_ms = 0;
    game.submit_chat_line(c.typed);
    EXPECT_EQ(sent_texts(1), std::vector<std::string>{c.sent}) << c.typed;
    if (c.spectated != nullptr) {
      EXPECT_EQ(spectator_camera_state().observer_target, c.spectated) << c.typed;
      EXPECT_EQ(spectator_camera_state().free_camera, 0) << "a named target is followed";
      EXPECT_EQ(game.last_spec_ms, 123456u) << c.typed;
    } else {
      EXPECT_EQ(spectator_camera_state().observer_target, "unchanged") << c.typed;
      EXPECT_EQ(spectator_camera_state().free_camera, 1) << c.typed;
    }
  }
}

TEST_F(ChatSubmit, BracketedInventoryItemsSendUpToFiveRecords) {
  const char* names[] = {"Sword", "Shield", "Bow", "Axe", "Helm", "Ring"};
  // The ids run from 100 to 105 in slots 3 to 8. Stacks of 300 do not fit the record's one-byte
  // count, so they go out as 255.
  for (std::size_t i = 0; i < 6; ++i) carry(i + 3, 100 + static_cast<int>(i), names[i], 300);
  const std::string six = "[Sword][Shield][Bow][Axe][Helm][Ring]";
  EXPECT_TRUE(game.submit_chat_line(six.c_str()));
  const auto links = sent({kMsgChatLinks}, 1);
  ASSERT_EQ(links.size(), 1u);
  const auto& m = links[0];
  ASSERT_EQ(m.size(), 214u + six.size());
  // The sixth item gets no record, but its bracketed name still goes out in the text, which is
  // sent unchanged.
  EXPECT_EQ(m[22], 5);
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t* record = m.data() + 23 + 38 * i;
    EXPECT_EQ(get_u16(record), 100 + i) << i;
    EXPECT_EQ(get_u16(record + 4), (100 + i) * 3) << i;
    EXPECT_EQ(record[35], 255) << i;
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 213)), six);

  server.clear_received();
  game.submit_chat_line("[Nothing] here");
  EXPECT_EQ(sent_texts(1), std::vector<std::string>{"[Nothing] here"});
  EXPECT_TRUE(sent({kMsgChatLinks}).empty()) << "no item of that name: the plain form";
}

class FakeVoiceBackend : public IVoiceNoteBackend {
 public:
  // The assignment is intended: the capture runs exactly when there is a microphone, and the same
  // value is returned as success.
  bool start_capture() override { return capturing_ = microphone; }
  // The capture ends whether or not encoding succeeds; on failure both outputs are left untouched.
  bool finish_capture(std::vector<std::uint8_t>& encoded, std::uint32_t& frames) override {
    capturing_ = false;
    if (!ok) return false;
    encoded = audio;
    frames = 17;
    return true;
  }
  bool capturing() const override { return capturing_; }
  bool has_samples() const override { return false; }
  std::uint32_t capture_seconds() const override { return 3; }
  bool play(const std::vector<std::uint8_t>&, std::uint32_t) override { return ok; }

  bool microphone = true;
  bool ok = true;
  std::vector<std::uint8_t> audio = std::vector<std::uint8_t>(300, 0x5A);

 private:
  bool capturing_ = false;
};

TEST_F(ChatSubmit, VoiceNoteBytesAndFailure) {
  FakeVoiceBackend backend;
  // The backend is a local handed over by address, so it has to outlive every call made through
  // VoiceNotes in this test.
  VoiceNotes::instance().set_backend(&backend);
  game.send_voice_note();
  const auto notes = sent({kMsgVoiceNote}, 1);
  ASSERT_EQ(notes.size(), 1u);
  // 16 header bytes plus the 300 bytes of audio from the fake.
  ASSERT_EQ(notes[0].size(), 316u);
  EXPECT_EQ(get_u32(notes[0].data() + 4), 0u);
  EXPECT_EQ(get_u32(notes[0].data() + 8), 17u);
  EXPECT_EQ(get_u32(notes[0].data() + 12), 300u);
  EXPECT_EQ(notes[0][16], 0x5A);
  EXPECT_EQ(VoiceNotes::instance().last_sent().bytes.size(), 300u);

  // Only the encoding fails now; no message may go out, and the player is told through an event
  // line.
  backend.ok = false;
  server.clear_received();
  game.send_voice_note();
  EXPECT_TRUE(sent({kMsgVoiceNote}).empty());
  EXPECT_TRUE(event_posted("Voice note failed (see client log)."));
}

TEST_F(ChatSubmit, ChatCommandCutsAt1024) {
  game.send_chat_command(std::string(1030, 'c'));
  const auto m = sent({kMsgChatPlain}, 1);
  ASSERT_EQ(m.size(), 1u);
  // The cut at 1024 leaves room for a terminator after the text, so 1030 letters give 22 + 1024 +
  // 1 = 1047 bytes ending in zero.
  EXPECT_EQ(m[0].size(), 22u + 1024 + 1);
  EXPECT_EQ(m[0].back(), 0);
}

TEST_F(ChatSubmit, NoSocketSendsNothing) {
  // With the socket gone, both the chat line and a raw send have to report false.
  game.m_game_socket.reset();
  EXPECT_FALSE(game.submit_chat_line("hello"));
  EXPECT_FALSE(game.send_raw(reinterpret_cast<const std::uint8_t*>("abcdef"), 6, true));
}

}  // namespace
