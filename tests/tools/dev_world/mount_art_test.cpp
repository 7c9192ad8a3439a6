// The development world's mounts read back through the client: the mount
// file through its loader, the mount archives and the portraits through the
// sprite archive reader, each picture where the mounted drawing puts it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/assets/archive_index.h"
#include "client/assets/sprite_archive.h"
#include "client/base/console_lines.h"
#include "client/windows/mounts/mount_data.h"
#include "tests/tools/dev_world/generated_world_test_base.h"
#include "tools/dev_world/art_mounts.h"
#include "tools/dev_world/demo_sounds.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;

// State indices, used both for the first dimension of the saddle table and for mount_art_slot.
// Death is 5, the last of six states, so a mount with fewer would have no death row.
constexpr int kWait = 0;
constexpr int kWalk = 1;
constexpr int kDead = 5;

// One sprite of an archive, its sheet decoded.
struct Decoded {
  // Holds the still encoded sheet together with the frame rectangles that cut it up. All frames of
  // a sprite share the one decoded image.
  sprite::ArchiveSpriteRecord record;
  sf::Image image;
};

// Reads one sprite and decodes its sheet; a record without image bytes leaves the image empty. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
Decoded decode(const std::string& path, int index) {
  Decoded d{sprite::read_archive_sprite_image(path, static_cast<std::uint64_t>(index)), {}};
  if (!d.record.image.empty()) {
    EXPECT_TRUE(d.image.loadFromMemory(d.record.image.data(), d.record.image.size()));
  }
  return d;
}

// Takes x and y relative to the frame and adds the frame's place on the sheet: x = 5 in a frame at
// r.x = 100 reads column 105. Anything outside the frame counts as transparent; without that test
// a neighbouring frame's pixels would be read. Any alpha above zero counts as drawn.
bool opaque(const sf::Image& image, const sprite::FrameRect& r, int x, int y) {
  if (x < 0 || y < 0 || x >= r.width || y >= r.height) return false;
  return image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y)).a > 0;
}

// Scans from the bottom up and returns a row within the frame, or -1 when the frame is blank.
int lowest_row(const sf::Image& image, const sprite::FrameRect& r) {
  for (int y = r.height - 1; y >= 0; --y) {
    for (int x = 0; x < r.width; ++x) {
      if (opaque(image, r, x, y)) return y;
    }
  }
  return -1;
}

// Returns -1 for an empty column and also for one outside the frame, since opaque() is false
// there.
int topmost_row_in_column(const sf::Image& image, const sprite::FrameRect& r, int x) {
  for (int y = 0; y < r.height; ++y) {
    if (opaque(image, r, x, y)) return y;
  }
  return -1;
}

int opaque_count(const sf::Image& image, const sprite::FrameRect& r) {
  int n = 0;
  for (int y = 0; y < r.height; ++y) {
    for (int x = 0; x < r.width; ++x) n += opaque(image, r, x, y) ? 1 : 0;
  }
  return n;
}

// Generated once: the whole world, as `make run` writes it.
class DevWorldMounts : public qm::test::GeneratedWorldTest {
 protected:
  static std::string pak_path(const std::string& pak) {
    return (world() / "sprites" / "mounts" / (pak + ".pak")).string();
  }
};

