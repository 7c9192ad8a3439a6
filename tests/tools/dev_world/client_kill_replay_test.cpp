// Deaths and kills of the development world with the game's own client:
// "/dev die" leaves the player at 0 hit points with Bram's recap on the death
// screen, "/dev kill" sends the kill and later the upload request, the
// request for the killer's camera names the last clip, and accepting the
// resurrection brings the player back.
#include "tools/dev_world/kill_replay_demo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "tests/tools/dev_world/client_in_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Plays deaths and kills against the service and checks both the raw messages and what the client
// makes of them. Chat lines start a death or a kill, service->tick with a chosen time brings the
// delayed upload request, and enemy_camera() asks for the last clip. Kill-replay answers are
// decoded into this struct by read_notice(), while hit points and the recap are read from record
// and the death screen. Times are passed in by hand, so nothing waits on a real clock.
struct Notice {
  std::uint8_t kind = 0;
  std::string id, token, name;
};

// Reads a fixed-width text field up to its first zero byte, or to its full width if there is none,
// so it never runs into the next field.
std::string field(const Bytes& m, std::size_t at, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(m.data() + at);
  return std::string(text, strnlen(text, size));
}

// The kill-replay notice as the client's layout reads it.
Notice read_notice(const Bytes& m) {
  // These checks are non-fatal because a fatal one cannot be used in a function that returns a
  // value. The size test below guards the reads instead and gives an empty notice for a short
  // message.
  EXPECT_EQ(m.size(), dw::kKillReplayNoticeSize);
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(m.data() + 4), dw::kNotifyKillReplay);
  if (m.size() < dw::kKillReplayNoticeSize) return {};
  // The id takes bytes 10 to 42, the token 43 to 75 and the name 76 to 91. The 33-byte fields hold
  // 32 characters and a closing zero.
  return {m[6], field(m, 10, 33), field(m, 43, 33), field(m, 76, 16)};
}

class ClientKillReplay : public dw::test_world::ClientWithBag {
 protected:
  // Starts from full hit points, so that a later 0 is the effect of the death message and not the
  // record's initial value.
  void SetUp() override {
    ClientWithBag::SetUp();
    record.hp = dw::kPlayerHitPoints;
  }
  // The whole command is built first and then cut to the size asked for, so a short request
  // differs from a good one in length alone.
  dw::Reply enemy_camera(std::size_t size = net::kCommonCommandSize) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), dw::kCmdEnemyCamera, static_cast<std::int16_t>(start.x),
                        static_cast<std::int16_t>(start.y), 0, 6500);
    m.resize(size);
    return to_client(service->handle(connection, m, 7000));
  }
  // Casting to a reference throws if the dialog is of another type, so the test fails there
  // instead of reading a wrong object.
  DialogBox_DeathScreen& death_screen() {
    return dynamic_cast<DialogBox_DeathScreen&>(*get_game_screen()->dialogs()->get_dialog(dialog_id::kDeathScreen));
  }
};

TEST_F(ClientKillReplay, DevDieLeavesThePlayerAtNoHitPointsWithBramsRecap) {
  const dw::Reply reply = chat(std::string(dw::kDieLine));
  // The hit points come first and the recap second. chat() has already fed both to the client, so
  // the record and the screen can be checked at once.
  ASSERT_EQ(reply.messages.size(), 2u);
  EXPECT_EQ(net::get_u16(reply.messages[0].data() + 4), dw::kNotifyHitPoints);
  EXPECT_EQ(record.hp, 0) << "the death screen opens on no hit points";

  const Bytes& recap_message = reply.messages[1];
  EXPECT_EQ(net::get_u16(recap_message.data() + 4), dw::kNotifyDeathRecap);
  ASSERT_EQ(recap_message.size(), kDeathRecapSize);
  EXPECT_EQ(recap_message[26], 1) << "a player killed";
  const DialogBox_DeathScreen& screen = death_screen();
  ASSERT_TRUE(screen.recap_present);
  EXPECT_EQ(screen.recap.killer_name(), "Bram");
  // Bram is the one source, so his damage and the total are both the player's full hit points.
  EXPECT_EQ(screen.recap.total_damage(), dw::kPlayerHitPoints);
  ASSERT_EQ(screen.recap.shown_sources(), 1);
  EXPECT_EQ(screen.recap.source(0).name, "Bram");
  EXPECT_EQ(screen.recap.source(0).damage, dw::kPlayerHitPoints);
  EXPECT_EQ(world.record.lines().back(), "dev die by Bram");
}

TEST_F(ClientKillReplay, AcceptingTheResurrectionBringsThePlayerBack) {
  chat(std::string(dw::kDieLine));
  ASSERT_EQ(record.hp, 0);
  // The acceptance is just the message id and two zero bytes. The death above has to come first,
  // as it is what there is to revive from.
  Bytes accept(6, 0);
  net::put_u32(accept.data(), dw::kMsgResurrectAccept);
  const dw::Reply reply = to_client(service->handle(connection, accept, 8000));
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(record.hp, dw::kPlayerHitPoints);
  EXPECT_EQ(world.record.lines().back(), "dev revived");
}

