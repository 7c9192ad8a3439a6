// "/dev mount N" and "/dev pet": what the server sends for each (the
// player's own appearance refresh with the mount, the pet leaving and coming
// back named by its list key, then its entry), and the game's own client
// starting both reveals from those bytes.
#include "tools/dev_world/summon_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "client/effects/character/mount_summon_fx.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/effect_triggers.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

constexpr std::size_t kEventLookAt = 26;
// The mount byte is counted from the start of the look, so its place in the event is the sum of
// both offsets.
constexpr std::size_t kEventMountAt = kEventLookAt + dw::kAppearanceMountByte;
constexpr std::size_t kNpcNameAt = 15;
constexpr std::uint16_t kObjectRefresh = 100;

// The player on foot at tile 30, 12. The position checks below expect exactly these coordinates.
dw::PlayerView alba() {
  dw::PlayerView view;
  view.name = "Alba";
  view.player_type = 4;
  view.tile = {30, 12};
  return view;
}

// Signed on purpose: a tile of -1 arrives as 0xFFFF and would read as 65535 without the cast.
std::int16_t i16(const dw::Bytes& m, std::size_t at) { return static_cast<std::int16_t>(net::get_u16(m.data() + at)); }

TEST(MountLine, PutsThePlayerOnTheMountThroughTheirOwnRefreshEvent) {
  struct Case {
    const char* line;
    std::uint8_t mount;
    const char* record;
  };
  const Case cases[] = {{"/dev mount 3", 3, "mount 3"}, {"/dev mount 24", 24, "mount 24"}, {"/dev mount 0", 0, "mount off"}};
  std::array<std::uint8_t, 68> worn{};
  worn[30] = 0x42;  // something worn, carried along unchanged
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The mount before is 7, which no case asks for, so the old and the new value cannot be
    // confused in the two messages. The call takes this variable by reference and leaves the new
    // mount in it.
    std::uint8_t drawn = 7;
    const std::optional<dw::SummonAnswer> answer = dw::answer_mount_line(c.line, drawn, alba(), worn);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->record, c.record);
    EXPECT_EQ(drawn, c.mount);
    // The mount before, then the new one: the client sees the change.
    ASSERT_EQ(answer->messages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      const dw::Bytes& m = answer->messages[i];
      ASSERT_EQ(m.size(), 165u);
      EXPECT_EQ(net::get_u32(m.data()), dw::kObjectEventId);
      EXPECT_EQ(net::get_u16(m.data() + 4), kObjectRefresh);
      EXPECT_EQ(net::get_u16(m.data() + 6), dw::kPlayerObjectId);
      EXPECT_EQ(i16(m, 8), 30);
      EXPECT_EQ(i16(m, 10), 12);
      // The string is read up to the first zero byte, so this also proves that the name is
      // terminated right after its last letter.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 15)), "Alba");
      EXPECT_EQ(m[kEventLookAt + 30], 0x42);
    }
    // Order matters here: the first refresh names the mount before, the second the one asked for.
    // With "/dev mount 3" byte kEventMountAt goes from 7 to 3.
    EXPECT_EQ(answer->messages[0][kEventMountAt], 7);
    EXPECT_EQ(answer->messages[1][kEventMountAt], c.mount);
  }
}

// A refusal is still an answer: the optional holds a record line but no messages. The range ends
// at 24, which the test above accepts, and trailing letters or a number too large for an integer
// are refused as well.
TEST(MountLine, RefusesNumbersOutOfRangeAndSendsNothing) {
  for (const char* line : {"/dev mount 25", "/dev mount -1", "/dev mount x", "/dev mount 3x", "/dev mount ",
                           "/dev mount 99999999999"}) {
    SCOPED_TRACE(line);
    std::uint8_t drawn = 4;
    const std::optional<dw::SummonAnswer> answer = dw::answer_mount_line(line, drawn, alba(), {});
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->messages.empty());
    EXPECT_EQ(answer->record, "mount refused: 0 to 24");
    EXPECT_EQ(drawn, 4) << "the player stays on the mount they had";
  }
}

TEST(MountLine, OtherLinesAreNotItsOwn) {
  // These lines give an empty optional, not a refusal. "/dev mount" without the space after it
  // belongs here, while "/dev mount " with it is refused as a missing number.
  for (const char* line : {"/dev mount", "/dev mounts 3", "/dev moun 3", "/dev pet", "mount 3"}) {
    std::uint8_t drawn = 0;
    EXPECT_FALSE(dw::answer_mount_line(line, drawn, alba(), {}).has_value()) << line;
  }
}

