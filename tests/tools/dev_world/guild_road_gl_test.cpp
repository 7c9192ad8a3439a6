// The guild window's requests through the program itself (Xvfb): a new
// guild's pending join request accepted from the INFO page and the player
// listed among the members, a member kicked from the MEMBERS page, and an
// item dropped on the BANK page that the vault log then tells of, and the
// leader's figure drawn on the INFO page.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/core/loading/sprite_loaders.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

constexpr const char* kGuildName = "Roadwardens";
// The guild window's tab strip (six tabs of 57 px from x 8) and the INFO
// page's "Pending" button at its foot.
constexpr int kTabY = 70;
constexpr int kInfoTabX = 8 + 28;
constexpr int kMembersTabX = 8 + 57 + 28;
constexpr int kPendingX = 8 + 55;
constexpr int kPendingY = 493 - 30 + 11;
// The join requests form's buttons: "Accept" and "Back".
constexpr int kFormButtonsY = 493 - 34 + 11;
constexpr int kAcceptX = 8 + 35;
constexpr int kBackX = 292 + 30;
// The MEMBERS page: the status column of the second row (a tap there picks
// the member without the menu), and "Kick Player".
constexpr int kStatusX = 300;
constexpr int kSecondRowY = 125 + 18 + 9;
constexpr int kKickX = 360 - 118 + 55;
constexpr int kKickY = 493 - 30 + 11;
// The Guildhall Officer and its menu: Guild, Search Guilds, Bank, Cancel.
constexpr int kGuildhallKind = 8;
const std::vector<std::string> kGuildhallOptions = {"Guild", "Search Guilds", "Bank", "Cancel"};
constexpr int kBankRow = 2;
// The bag's first place and the shield's picture in it; a point of the BANK
// page's grid, and its "Log" button.
constexpr int kBagX = 540;
constexpr int kBagY = 210;
constexpr int kShieldX = kBagX + 32 + 58;
constexpr int kShieldY = kBagY + 44 + 4;
constexpr int kVaultX = kCharacterX + static_cast<int>(180 * kCharacterScale);
constexpr int kVaultY = kCharacterY + static_cast<int>(200 * kCharacterScale);
constexpr int kBankLogX = 180 + 30 + 25;
constexpr int kBankLogY = 493 - 32 + 11;
// The INFO page's leader preview box (70 x 76 at 78 from the window's right
// edge, 110 down), on screen inside the character window, less its frame.
constexpr int kPreviewX = kCharacterX + static_cast<int>((360 - 78 + 1) * kCharacterScale);
constexpr int kPreviewY = kCharacterY + static_cast<int>((110 + 1) * kCharacterScale);
constexpr int kPreviewW = static_cast<int>((70 - 2) * kCharacterScale);
constexpr int kPreviewH = static_cast<int>((76 - 2) * kCharacterScale);
constexpr char kMissingSprite[] = "[NullSprite::draw] sprite missing";

class GuildRoadGl : public RoadFixture {
 protected:
  // Logged in, the class offer closed and the guild founded.
  void found(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(found_guild(x, kGuildName)) << "the new guild never reached the server\n" << context();
  }
  // Taps (dx, dy) of the guild window until the record shows `detail`.
  bool tap_until(qm::test::XTestDriver& x, int dx, int dy, const std::string& detail) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!tap_guild(x, dx, dy)) return false;
      if (qm::test::wait_until([&] { return record_has(dw::stage::kGuild, detail); }, 3s)) return true;
    }
    return false;
  }
};

TEST_F(GuildRoadGl, AcceptAPendingJoinRequestAndSeeTheNewMemberListed) {
  qm::test::XTestDriver x;
  found(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap_guild(x, kInfoTabX, kTabY)) << context();
  ASSERT_TRUE(tap_until(x, kPendingX, kPendingY, "join requests 2")) << "the pending requests never came\n" << context();
  ASSERT_TRUE(tap_until(x, kAcceptX, kFormButtonsY, "accept Tamsin")) << "Accept never reached the server\n" << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kGuild, "join requests 1"); }, 5s))
      << "the form never asked for the list again\n" << context();
  ASSERT_TRUE(tap_guild(x, kBackX, kFormButtonsY)) << context();
  EXPECT_TRUE(tap_until(x, kMembersTabX, kTabY, "members 4")) << "Tamsin is not listed\n" << context();
}

