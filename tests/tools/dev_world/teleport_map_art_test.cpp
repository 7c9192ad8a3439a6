// The development world's teleport pictures read back the way the client
// reads them: the facts file through its lookup, the slides and thumbnails
// through the off-thread decode, polled without waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/windows/teleport/teleport_map_facts.h"
#include "client/windows/teleport/teleport_previews.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_teleport_maps.h"
#include "tools/dev_world/travel_offer.h"

namespace {

namespace gen = qm::dev_world;
namespace tp = qm::client::teleport_panel;

// Writes the generated pictures into a temporary folder, makes that folder the working directory,
// then asks the client's lookups for each destination and compares the answers with the
// generator's tables. Slides go through poll_until_done, which repeats the request until loading
// ends, while the upload callback records picture sizes in a vector the checks read. Layout, facts
// and preview state is reset before the first lookup and again at the end.
bool offered(const char* key) {
  for (const gen::DemoDestination& d : gen::kDemoDestinations) {
    // The std::string makes == compare characters; between two plain character pointers it would
    // compare addresses.
    if (std::string(d.map_key) == key) return true;
  }
  return false;
}

struct Seen {
  int width = 0;
  int height = 0;
};

// Polls like the panel's frames do until the decode has ended (or 10 s).
bool poll_until_done(const std::string& map, int slide) {
  // A steady clock keeps the ten second limit unaffected by changes to the system time.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool loading = true;
  while (std::chrono::steady_clock::now() < give_up) {
    // Only the loading flag ends the wait, so true means the decode finished, not that a picture
    // was found.
    tp::backdrop_for(map, slide, loading);
    if (!loading) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(DevWorldTeleportArt, TwoOfferedDestinationsHaveFactsSlidesAndThumbnails) {
  qm::test::TempDir folder;
  gen::write_teleport_map_art(folder.path());
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  qm::shared::data::reset_packaged_layout_cache();
  tp::reset_teleport_map_facts();
  tp::reset_teleport_previews();
  std::vector<Seen> uploads;
  // Captured by reference, so each upload lands in the vector checked below; an image with a zero
  // side returns false.
  tp::set_backdrop_upload([&uploads](const qm::client::frontend::RgbaImage& image) {
    uploads.push_back({image.width, image.height});
    return image.width > 0 && image.height > 0;
  });

  int with_pictures = 0;
  for (const gen::TeleportPicture& picture : gen::kTeleportPictures) {
    SCOPED_TRACE(picture.map_key);
    EXPECT_TRUE(offered(picture.map_key));
    const tp::TeleportMapFacts* facts = tp::teleport_map_facts(picture.map_key);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->width, picture.width_tiles);
    EXPECT_EQ(facts->height, picture.height_tiles);
    EXPECT_TRUE(facts->has_arrival);
    EXPECT_FLOAT_EQ(facts->arrival_x, picture.arrival_x);
    EXPECT_FLOAT_EQ(facts->arrival_y, picture.arrival_y);
    EXPECT_EQ(facts->slides, picture.extra_slides);

    // Slide 0 is the main picture and extra_slides counts those after it, hence <=: with 2 extra
    // slides, 0, 1 and 2 are read.
    for (int slide = 0; slide <= picture.extra_slides; ++slide) {
      SCOPED_TRACE(slide);
      uploads.clear();
      ASSERT_TRUE(poll_until_done(picture.map_key, slide));
      EXPECT_TRUE(tp::backdrop_info(tp::backdrop_key(picture.map_key, slide)).has_picture);
      // Exactly one upload, however many times the poll asked for the slide.
      ASSERT_EQ(uploads.size(), 1u);
      EXPECT_EQ(uploads[0].width, gen::kTeleportBackdropWidth);
      EXPECT_EQ(uploads[0].height, gen::kTeleportBackdropHeight);
    }
    uploads.clear();
    tp::teleport_thumbnail(picture.map_key);
    // Unlike the slides, the thumbnail must be uploaded by the first call, without polling.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].width, gen::kTeleportThumbWidth);
    EXPECT_EQ(uploads[0].height, gen::kTeleportThumbHeight);
    ++with_pictures;
  }
  EXPECT_EQ(with_pictures, 2);

  // The third offered destination has no picture: the panel's fallback.
  for (const gen::DemoDestination& d : gen::kDemoDestinations) {
    bool drawn = false;
    for (const gen::TeleportPicture& picture : gen::kTeleportPictures) drawn |= std::string(picture.map_key) == d.map_key;
    if (drawn) continue;
    SCOPED_TRACE(d.map_key);
    EXPECT_EQ(tp::teleport_map_facts(d.map_key), nullptr);
    // A destination without a picture must also finish loading; otherwise this would wait out the
    // full limit and fail.
    ASSERT_TRUE(poll_until_done(d.map_key, 0));
    EXPECT_FALSE(tp::backdrop_info(tp::backdrop_key(d.map_key, 0)).has_picture);
  }

  tp::reset_teleport_previews();
  tp::reset_teleport_map_facts();
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
