// Voice notes between the development server and the game's own client:
// "/dev voice" brings Bram's demo note to the party tab, and a note the
// player sends is accepted and comes back as a note from its sender.
#include "tools/dev_world/voice_note_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/media/voice_codec.h"
#include "client/media/voice_notes.h"
#include "client/net/messages.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/art_voice_note.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace codec = qm::client::voice_codec;
using dw::Bytes;

constexpr int kPartyTab = 3;

class ClientVoice : public dw::test_world::ClientWithBag {
 protected:
  // Both managers are singletons that outlive a test, so they are emptied after the base set-up
  // and again before the base is torn down. The tests rely on it: they look up notes by the ids 1
  // and 2, which holds only if counting starts anew.
  void SetUp() override {
    ClientWithBag::SetUp();
    VoiceNotes::instance().reset();
    ChatManager::instance().reset();
  }
  void TearDown() override {
    VoiceNotes::instance().reset();
    ChatManager::instance().reset();
    ClientWithBag::TearDown();
  }
  // Copies the texts in the manager's own order, where index 0 is the newest line.
  static std::vector<std::string> party_lines() {
    std::vector<std::string> out;
    const ChatManager& chat = ChatManager::instance();
    for (int i = 0; i < chat.line_count(kPartyTab); ++i) out.push_back(chat.line(kPartyTab, i)->text);
    return out;
  }
};

TEST_F(ClientVoice, DevVoiceBringsBramsNoteToThePartyTab) {
  ASSERT_TRUE(codec::available()) << "the world's note needs the media library";
  ASSERT_FALSE(map->voice_note().empty()) << "the generator wrote the demo note";
  const dw::Reply reply = chat(std::string(dw::kVoiceLine));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(m.data() + 4), dw::kNotifyVoiceNote);
  // The stream follows a 28-byte head, so the message is exactly that much longer than the note.
  EXPECT_EQ(m.size(), 28u + map->voice_note().size());

  ASSERT_EQ(VoiceNotes::instance().received_count(), 1);
  const VoiceNotes::Note* note = VoiceNotes::instance().find(1);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->sender, "Bram");
  EXPECT_FALSE(note->played);
  EXPECT_EQ(note->frames, map->voice_note_frames());
  // The callback does nothing; the walk is used only for the number of frames it returns, which
  // must agree with the count sent beside the stream.
  EXPECT_EQ(codec::walk_stream(note->bytes.data(), note->bytes.size(), [](const std::uint8_t*, std::size_t) {}),
            note->frames);
  EXPECT_EQ(party_lines(), std::vector<std::string>{"[Party] Bram sent a voice note (2s) - click to play"});
  // The chat line carries the note's id, the same 1 that finds the note above; this ties the line
  // to its recording.
  EXPECT_EQ(ChatManager::instance().line(kPartyTab, 0)->voice_note_id, 1);

  codec::Decoded decoded;
  ASSERT_TRUE(codec::decode(note->bytes.data(), note->bytes.size(), decoded));
  // The cast keeps the fraction: at a rate of 48000, 67200 samples give 1.4, where whole-number
  // division would give 1. The chat line shows whole seconds, hence its 2s for the same note.
  EXPECT_NEAR(static_cast<double>(decoded.samples.size()) / decoded.rate, 1.4, 0.1) << "the chirp's length";
  EXPECT_EQ(world.record.lines().back(), "dev voice from Bram " + std::to_string(note->frames) + " frames");
}

TEST_F(ClientVoice, ASentNoteIsAcceptedAndComesBackFromItsSender) {
  const dw::DemoVoiceNote demo = dw::make_demo_voice_note();
  ASSERT_GT(demo.frames, 0);
  // The upload below goes straight to the service and not through the client's sending code, so
  // the client's own copy is stored by hand. This has to happen before the answers arrive.
  VoiceNotes::instance().keep_last_sent(demo.stream.data(), demo.stream.size(), demo.frames);
  const std::vector<std::uint8_t> upload = make_voice_note_message(demo.stream.data(), demo.stream.size(), demo.frames);
  const dw::Reply reply = to_client(service->handle(connection, upload, 7000));
  // The first answer is the verdict on the upload, the second brings the note back. They become
  // two notes on the client: id 1 is the player's own and already played, id 2 is the echo and
  // still unplayed.
  ASSERT_EQ(reply.messages.size(), 2u);
  const Bytes& result = reply.messages[0];
  EXPECT_EQ(net::get_u16(result.data() + 4), dw::kNotifyVoiceResult);
  EXPECT_EQ(result[6], 0) << "accepted";
  EXPECT_EQ(result[7], 1) << "one online";
  EXPECT_NE(result[8], 1) << "on the party";

  VoiceNotes& notes = VoiceNotes::instance();
  EXPECT_EQ(notes.pending_count(), 0);
  ASSERT_EQ(notes.received_count(), 2);
  EXPECT_TRUE(notes.find(1)->played) << "the own note";
  EXPECT_EQ(notes.find(1)->bytes, demo.stream);
  EXPECT_EQ(notes.find(2)->sender, "Alba");
  EXPECT_EQ(notes.find(2)->bytes, demo.stream);
  EXPECT_EQ(notes.unplayed_count(), 1) << "the echo plays as a peer's";
  // Newest first.
  EXPECT_EQ(party_lines(), (std::vector<std::string>{"[Party] Alba sent a voice note (2s) - click to play",
                                                     "Alba sent a voice note - click to play"}));
}

// Calls the answering function directly, without connection or client, since only the verdict
// matters here.
TEST_F(ClientVoice, BrokenUploadsAreRefusedAsTooLong) {
  struct Case {
    const char* name;
    Bytes message;
  };
  // The temporary vector lives until the end of this statement, long enough for the message to be
  // built from it. The message announces 40 stream bytes; cut to 30 bytes in all, it cannot hold
  // them.
  Bytes past_end = make_voice_note_message(std::vector<std::uint8_t>(40, 1).data(), 40, 2);
  past_end.resize(30);
  Bytes empty = make_voice_note_message(nullptr, 0, 0);
  const Case cases[] = {{"stream past the end", past_end}, {"empty stream", empty}};
  for (const Case& c : cases) {
    const dw::VoiceAnswer answer = dw::answer_voice_upload(c.message, "Alba");
    ASSERT_EQ(answer.messages.size(), 1u) << c.name;
    // Byte 6 is the verdict that reads 0 for an accepted note; 3 is the refusal expected for both
    // cases.
    EXPECT_EQ(answer.messages[0][6], 3) << c.name;
  }
}

}  // namespace
