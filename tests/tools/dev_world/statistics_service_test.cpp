// The development server's statistics as the statistics window asks for
// them: one notice of the exact size the client reads, figures that look
// like a played character's and boss cards the client can name and picture.
#include "tools/dev_world/statistics_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_sets.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Reads figure n of a statistics notice as a signed 64-bit number stored low byte first. The
// figures start at byte 6, so figure 2 lies in bytes 22 to 29. The loop runs from the highest byte
// down, so each shift makes room for the next lower one.
std::int64_t value_at(const Bytes& m, std::size_t n) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | m[6 + 8 * n + static_cast<std::size_t>(i)];
  return static_cast<std::int64_t>(v);
}

// The connection belongs to the fixture, so a test can compare an answer with the same character
// sheet the service read. Requests are handled at a fixed time, 50000.
class DevStatistics : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 50000); }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevStatistics, TheRequestIsAnsweredWithOneNoticeOfTheClientsSize) {
  Bytes request(net::kCommonCommandSize, 0);
  make_common_command(request.data(), dw::kCmdStatistics, 20, 20, 0);
  const dw::Reply reply = send(request);
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  ASSERT_EQ(m.size(), dw::kStatisticsBytes);
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(type_of(m), dw::kStatisticsNotice);
  EXPECT_EQ(value_at(m, 0), conn.sheet.level) << "the level is the character's own";
  // The whole notice must equal the bytes built directly from the level, so the service adds
  // nothing that depends on the connection or the time.
  EXPECT_EQ(m, dw::statistics_bytes(conn.sheet.level));
}

TEST_F(DevStatistics, FiguresLookPlayedAndEveryFormatHasSomethingToShow) {
  const auto values = dw::demo_statistics(7);
  EXPECT_EQ(values[0], 7);
  EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](std::int64_t v) { return v >= 0; }));
  // Zero is allowed for some figures, but more than 40 must be positive, so an almost empty window
  // fails here.
  EXPECT_GT(std::count_if(values.begin(), values.end(), [](std::int64_t v) { return v > 0; }), 40);
  EXPECT_GT(values[6], 1) << "an age in days";
  EXPECT_GE(values[7], 3600) << "hours played";
  EXPECT_GT(values[24], 1000) << "grouped digits";
  const Bytes m = dw::statistics_bytes(7);
  for (std::size_t n = 0; n < values.size(); ++n) EXPECT_EQ(value_at(m, n), values[n]) << n;
}

TEST_F(DevStatistics, BossCardsOfBothGroupsAreNamedAndPicturedByTheClient) {
  const Bytes m = dw::statistics_bytes(5);
  const auto bosses = dw::demo_boss_kills();
  // The count follows the figures: 406 is 6 + 50 * 8. It is asserted, because the loop below reads
  // one record per boss straight from the buffer.
  ASSERT_EQ(net::get_u16(m.data() + 406), bosses.size());
  // Indexed by the group number itself, 1 or 2, so slot 0 stays unused. The assertion before the
  // increment keeps the index inside the array.
  std::array<int, 3> per_group{};
  const auto archives = dw::placeholder_archives();
  // The window pictures type t from key 16444 + 56 t: the fifth sheet of the
  // monster set loaded into owner type t's block.
  std::vector<std::span<const qm::loading::StageSet>> monster_sets = {
      qm::loading::kMonsterSetsA, qm::loading::kMonsterSetsB, qm::loading::kMonsterSetsWild,
      qm::loading::kMonsterSetsC, qm::loading::kMonsterSetsD};
  for (std::size_t k = 0; k < bosses.size(); ++k) {
    // A record takes 7 bytes: the type in two, the group in one, the kills in four. Record 1
    // therefore starts at byte 415.
    const std::uint8_t* r = m.data() + 408 + 7 * k;
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(r)), bosses[k].npc_type);
    EXPECT_EQ(r[2], bosses[k].group);
    EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(r + 3)), bosses[k].kills);
    ASSERT_TRUE(bosses[k].group == 1 || bosses[k].group == 2);
    ++per_group[bosses[k].group];
    const auto named = std::find_if(dw::kDemoBossKinds.begin(), dw::kDemoBossKinds.end(),
                                    [&](const dw::DemoBossKind& b) { return b.npc_type == bosses[k].npc_type; });
    EXPECT_NE(named, dw::kDemoBossKinds.end()) << "type " << bosses[k].npc_type << " is in the NPC table";
    EXPECT_GT(bosses[k].npc_type, 9) << "lower types get no picture";
    bool pictured = false;
    for (const auto sets : monster_sets) {
      for (const qm::loading::StageSet& set : sets) {
        // A set counts only if it starts exactly at the type's block and reaches the fifth sheet,
        // the one the window draws. For type 10 that picture has key 16444 + 560 = 17004.
        if (set.first != qm::loading_keys::npc_block_key(bosses[k].npc_type) || set.count < 5) continue;
        // The generated world writes that set's archive with enough sheets.
        for (const dw::PlaceholderArchive& archive : archives) {
          // One matching archive in one of the sets is enough, so the result is gathered with "or"
          // and later mismatches cannot clear it.
          pictured |= archive.name == set.archive && archive.sprites >= 5;
        }
      }
    }
    EXPECT_TRUE(pictured) << "type " << bosses[k].npc_type;
  }
  EXPECT_GT(per_group[2], 4) << "a second row of boss cards";
  EXPECT_GT(per_group[1], 0);
}

}  // namespace
