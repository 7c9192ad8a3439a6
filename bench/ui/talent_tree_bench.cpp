// One frame of the talent tree window on the program's renderer: at zoom 1.4
// with every label, numeral and counter, beside zoom 0.4 where the tree
// draws bare (the baseline). The summary prints the ratio against the goal
// of at most 3x; label widths are measured once and kept, so the labelled
// frame pays for drawing text, not for measuring it.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>

#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

constexpr double kGoalRatio = 3.0;

class Fixture {
 public:
  Fixture() {
    qm::shared::set_time_ms_source([this] { return now_; });
    home_.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false}})");
    game_.set_window(qm::shared::render::create_window());
    if (!game_.initialize() || !qm::shared::render::open_window() || !game_.on_start()) return;
    renderer_ = qm::shared::render::sfml_renderer();
    if (renderer_ == nullptr) return;
    qm::test::make_current(game_, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    TalentState& st = game_.talent_tree;
    st.received = 1;
    st.chosen_mask = 1u << 2 | 1u << 9;
    st.levels[2] = 3;
    st.levels[9] = 5;
    st.free_levels = 2;
    DialogManager* windows = get_game_screen()->dialogs();
    windows->enable_dialog(DialogBox_TalentTree::kId, 0, 0, 0, nullptr);
    tree_ = dynamic_cast<DialogBox_TalentTree*>(windows->get_dialog(DialogBox_TalentTree::kId));
    ok_ = tree_ != nullptr;
  }
  bool ok() const { return ok_; }

  void frame(float zoom) {
    now_ += 16;
    TalentTreeView& v = tree_->view();
    v.zoom = zoom;
    center_view(v, tree_->w, tree_->h, kTreeRoot);
    renderer_->begin_frame();
    tree_->on_draw();
    renderer_->flush_sprites();
    // Waits for the GPU so the frame's work counts.
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

 private:
  std::int64_t now_ = 100000;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  qm::shared::render::SFMLRenderer* renderer_ = nullptr;
  DialogBox_TalentTree* tree_ = nullptr;
  bool ok_ = false;
};

Fixture& fixture() {
  static auto* f = new Fixture();  // kept to the end: the window and its textures outlive the run
  return *f;
}

void run_frames(benchmark::State& state, float zoom) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.frame(zoom);
  for (auto _ : state) f.frame(zoom);
}

void BM_LabelledTree(benchmark::State& state) { run_frames(state, kTreeMaxZoom); }
void BM_BareTree_Baseline(benchmark::State& state) { run_frames(state, kTreeMinZoom); }
BENCHMARK(BM_LabelledTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTree_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double labelled = times.time_of("BM_LabelledTree");
    const double bare = times.time_of("BM_BareTree_Baseline");
    if (labelled <= 0.0 || bare <= 0.0) return;
    std::printf("\ntalent tree frame: labelled at zoom 1.4 %.1f us, bare at zoom 0.4 %.1f us (x%.2f); "
                "goal at most x%.0f: %s\n",
                labelled, bare, labelled / bare, kGoalRatio, labelled / bare <= kGoalRatio ? "met" : "missed");
  });
}