TEST_F(GuildRoadGl, TheInfoPageDrawsTheLeadersFigureFromItsBodySheets) {
  const dw::DemoCharacter* alba = dw::AccountBook::load(game_folder).character_of(kAccount);
  ASSERT_NE(alba, nullptr);
  // The guild record's look kind is the founder's player type, whose body
  // model the preview draws.
  const int kind = dw::player_type_of(alba->gender, alba->appearance);
  const std::string body = qm::loading::kBodyModels[static_cast<std::size_t>(kind - 1)];
  const dw::Rgb8 tunic = dw::archive_colour(body, kSeed);
  const dw::Rgb8 skin = dw::skin_colour(body);
  qm::test::XTestDriver x;
  found(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap_guild(x, kInfoTabX, kTabY)) << context();
  const auto count = [&](const dw::Rgb8& c) {
    return x.count_colour(kPreviewX, kPreviewY, kPreviewW, kPreviewH, {c.r, c.g, c.b}, 12);
  };
  EXPECT_TRUE(qm::test::wait_until([&] { return count(tunic) > 40 && count(skin) > 2; }, 10s))
      << "no leader figure in the preview box (tunic " << count(tunic) << ", skin " << count(skin) << ")\n"
      << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_EQ(client_log().find(kMissingSprite), std::string::npos) << context();
}

TEST_F(GuildRoadGl, KickAMemberFromTheMembersPage) {
  qm::test::XTestDriver x;
  found(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap_until(x, kMembersTabX, kTabY, "members 3")) << context();
  ASSERT_TRUE(tap_guild(x, kStatusX, kSecondRowY)) << context();
  ASSERT_TRUE(tap_until(x, kKickX, kKickY, "kick Bram")) << "the kick never reached the server\n" << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kGuild, "members 2"); }, 5s))
      << "the members list still holds Bram\n" << context();
}

TEST_F(GuildRoadGl, DepositTheShieldOnTheBankPageAndReadItInTheVaultLog) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* officer = npc_of(npcs, kGuildhallKind);
  ASSERT_NE(officer, nullptr) << "no guildhall officer near the start";
  qm::test::XTestDriver x;
  found(x);
  if (HasFatalFailure()) return;
  // The officer's "Bank" opens the guild window on its vault, and the bag.
  x.press_chord({"F10"});
  ASSERT_TRUE(wait_for_frame(x)) << context();
  choose(x, start, *officer, kGuildhallOptions, kBankRow);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kGuild, "vault of 4 items"); }, 10s))
      << "the BANK page never asked for the vault\n" << context();
  // The bag open with its slot count, and the vault's grid drawn with the
  // answer and standing still over two frames.
  ASSERT_TRUE(qm::test::wait_until([&] { return x.count_colour(kBagX, kBagY, 225, 26, kBagSlotText, 24) > 8; }, 10s))
      << "the bag never opened beside the vault\n" << context();
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        const std::vector<qm::test::ScreenPixel> seen = x.pixels(kVaultX - 60, kVaultY - 40, 120, 80);
        return wait_for_frame(x) && wait_for_frame(x) && seen == x.pixels(kVaultX - 60, kVaultY - 40, 120, 80);
      },
      15s))
      << "the vault page never stood still\n" << context();

  const std::string deposited = "deposit from bag slot 1: " + dw::demo_item_terms(dw::kDemoShield).name + " x1";
  bool stored = false;
  for (int attempt = 0; attempt < 3 && !stored; ++attempt) {
    rest_at(x, kShieldX, kShieldY);
    x.hold_button_until(
        kShieldX, kShieldY,
        [&] {
          // Two frames see the button down on the shield before it moves.
          rest_at(x, kShieldX, kShieldY);
          rest_at(x, kShieldX - 100, kShieldY);
          rest_at(x, kVaultX, kVaultY);
          return true;
        },
        15s);
    stored = qm::test::wait_until([&] { return record_has(dw::stage::kGuild, deposited); }, 3s);
  }
  ASSERT_TRUE(stored) << "the shield never reached the vault\n" << context();
  EXPECT_TRUE(tap_until(x, kBankLogX, kBankLogY, "vault log 4")) << "the vault log lacks the deposit\n" << context();
}

}  // namespace
