// The generated fishing sheets loaded by the client's own loader from the
// demo install, textures and all (needs a display: run under Xvfb).
#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <cstdlib>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/character/fishing_sheets.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_fishing.h"

namespace {

namespace dw = qm::dev_world;

// The generator fills a temporary folder, which becomes the working directory, and the client's
// loader then finds the sheets there by its usual paths. What the loader keeps is process-wide, so
// it is cleared before loading, to forget any earlier install, and again at the end, so that no
// later test meets sheets from a folder that is gone.
TEST(FishingArtGl, TheClientLoadsEveryGeneratedSheet) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (run under Xvfb)";
  qm::test::TempDir dir;
  dw::write_fishing_art(dir.path());
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::shared::reset_process_statics();
  qm::shared::data::reset_packaged_layout_cache();
  const fishing::fx_set& set = fishing::fx();
  EXPECT_TRUE(set.attempted);
  for (const fishing::fx_sheet* sheet : {&set.boya, &set.onda, &set.salpica, &set.cana}) {
    ASSERT_TRUE(sheet->valid);
    ASSERT_NE(sheet->texture, nullptr);
    EXPECT_TRUE(sheet->texture->isSmooth());
  }
  EXPECT_EQ(set.boya.count, dw::kBobberFrames);
  // The float's frames stand side by side in one row, so the width is one frame times their
  // number.
  EXPECT_EQ(set.boya.texture->getSize().x, static_cast<unsigned>(dw::kBobberFrameW * dw::kBobberFrames));
  EXPECT_EQ(set.cana.texture->getSize().y, static_cast<unsigned>(dw::kRodImageH));
  qm::shared::reset_process_statics();
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
