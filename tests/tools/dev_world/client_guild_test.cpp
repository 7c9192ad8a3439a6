// The demo guild on the client: the server's guild replies go through the
// game's own message entry with the game screen current, and the game's own
// guild name and rank follow them from no guild, through the founding, to
// the disband.
#include <gtest/gtest.h>

#include <string>

#include "client/windows/chat/event_message_log.h"
#include "client/world/notify/guild_notice_texts.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/guild_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientGuild : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    EventMessageLog::instance().clear();
    ClientWithBag::SetUp();
  }
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  static Bytes request(std::uint16_t type, std::size_t size = 6) {
    return qm::test::MessageBuilder(dw::kGuildRequestId, type).length(size).bytes();
  }
  std::string guild_name() const { return std::string(game.guild_name.data()); }
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
};

TEST_F(ClientGuild, TheClientFollowsTheDemoGuildFromFoundingToDisband) {
  // An old guild the client still remembers is cleared by the short record.
  game.guild_name[0] = 'X';
  game.guild_rank = 2;
  deliver(request(25));
  EXPECT_EQ(guild_name(), "");
  EXPECT_EQ(game.guild_rank, -1);

  Bytes create = request(1, 30);
  std::string("Ironwood").copy(reinterpret_cast<char*>(create.data() + 6), 8);
  deliver(create);
  EXPECT_TRUE(posted(guild_text::kCreated));
  EXPECT_EQ(game.guild_rank, 0);

  Bytes icon = request(56, 7);
  icon[6] = 3;
  deliver(icon);
  deliver(request(25));
  deliver(request(23));
  EXPECT_EQ(guild_name(), "Ironwood") << "the name comes from the server's record";
  EXPECT_EQ(game.guild_rank, 0) << "the player leads";
  EXPECT_EQ(game.guild_mark, 3);
  EXPECT_EQ(game.guild_role_bits, 0);

  deliver(request(3));
  EXPECT_TRUE(posted(guild_text::kDisbanded));
  EXPECT_EQ(guild_name(), "");
  EXPECT_EQ(game.guild_rank, -1);
}

}  // namespace
