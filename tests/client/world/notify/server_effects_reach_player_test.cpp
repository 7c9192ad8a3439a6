// Server messages that change what the player sees around the character: a
// strike's afterimages and flashes, the custom dye table, the remembered
// mount and the tile marker of a cast. Each arrives as the network hands it
// to the game and is read back where the drawing or the next start reads it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "client/assets/sprite_draw_params.h"
#include "client/assets/clock.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_names.h"
#include "client/world/screen/world_event_handlers.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/world/notify/player_notices_fixture.h"

namespace qm::test {
namespace {

constexpr std::uint16_t kLeft = 8;
constexpr std::uint16_t kAbove = 9;

class ServerEffectsTest : public PlayerNoticesTest {
 protected:
  void SetUp() override {
    PlayerNoticesTest::SetUp();
    // Two characters beside the player: one to the east, one to the north.
    place(kLeft, kX + 1, kY);
    place(kAbove, kX, kY - 1);
  }

  // The afterimages in the order thrown, by direction, and how strongly each
  // neighbour flashes once the struck flash is due.
  static std::string strike_seen() {
    namespace lunge = qm::client::lunge_fx;
    std::string out = "afterimages";
    for (const auto& image : qm::client::lunge_fx::afterimages()) {
      out += " " + std::to_string(image.object_id) + ">" + std::to_string(image.direction);
    }
    const std::int32_t due =
        static_cast<std::int32_t>(qm::shared::get_time_ms()) + lunge::kStruckDelayMs;
    char flashes[64];
    std::snprintf(flashes, sizeof flashes, "; flashes %.2f %.2f, early %.2f",
                  lunge::struck_flash(kLeft, due), lunge::struck_flash(kAbove, due),
                  lunge::struck_flash(kLeft, due - 1));
    return out + flashes;
  }

  // The dye fields a layer dyed with entry `entry` is drawn with.
  static std::string dye_seen(int entry) {
    qm::shared::sprite::SpriteDrawParams params;
    apply_custom_dye(params, entry);
    return "dye " + std::to_string(entry) + ": mode " + std::to_string(params.detail_mode) + " (" +
           std::to_string(params.detail_r) + "," + std::to_string(params.detail_g) + "," +
           std::to_string(params.detail_b) + ") hue " + std::to_string(params.detail_hue);
  }

  // The mount the character enters the world on next time, and the file.
  std::string mount_seen() const {
    return "Hero rides " + std::to_string(mount_id_by_name("Hero")) + "; file '" +
           SettingsTestHome::read(folder.path() / "save" / "mounts.cfg") + "'";
  }

  // The tile markers on the map: their pixel position and the object lit.
  std::string markers_seen() const {
    std::string out = "markers";
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      const CEffect* effect = game.effects->slot(i);
      if (effect == nullptr || effect->type != 257) continue;
      out += " (" + std::to_string(effect->x) + "," + std::to_string(effect->y) + ")";
    }
    return out;
  }