TEST_F(DevWorldMounts, TheMountFileLoadsFourMountsOnTwoPaksWithSeatsAndSounds) {
  std::string console;
  // Collects what the loader prints. The sink captures a local string, so the old one is put back
  // right after loading and before the first ASSERT, which could otherwise leave the function with
  // a dangling reference installed.
  const qm::console::line_sink saved = qm::console::set_line_sink([&](std::string_view line) { console += line; });
  const bool loaded = load_mount_data((world() / kMountDataFile).string());
  qm::console::set_line_sink(saved);
  ASSERT_TRUE(loaded) << console;
  EXPECT_NE(console.find("[mount_data] 4 monturas, 2 paks"), std::string::npos) << console;
  EXPECT_EQ(console.find("WARN"), std::string::npos) << console;

  const std::vector<MountPak> paks = mount_pak_list();
  ASSERT_EQ(paks.size(), 2u);
  EXPECT_EQ(paks[0].pak, "horse");
  EXPECT_EQ(paks[0].sprite_base, kMountSpriteBase);
  EXPECT_EQ(paks[1].pak, "wolf");
  // The second pak starts one full stride after the first, so the sprite numbers of the two do not
  // overlap.
  EXPECT_EQ(paks[1].sprite_base, kMountSpriteBase + kMountSpriteStride);

  // Every bank sound of the world, so each name a mount plays is heard.
  std::set<std::string> bank;
  for (const gen::DemoSound& s : gen::demo_sounds()) bank.insert(gen::demo_sound_entry(s));

  std::set<std::string> names;
  for (const gen::DemoMount& m : gen::demo_mounts()) {
    SCOPED_TRACE(m.id);
    const MountDef* def = find_mount_def(m.id);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->pak, m.pak);
    EXPECT_EQ(def->key, m.key);
    // insert().second is false when the name is already in the set, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(def->name).second) << "two mounts share the name " << def->name;
    EXPECT_EQ(def->animation_count, gen::kMountArtStates) << "the death needs the sixth state";
    EXPECT_EQ(def->frame_count, gen::kMountArtFrames);
    for (int d = 1; d <= 8; ++d) {
      // The table is indexed by state, direction, frame and then x or y. Directions run from 1 to
      // 8 but are stored from 0, hence d - 1; the literal 2 used further down is direction 3.
      const auto& seat = def->saddle[kWait][static_cast<std::size_t>(d - 1)][0];
      // Seat offsets are measured from the feet with y growing downwards, so below -20 means more
      // than 20 pixels up.
      EXPECT_LT(seat[1], -20.0f) << "direction " << d << ": the seat sits on the back";
      EXPECT_LE(std::abs(seat[0]), 6.0f) << "direction " << d;
    }
    EXPECT_NE(def->saddle[kWait][2][0][1], 0.0f);
    // The walk bobs the seat; lying dead it sinks to the ground.
    std::set<float> walk_heights;
    // Collects the distinct seat heights over the walk; a seat that never moved would leave a
    // single value in the set.
    for (int f = 0; f < gen::kMountArtFrames; ++f) walk_heights.insert(def->saddle[kWalk][2][static_cast<std::size_t>(f)][1]);
    EXPECT_GT(walk_heights.size(), 1u);
    // A larger y is lower on screen. If the waiting seat is at -40, the last death frame has to be
    // below it at more than -30.
    EXPECT_GT(def->saddle[kDead][2][gen::kMountArtFrames - 1][1], def->saddle[kWait][2][0][1] + 10.0f);

    // Empty lists are ruled out first: the loops below would pass without checking anything, and
    // the idle lists are read at index 0.
    ASSERT_FALSE(def->walk_sounds.empty());
    ASSERT_FALSE(def->run_sounds.empty());
    ASSERT_FALSE(def->dead_sounds.empty());
    ASSERT_FALSE(def->idle_sounds.empty());
    ASSERT_FALSE(def->idle_rare_sounds.empty());
    for (const auto* cues : {&def->walk_sounds, &def->run_sounds}) {
      for (const MountSoundCue& cue : *cues) {
        EXPECT_TRUE(bank.count(cue.name)) << cue.name;
        // A cue's position is a fraction of the cycle, from 0 up to but not including 1, as 1
        // would already be the next round.
        EXPECT_GE(cue.position, 0.0f);
        EXPECT_LT(cue.position, 1.0f);
      }
    }
    for (const MountSoundCue& cue : def->dead_sounds) EXPECT_TRUE(bank.count(cue.name)) << cue.name;
    for (const std::string& name : {def->idle_sounds[0], def->idle_rare_sounds[0], def->damage_sound, def->mount_sound}) {
      EXPECT_TRUE(bank.count(name)) << "'" << name << "'";
    }
  }
}