// Every later picture of the player keeps the mount: the map enter's own
// block, its view block entry and the other refresh events alike.
TEST(MountLine, TheViewBlockEntryAndLaterRefreshesCarryTheMount) {
  dw::PlayerView view = alba();
  view.mount = 3;
  const dw::Bytes refresh = dw::player_status_event_bytes(view, view.tile);
  EXPECT_EQ(refresh[kEventMountAt], 3);
  view.mount = 0;
  EXPECT_EQ(dw::player_status_event_bytes(view, view.tile)[kEventMountAt], 0);

  view.mount = 3;
  const dw::Bytes enter = dw::map_enter_bytes(view, {});
  const dw::Bytes on_foot = dw::map_enter_bytes(alba(), {});
  // Both enters must have the same length, or the byte by byte comparison would not line up.
  ASSERT_EQ(enter.size(), on_foot.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < enter.size(); ++i) {
    if (enter[i] != on_foot[i]) differing.push_back(i);
  }
  // The enter's own drawing block (from byte 14) and the view block's entry.
  constexpr std::size_t kOwnBlockAt = 14;
  ASSERT_EQ(differing.size(), 2u) << "only the mount bytes of the player's two blocks";
  EXPECT_EQ(differing[0], kOwnBlockAt + dw::kAppearanceMountByte);
  // Only the first position is known beforehand. The second, in the view block, is checked by its
  // value alone.
  for (std::size_t at : differing) EXPECT_EQ(enter[at], 3) << at;
  const auto read = net::read_map_enter(enter.data(), enter.size());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->appearance[dw::kAppearanceMountByte], 3) << "as the client reads its own look";
}

dw::DemoPets pets_out() { return dw::demo_pets(0, {}); }

TEST(PetLine, CallsTheEquippedPetOutOfViewBackBesideThePlayerThenItsEntry) {
  const dw::DemoPets pets = pets_out();
  const dw::DemoPet* pet = dw::pet_in_world(pets);
  ASSERT_NE(pet, nullptr);
  const std::optional<dw::SummonAnswer> answer =
      dw::answer_pet_line("/dev pet", pets, {30, 12}, [](dw::Tile t) { return t.x != 29; });
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->messages.size(), 3u);
  const std::array<std::uint8_t, dw::kPetKeySize> key = dw::called_pet_key(*pet);
  // A zero inside the key would cut it short when the client reads it as a name, and the pet would
  // no longer match its entry.
  for (std::uint8_t b : key) EXPECT_NE(b, 0) << "the client's name keys end at the first zero byte";

  const dw::Bytes& gone = answer->messages[0];
  const dw::Bytes& back = answer->messages[1];
  // Leaving and coming back use the same kind of event with the same object id and key. Only the
  // tile tells them apart.
  for (const dw::Bytes* m : {&gone, &back}) {
    ASSERT_EQ(m->size(), 42u);
    EXPECT_EQ(net::get_u32(m->data()), dw::kObjectEventId);
    EXPECT_EQ(net::get_u16(m->data() + 6), dw::kPetObjectId);
    EXPECT_EQ(i16(*m, 12), dw::kPetNpcType);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), m->begin() + kNpcNameAt));
  }
  // The tile -1, -1 takes the pet out of view. It has to come before the event with a real tile,
  // so that the client sees the pet appear anew.
  EXPECT_EQ(i16(gone, 8), -1);
  EXPECT_EQ(i16(gone, 10), -1);
  // The first corner `free` allows: north-west is refused.
  EXPECT_EQ(i16(back, 8), 31);
  EXPECT_EQ(i16(back, 10), 11);

  const dw::Bytes& entry = answer->messages[2];
  ASSERT_EQ(entry.size(), dw::kPetEntrySize);
  EXPECT_EQ(net::get_u32(entry.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(entry.data() + 4), dw::kPetEntryCode);
  EXPECT_TRUE(std::equal(key.begin(), key.end(), entry.begin() + 6)) << "the id, then the kind";
  EXPECT_EQ(entry[10], pet->species);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 12)), pet->name);
  EXPECT_EQ(entry[33], pet->level);
  // Health and mana travel as whole percents, rounded down: 50 of 80 gives 5000 / 80 = 62.
  // Multiplying first matters, since 50 / 80 alone would already be 0.
  EXPECT_EQ(entry[34], pet->hp * 100 / pet->max_hp);
  EXPECT_EQ(entry[35], pet->mana * 100 / pet->max_mana);
  EXPECT_EQ(answer->record, "pet " + pet->name + " called at 31 11");
}