  static MessageBuilder cast(int x, int y, int kind) {
    return MessageBuilder(world_events::kMsgWorldEvent, world_events::kEventCast)
        .i16(6, static_cast<std::int16_t>(x))
        .i16(8, static_cast<std::int16_t>(y))
        .i16(10, static_cast<std::int16_t>(x + 2))
        .i16(12, static_cast<std::int16_t>(y + 2))
        .i16(14, static_cast<std::int16_t>(kind))
        .length(20);
  }
};

TEST_F(ServerEffectsTest, EachMessageChangesWhatThePlayerSees) {
  struct Case {
    const char* name;
    MessageBuilder message;
    std::function<std::string()> seen;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"a strike beside two characters lunges at each, and each flashes later",
       message(3142).i16(6, kX).i16(8, kY), [] { return strike_seen(); },
       "afterimages; flashes 0.00 0.00, early 0.00",
       "afterimages 7>1 7>3; flashes 0.60 0.60, early 0.00"},
      {"the custom dye table reaches the layers dyed with its entries",
       message(3146).u16(6, 2).u8(8, 9).u8(9, 2).u8(10, 11).u8(11, 22).u8(12, 33).u16(13, 444)
           .u8(15, 255).u8(16, 1).u8(17, 1).u8(18, 2).u8(19, 3).u16(20, 7),
       [] { return dye_seen(9) + "; " + dye_seen(255); },
       "dye 9: mode 0 (0,0,0) hue 0; dye 255: mode 0 (0,0,0) hue 0",
       "dye 9: mode 2 (11,22,33) hue 444; dye 255: mode 1 (1,2,3) hue 7"},
      {"the mount notice remembers the mount for the character's next start",
       message(3879).u16(6, 755).u16(8, 20).u8(10, 7).u8(11, 1), [this] { return mount_seen(); },
       "Hero rides 0; file ''", "Hero rides 7; file 'Hero=7\n'"},
      {"a cast of kind 257 marks its tile once, above the tile",
       cast(kX, kY, 257), [this] { return markers_seen(); }, "markers",
       "markers (3200,3165)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.seen(), c.before);
    deliver(c.message);
    EXPECT_EQ(c.seen(), c.after);
  }
  // A second cast on the marked tile adds no second marker.
  deliver(cast(kX, kY, 257));
  EXPECT_EQ(markers_seen(), "markers (3200,3165)");
}

TEST_F(ServerEffectsTest, AStrikeWithNoOneAroundLungesWhereTheStrikerFaces) {
  game.map_data->cell_at(kX + 1, kY)->object_id = 0;
  game.map_data->cell_at(kX + 1, kY)->object_type = 0;
  game.map_data->cell_at(kX, kY - 1)->object_id = 0;
  game.map_data->cell_at(kX, kY - 1)->object_type = 0;
  game.map_data->cell_at(kX, kY)->animation.direction = 6;
  deliver(message(3142).i16(6, kX).i16(8, kY));
  EXPECT_EQ(strike_seen(), "afterimages 7>6; flashes 0.00 0.00, early 0.00");
}

TEST_F(ServerEffectsTest, AStrikeInItsAttackAnimationStartsWithTheAnimation) {
  struct Case {
    const char* name;
    std::uint8_t action;
    std::uint32_t began_ms_ago;  // three frames of 100 ms, the last one running
    std::int32_t age_ms;         // of the afterimages when thrown
  };
  const Case cases[] = {
      {"attack begun 200 ms ago", 3, 200, 200},
      {"second attack begun 300 ms ago", 8, 300, 300},
      {"attack begun 400 ms ago", 3, 400, 0},
      {"walking", 1, 200, 0},
  };
  MapCell* striker = game.map_data->cell_at(kX, kY);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock_ms += 1000;  // the earlier case's afterimages have run their time
    striker->animation.action = c.action;
    striker->animation.frame_ms = 100;
    striker->animation.frame = static_cast<std::uint8_t>((c.began_ms_ago - 1) / 100);
    striker->animation.last_step_ms =
        static_cast<std::uint32_t>(clock_ms) - (c.began_ms_ago - 100 * striker->animation.frame);
    deliver(message(3142).i16(6, kX).i16(8, kY));
    ASSERT_FALSE(qm::client::lunge_fx::afterimages().empty());
    EXPECT_EQ(static_cast<std::int32_t>(clock_ms) - qm::client::lunge_fx::afterimages().back().start_ms,
              c.age_ms);
  }
}

TEST_F(ServerEffectsTest, ALaterStrikeThatStartedEarlierKeepsTheFlashesAlreadyDue) {
  namespace lunge = qm::client::lunge_fx;
  constexpr std::uint16_t kOther = 20;
  constexpr std::uint16_t kOthersNeighbour = 21;
  place(kOther, kX + 5, kY + 5);
  place(kOthersNeighbour, kX + 6, kY + 5);
  const std::int32_t first_due =
      static_cast<std::int32_t>(qm::shared::get_time_ms()) + lunge::kStruckDelayMs;
  deliver(message(3142).i16(6, kX).i16(8, kY));
  // 100 ms on, the other character's strike belongs to an attack that began
  // 250 ms ago, so its flashes fall due before the first strike's.
  clock_ms += 100;
  MapCell* other = game.map_data->cell_at(kX + 5, kY + 5);
  other->animation.action = 3;
  other->animation.frame_ms = 100;
  other->animation.frame = 2;
  other->animation.last_step_ms = static_cast<std::uint32_t>(clock_ms) - 50;
  deliver(message(3142).i16(6, kX + 5).i16(8, kY + 5));
  EXPECT_FLOAT_EQ(lunge::struck_flash(kOthersNeighbour, first_due - 150), 0.6f);
  EXPECT_FLOAT_EQ(lunge::struck_flash(kLeft, first_due), 0.6f);
  EXPECT_FLOAT_EQ(lunge::struck_flash(kAbove, first_due), 0.6f);
}