// The body stands on the pivot and the seat follows its back; every frame of
// every state and direction is drawn.
TEST_F(DevWorldMounts, EachPakHoldsTheGridWithTheBodyStandingOnItsPivot) {
  for (const char* pak : {"horse", "wolf"}) {
    SCOPED_TRACE(pak);
    const std::string path = pak_path(pak);
    ASSERT_TRUE(fs::exists(path));
    // The archive has to fill its whole stride, because sprites are found by computed slot and a
    // gap would shift those after it.
    EXPECT_EQ(sprite::read_archive_index(path).count, static_cast<std::uint32_t>(kMountSpriteStride));
    for (int state = 0; state < gen::kMountArtStates; ++state) {
      for (int d = 1; d <= 8; ++d) {
        SCOPED_TRACE("state " + std::to_string(state) + " direction " + std::to_string(d));
        // Layer 0 is the body. One slot holds one state and direction, with the animation frames
        // as rectangles on its sheet.
        const Decoded body = decode(path, gen::mount_art_slot(state, d, 0));
        ASSERT_EQ(body.record.rects.size(), static_cast<std::size_t>(gen::kMountArtFrames));
        for (int f = 0; f < gen::kMountArtFrames; ++f) {
          const sprite::FrameRect& r = body.record.rects[static_cast<std::size_t>(f)];
          ASSERT_GT(r.width, 1);
          // The pivot is the offset from the feet to the frame's top-left corner, so negating it
          // gives the feet inside the frame: a pivot_x of -30 puts them in column 30.
          const int foot_x = -r.pivot_x;
          const int foot_y = -r.pivot_y;
          ASSERT_GT(foot_x, 0);
          ASSERT_LT(foot_x, r.width);
          const int bottom = lowest_row(body.image, r);
          ASSERT_GE(bottom, 0) << "frame " << f;
          // The lowest pixels (the hooves' outline) lie on the feet's row.
          EXPECT_LE(std::abs(bottom - foot_y), 2) << "frame " << f;
          // A dead mount still has to touch the ground, checked above, but its back is no longer
          // upright, so the seat checks are left out.
          if (state == kDead) continue;
          // The seat is on the back: seen from the side the topmost pixel
          // of its column lies about on it (the outline and the back's
          // curve); from the front or the back the head rises in that
          // column, and the seat is on the body just below its top.
          const gen::MountSeat seat = gen::demo_mount_seat(pak, state, d, f);
          if (d == 1 || d == 5) {
            // Two pixels below the seat there must be body, which holds even where the head hides
            // the line of the back.
            EXPECT_TRUE(opaque(body.image, r, foot_x + seat.x, foot_y + seat.y + 2)) << "frame " << f;
            continue;
          }
          const int top = topmost_row_in_column(body.image, r, foot_x + seat.x);
          ASSERT_GE(top, 0) << "frame " << f;
          // Turns the frame row into a height relative to the feet, as the seat is given. With top
          // 10 and feet at 50 the back is at -40; a seat at -42 passes and one at -44 does not.
          EXPECT_LE(std::abs((top - foot_y) - seat.y), 3) << "frame " << f << " seat " << seat.y;
        }
      }
    }
  }
}

// Masks are the body's own pixels, in the directions where those parts stand
// before the rider; elsewhere a 1 x 1 frame the drawing skips.
TEST_F(DevWorldMounts, MasksCoverTheirPartsOfTheBodyWhereTheyStandBeforeTheRider) {
  // One layer seen from one direction, and whether it should hold any picture there.
  struct Case {
    int layer;
    int direction;
    bool drawn;
  };
  const Case cases[] = {
      {1, 5, true},  {1, 4, true},  {1, 6, true},  {1, 3, false}, {1, 1, false}, {1, 8, false},
      {2, 3, true},  {2, 7, true},  {3, 3, true},  {3, 2, true},  {2, 5, true},
      {4, 4, true},  {4, 5, true},  {4, 6, true},  {4, 3, false}, {4, 1, false},
  };
  for (const char* pak : {"horse", "wolf"}) {
    const std::string path = pak_path(pak);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(pak) + " layer " + std::to_string(c.layer) + " direction " +
                   std::to_string(c.direction));
      const Decoded body = decode(path, gen::mount_art_slot(kWalk, c.direction, 0));
      // Same state and direction as the body, with just the layer changed, so frame f of the mask
      // belongs to frame f of the body.
      const Decoded mask = decode(path, gen::mount_art_slot(kWalk, c.direction, c.layer));
      ASSERT_EQ(mask.record.rects.size(), static_cast<std::size_t>(gen::kMountArtFrames));
      for (int f = 0; f < gen::kMountArtFrames; ++f) {
        const sprite::FrameRect& m = mask.record.rects[static_cast<std::size_t>(f)];
        if (!c.drawn) {
          EXPECT_LE(m.width * m.height, 1) << "frame " << f;
          continue;
        }
        const sprite::FrameRect& b = body.record.rects[static_cast<std::size_t>(f)];
        // Equal size and pivot make (x, y) the same spot in both frames, which the pixel
        // comparison below depends on. Their places on the sheets may differ, as opaque() adds
        // those itself.
        ASSERT_EQ(m.pivot_x, b.pivot_x);
        ASSERT_EQ(m.pivot_y, b.pivot_y);
        ASSERT_EQ(m.width, b.width);
        ASSERT_EQ(m.height, b.height);
        const int covered = opaque_count(mask.image, m);
        EXPECT_GT(covered, 20) << "frame " << f;
        EXPECT_LT(covered, opaque_count(body.image, b)) << "a mask is a part, not the whole";
        // Counts mask pixels with no body pixel beneath them; a single one would draw something
        // the mount does not have.
        int outside = 0;
        for (int y = 0; y < m.height; ++y) {
          for (int x = 0; x < m.width; ++x) outside += opaque(mask.image, m, x, y) && !opaque(body.image, b, x, y);
        }
        EXPECT_EQ(outside, 0) << "frame " << f;
      }
    }
  }
}