TEST(PetLine, RefusedWithNothingSentWithoutAPetOutOrRoom) {
  dw::DemoPets none = pets_out();
  none.equipped = dw::kNoPetEquipped;
  dw::DemoPets dead = pets_out();
  // The pet stays equipped, but with no health left it counts as not being out, and the record is
  // the same as with none equipped.
  dead.slots[dead.equipped].hp = 0;
  struct Case {
    const char* what;
    dw::DemoPets pets;
    bool room;
    const char* record;
  };
  const Case cases[] = {{"none equipped", none, true, "pet refused: none out"},
                        {"the equipped one dead", dead, true, "pet refused: none out"},
                        {"no free tile", pets_out(), false, "pet refused: no room"}};
  for (const Case& c : cases) {
    const bool room = c.room;
    const std::optional<dw::SummonAnswer> answer =
        dw::answer_pet_line("/dev pet", c.pets, {30, 12}, [room](dw::Tile) { return room; });
    ASSERT_TRUE(answer.has_value()) << c.what;
    EXPECT_TRUE(answer->messages.empty()) << c.what;
    EXPECT_EQ(answer->record, c.record) << c.what;
  }
  EXPECT_FALSE(dw::answer_pet_line("/dev pets", pets_out(), {30, 12}, [](dw::Tile) { return true; }).has_value());
}

// The reveals and object mounts are kept in static state that outlives a test, so they are cleared
// on both sides of it. In SetUp the clearing comes before the base class, so that whatever the
// base setup notes about the player is kept.
class ClientSummons : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    MountSummonFx::clear();
    PetSummonFx::clear();
    clear_object_mounts();
    ClientWithBag::SetUp();
  }
  void TearDown() override {
    MountSummonFx::clear();
    PetSummonFx::clear();
    clear_object_mounts();
    ClientWithBag::TearDown();
  }
};

TEST_F(ClientSummons, TheMountLineStartsTheRevealUnderThePlayer) {
  // A negative progress means that no reveal is running; 0 is one that has just started and 1
  // would be its end.
  ASSERT_LT(MountSummonFx::progress(dw::kPlayerObjectId), 0.0f) << "on foot since the map enter";
  const dw::Reply reply = chat("/dev mount 3");
  ASSERT_EQ(reply.messages.size(), 2u);
  EXPECT_EQ(record.mount(), 3);
  EXPECT_EQ(object_mount(dw::kPlayerObjectId).mount, 3);
  EXPECT_FLOAT_EQ(MountSummonFx::progress(dw::kPlayerObjectId), 0.0f);
  EXPECT_EQ(world.record.lines().back(), "dev mount 3");
  // The connection remembers the mount on the server's side, which is how the later refresh for
  // "/dev freeze" can still carry it.
  EXPECT_EQ(connection.drawn_mount, 3);

  // Another condition's refresh leaves the rider on the mount.
  chat("/dev freeze");
  EXPECT_EQ(object_mount(dw::kPlayerObjectId).mount, 3);

  chat("/dev mount 0");
  EXPECT_EQ(object_mount(dw::kPlayerObjectId).mount, 0);
  EXPECT_LT(MountSummonFx::progress(dw::kPlayerObjectId), 0.0f) << "getting off ends the reveal";
}

// The world entry's veil hides the player's first notes from the reveal: the
// line still reveals, as its first event names the mount before.
TEST_F(ClientSummons, TheMountLineRevealsAlsoForAPlayerNotNotedSinceTheEntry) {
  // Clearing after the setup drops what the reveal knew about the player, so the change of mount
  // has to be seen from the two events of the line alone.
  MountSummonFx::clear();
  chat("/dev mount 3");
  EXPECT_FLOAT_EQ(MountSummonFx::progress(dw::kPlayerObjectId), 0.0f);
}

TEST_F(ClientSummons, ThePetLineRevealsThePetAndNamesItFromItsEntry) {
  const dw::DemoPet* pet = dw::pet_in_world(connection.pets);
  ASSERT_NE(pet, nullptr);
  const std::array<std::uint8_t, dw::kPetKeySize> key = dw::called_pet_key(*pet);
  const std::string key_text(key.begin(), key.end());
  // The clock moves only when the test moves it. The progress is therefore exactly 0 right after
  // the line, and 400 later it is 0.4 of a reveal lasting 1000.
  now += 500;
  const dw::Reply reply = chat("/dev pet");
  ASSERT_EQ(reply.messages.size(), 3u);
  EXPECT_FLOAT_EQ(PetSummonFx::progress(PetSummonFx::key_of(key_text)), 0.0f);
  now += 400;
  EXPECT_NEAR(PetSummonFx::progress(PetSummonFx::key_of(key_text)), 0.4f, 1e-4f);

  ASSERT_EQ(record.pet_table.size(), 1u);
  const auto& name = record.pet_table[0].name;
  // The length is bounded by the array, so a name that fills it without a closing zero is still
  // read correctly.
  EXPECT_EQ(std::string(name.data(), strnlen(name.data(), name.size())), pet->name);
  EXPECT_EQ(record.pet_table[0].kind, pet->species);
  // The object id indexes the client's table in the next line, so it is checked against the
  // table's size first.
  ASSERT_LT(dw::kPetObjectId, kObjectIdTableSize);
  EXPECT_GT(game.map_data->x_by_id[dw::kPetObjectId], 0) << "the pet stands in view again";
}

}  // namespace