TEST_F(ClientKillReplay, DevKillSendsTheKillThenTheUploadRequestWithAFreshIdAndToken) {
  const dw::Reply kill = chat(std::string(dw::kKillLine));
  ASSERT_EQ(kill.messages.size(), 1u);
  const Notice first = read_notice(kill.messages[0]);
  EXPECT_EQ(first.kind, dw::kKillReplayKill);
  EXPECT_EQ(first.name, "Bram");
  EXPECT_TRUE(first.id.empty());
  EXPECT_TRUE(first.token.empty());

  // chat() sends the kill at 6000 ms, so the request is due at exactly 6000 plus the delay; one
  // millisecond earlier there must be nothing.
  EXPECT_TRUE(service->tick(connection, 6000 + dw::kUploadAskDelayMs - 1).messages.empty()) << "not yet";
  const dw::Reply ask = to_client(service->tick(connection, 6000 + dw::kUploadAskDelayMs));
  ASSERT_EQ(ask.messages.size(), 1u);
  const Notice upload = read_notice(ask.messages[0]);
  EXPECT_EQ(upload.kind, dw::kKillReplayUpload);
  EXPECT_EQ(upload.name, "Bram");
  EXPECT_TRUE(dw::is_kill_replay_key(upload.id)) << upload.id;
  EXPECT_TRUE(dw::is_kill_replay_key(upload.token)) << upload.token;
  EXPECT_NE(upload.id, upload.token);
  EXPECT_TRUE(service->tick(connection, 20000).messages.empty()) << "asked once";

  // The second kill is also made at 6000 ms, so the same tick time is due again even though 20000
  // was ticked before.
  chat(std::string(dw::kKillLine));
  const dw::Reply again = service->tick(connection, 6000 + dw::kUploadAskDelayMs);
  ASSERT_EQ(again.messages.size(), 1u);
  const Notice second = read_notice(again.messages[0]);
  EXPECT_NE(second.id, upload.id) << "each kill a new id";
  EXPECT_NE(second.token, upload.token);
}

TEST_F(ClientKillReplay, TheKillersCameraIsUnavailableUntilAClipWasUploaded) {
  const dw::Reply before = enemy_camera();
  ASSERT_EQ(before.messages.size(), 1u);
  EXPECT_EQ(read_notice(before.messages[0]).kind, dw::kKillReplayUnavailable);
  EXPECT_EQ(world.record.lines().back(), "dev enemy camera unavailable");

  const std::string older = dw::make_kill_replay_key();
  const std::string id = dw::make_kill_replay_key();
  const std::string token = dw::make_kill_replay_key();
  // Both clips share one token, so the id is what shows which of them was chosen.
  ASSERT_EQ(service->kill_replays().upload(older, token, "100", "older"), 200);
  ASSERT_EQ(service->kill_replays().upload(id, token, "7000", "clip"), 200);
  // A failed recording comes after the two uploads. The camera has to pass over it and name the
  // last clip that was really uploaded.
  ASSERT_TRUE(service->kill_replays().fail(dw::make_kill_replay_key(), token));
  const dw::Reply after = enemy_camera();
  ASSERT_EQ(after.messages.size(), 1u);
  const Notice ready = read_notice(after.messages[0]);
  EXPECT_EQ(ready.kind, dw::kKillReplayReady);
  EXPECT_EQ(ready.id, id) << "the newest clip that is there";
  EXPECT_EQ(ready.token, token);
  EXPECT_EQ(ready.name, "Bram");

  EXPECT_TRUE(enemy_camera(net::kCommonCommandSize - 1).messages.empty()) << "a short request has no answer";
  // The common command is 27 bytes, so one byte less is recorded as 26.
  EXPECT_EQ(world.record.lines().back(), "dev enemy camera refused: 26 bytes");
}

// Text that is too long is cut to leave room for the closing zero: 40 characters become 32 in the
// 33-byte fields, and the 26 letters become 15, ending at O, in the 16-byte name.
TEST(KillReplayNotice, FieldsLongerThanTheirRoomEndInsideIt) {
  const Bytes m = dw::kill_replay_notice(dw::kKillReplayReady, std::string(40, 'a'), std::string(40, 'b'),
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  ASSERT_EQ(m.size(), dw::kKillReplayNoticeSize);
  EXPECT_EQ(field(m, 10, 33), std::string(32, 'a'));
  EXPECT_EQ(field(m, 43, 33), std::string(32, 'b'));
  EXPECT_EQ(field(m, 76, 16), "ABCDEFGHIJKLMNO");
}

}  // namespace