TEST_F(DevWorldMounts, TheTwoPaksAreDistinctAnimals) {
  const Decoded horse = decode(pak_path("horse"), gen::mount_art_slot(kWait, 3, 0));
  const Decoded wolf = decode(pak_path("wolf"), gen::mount_art_slot(kWait, 3, 0));
  // Looks for one fully opaque pixel of exactly this colour in the first frame; blended edge
  // pixels do not match.
  const auto shows = [](const Decoded& d, gen::Rgb8 c) {
    const sprite::FrameRect& r = d.record.rects[0];
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const sf::Color p = d.image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y));
        if (p.a == 255 && p.r == c.r && p.g == c.g && p.b == c.b) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(shows(horse, gen::mount_body_colour(1)));
  EXPECT_TRUE(shows(wolf, gen::mount_body_colour(9)));
  EXPECT_FALSE(shows(horse, gen::mount_body_colour(9)));
  // Guards the check above: if both mounts had the same colour, its absence from the horse would
  // say nothing about the wolf.
  EXPECT_FALSE(gen::mount_body_colour(1) == gen::mount_body_colour(9));
}

TEST_F(DevWorldMounts, ThePortraitsHoldThreeSizesForEachMount) {
  const std::string path = (world() / "sprites" / gen::kMountPortraitsArchive).string();
  // All portraits live in one sprite, so a mount is picked by frame number and not by archive
  // slot.
  ASSERT_EQ(sprite::read_archive_index(path).count, 1u);
  const Decoded portraits = decode(path, 0);
  for (const gen::DemoMount& m : gen::demo_mounts()) {
    for (int variant = 0; variant < gen::kMountPortraitVariants; ++variant) {
      SCOPED_TRACE("mount " + std::to_string(m.id) + " variant " + std::to_string(variant));
      // Ids start at 1 and each takes three frames in a row: id 1 has frames 0 to 2, and id 9 with
      // variant 2 would be frame (9 - 1) * 3 + 2 = 26.
      const std::size_t frame = static_cast<std::size_t>((m.id - 1) * 3 + variant);
      ASSERT_LT(frame, portraits.record.rects.size());
      const sprite::FrameRect& r = portraits.record.rects[frame];
      const gen::PortraitSize size = gen::mount_portrait_size(variant);
      EXPECT_EQ(r.width, size.width);
      EXPECT_EQ(r.height, size.height);
      // Mostly the mount's own colour.
      const gen::Rgb8 body = gen::mount_body_colour(m.id);
      int own = 0;
      for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
          const sf::Color p = portraits.image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y));
          own += p.a == 255 && p.r == body.r && p.g == body.g && p.b == body.b;
        }
      }
      // More than a sixth of the area has to be the exact body colour: for a 60 by 60 portrait,
      // over 600 of 3600 pixels. Shading and background take the rest.
      EXPECT_GT(own, r.width * r.height / 6);
    }
  }
  // A type the world has no mount for shows nothing.
  const sprite::FrameRect& none = portraits.record.rects[3];
  // Frame 3 is the first one of id 2. It stays in the sheet as a blank of at most one pixel, so
  // the frame numbers of higher ids keep their place.
  EXPECT_LE(none.width * none.height, 1);
}

}  // namespace