TEST_F(ServerEffectsTest, StrikesThatNameNoPlayerCharacterShowNothing) {
  struct Case {
    const char* name;
    int x;
    int y;
    std::int16_t player_type;  // of the object on the player's tile
  };
  const Case cases[] = {
      {"an empty tile", kX + 5, kY + 5, 1},
      {"a monster", kX, kY, 10},
      {"outside the object window", kX + 60, kY, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.map_data->cell_at(kX, kY)->object_type = c.player_type;
    deliver(message(3142).i16(6, static_cast<std::int16_t>(c.x)).i16(8, static_cast<std::int16_t>(c.y)));
    EXPECT_EQ(strike_seen(), "afterimages; flashes 0.00 0.00, early 0.00");
  }
}

TEST_F(ServerEffectsTest, CutOrDamagedMessagesAreIgnoredAndKeepWhatWasThere) {
  custom_dye_table()[4] = CustomDyeEntry{1, 5, 6, 7, 8};
  const std::string dye_before = dye_seen(4);
  struct Case {
    const char* name;
    MessageBuilder message;
  };
  const Case cases[] = {
      {"a strike without its y", message(3142).i16(6, kX).length(9)},
      {"a mount notice without its riding byte", message(3879).u16(6, 500).u8(10, 7).length(11)},
      {"a dye table without its count", message(3146).length(7)},
      {"a dye table counting more entries than it holds",
       message(3146).u16(6, 2).u8(8, 9).u8(9, 2).length(15 + 6)},
      {"a dye table counting past the table", message(3146).u16(6, 257).length(8 + 257 * 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deliver(c.message);
    EXPECT_EQ(strike_seen(), "afterimages; flashes 0.00 0.00, early 0.00");
    EXPECT_EQ(mount_seen(), "Hero rides 0; file ''");
    EXPECT_FALSE(game.mount_state.summoned);
    EXPECT_EQ(dye_seen(4), dye_before);
  }
  // An entry with a mode no draw knows stays empty; the rest of the table loads.
  deliver(message(3146).u16(6, 2).u8(8, 9).u8(9, 3).u8(10, 1).u8(15, 10).u8(16, 2).u8(17, 4).length(22));
  EXPECT_EQ(dye_seen(9), "dye 9: mode 0 (0,0,0) hue 0");
  EXPECT_EQ(dye_seen(10), "dye 10: mode 2 (4,0,0) hue 0");
  EXPECT_EQ(dye_seen(4), "dye 4: mode 0 (0,0,0) hue 0") << "a new table replaces the old";
}

TEST_F(ServerEffectsTest, AMountIsRememberedOnlyForANameTheFileCanHold) {
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"Evil\nAna=1", ""},
      {"Eq=ual", ""},
      {"Cr\r", ""},
      {"Hero", "Hero=7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->name = c.name;
    deliver(message(3879).u16(6, 755).u16(8, 20).u8(10, 7).u8(11, 1));
    EXPECT_EQ(SettingsTestHome::read(folder.path() / "save" / "mounts.cfg"), c.file);
  }
}

TEST(MountNamesFile, ReadsTheLinesItWritesAndSkipsLinesWithoutAName) {
  struct Case {
    const char* text;
    std::map<std::string, int> names;
  };
  const Case cases[] = {
      {"Ana=7\nBo=12\n", {{"Ana", 7}, {"Bo", 12}}},
      {"Ana=7\nAna=3\n", {{"Ana", 3}}},
      {"=5\nno equals\nCid=x9\nDee=4x\r\n", {{"Cid", 0}, {"Dee", 4}}},
      {"Eve=99999999999999\n", {{"Eve", 999999999}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_mount_names_text(c.text), c.names) << c.text;
  }
  EXPECT_EQ(write_mount_names_text({{"Bo", 12}, {"Ana", 7}}), "Ana=7\nBo=12\n");
}

}  // namespace
}  // namespace qm::test
