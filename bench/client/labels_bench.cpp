// The name plates of a crowd of 200 on the 800 x 600 screen (plate style 1,
// players and monsters mixed, drawn through the game screen's label entry
// as the world pass calls it): once with labels that stay the same from
// frame to frame, once with every label's text changed every frame. The end
// of the run prints the two side by side, in wall time and in the main
// thread's own time (the software rasteriser of Xvfb runs the glyphs' pixels
// on threads of its own), with the layouts made per frame.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/player/player_record.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

constexpr int kCrowd = 200;
constexpr int kColumns = 10;

bool read_font(const std::string&, std::vector<std::uint8_t>& out) {
  const std::string file = text::resolve_system_font("C:\\Windows\\Fonts\\DejaVuSans.ttf");
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// "W" and five digits: every name as long as every other, whatever the frame.
std::string numbered(const char* lead, unsigned n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%s%05u", lead, n % 100000u);
  return buffer;
}

template <std::size_t N>
void set_name(std::array<char, N>& field, const std::string& name) {
  field = {};
  for (std::size_t i = 0; i < name.size() && i + 1 < field.size(); ++i) field[i] = name[i];
}

class Fixture {
 public:
  Fixture() {
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    if (!render::create_renderer(0)) return;
    renderer_ = render::sfml_renderer();
    if (renderer_ == nullptr || !renderer_->create_render_textures()) return;
    ConfigManager::get().display.namePlateStyle = 1;
    text::set_font_file_reader(read_font);
    std::vector<text::ITextRenderer*> fonts{text::get_default_text_renderer()};
    for (int n = 0; n < text::kNumberedFontCount; ++n) fonts.push_back(text::get_text_renderer(n));
    for (text::ITextRenderer* font : fonts) {
      auto* sfml = dynamic_cast<text::SFMLTextRenderer*>(font);
      if (sfml == nullptr) return;
      sfml->set_target(renderer_->get_back_buffer());
      if (!sfml->load_font("fonts/default.ttf")) return;
    }
    default_font_ = dynamic_cast<text::SFMLTextRenderer*>(text::get_default_text_renderer());
    me_.name = "Benchmark";
    me_.object_id = 1;
    me_.level = 40;
    game_.player = &me_;
    screen_ = std::make_unique<Screen_OnGame>(&game_);
    make_crowd();
    ok_ = true;
  }
  ~Fixture() {
    screen_.reset();
    game_.player = nullptr;
    render::destroy_renderer();
    text::set_font_file_reader(nullptr);
  }

  bool ok() const { return ok_; }
  render::SFMLRenderer& renderer() { return *renderer_; }
  std::size_t layouts() const { return default_font_->runs().layouts(); }

  // Every label once, as the world pass draws them; `renamed` gives every
  // player and monster a name it has not had before.
  void draw_frame(bool renamed) {
    ++frame_;
    game_.npc_plates_drawn.begin_frame();
    for (std::size_t i = 0; i < crowd_.size(); ++i) {
      CEntityRenderState& state = crowd_[i];
      if (renamed) {
        const unsigned n = frame_ * kCrowd + static_cast<unsigned>(i);
        if (state.owner_type <= 6) {
          set_name(state.name, numbered("W", n));
        } else {
          game_.npc_types[static_cast<std::size_t>(state.npc_table_id)].name = numbered("Orc", n);
        }
      }
      const int x = 40 + static_cast<int>(i % kColumns) * 76;
      const int y = 120 + static_cast<int>(i / kColumns) * 24;
      screen_->draw_object_label(state, x, y);
    }
  }

 private:
  // Even entries players with a guild, odd ones monsters with a level, a
  // family and a health bar; a few hostile.
  void make_crowd() {
    for (int i = 0; i < kCrowd; ++i) {
      CEntityRenderState s;
      if (i % 2 == 0) {
        s.object_id = static_cast<std::uint16_t>(2 + i);
        s.owner_type = static_cast<std::int16_t>(1 + (i / 2) % 6);
        set_name(s.name, numbered("W", static_cast<unsigned>(i)));
        s.level = static_cast<std::uint8_t>(1 + i % 120);
        s.side = i % 8 == 0 ? 255 : 1;
        s.town = static_cast<std::uint8_t>(i % 3);
        if (i % 4 == 0) {
          set_name(s.guild_name, "Ironclad");
          s.guild_rank = 2;
        }
      } else {
        s.object_id = static_cast<std::uint16_t>(10000 + i);
        s.owner_type = 14;
        set_name(s.name, "Mob" + std::to_string(i));
        const auto table = static_cast<std::size_t>(i / 2);
        s.npc_table_id = static_cast<std::int16_t>(table);
        game_.npc_types[table].present = 1;
        game_.npc_types[table].name = numbered("Orc", static_cast<unsigned>(i));
        game_.npc_types[table].level = static_cast<std::uint8_t>(1 + i % 11);
        s.side = i % 5 == 0 ? 0 : 254;
        game_.m_hp_percent_by_object[s.object_id] = static_cast<std::uint8_t>(20 + i % 80);
      }
      crowd_.push_back(s);
    }
  }

  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  CPlayer me_;
  render::SFMLRenderer* renderer_ = nullptr;
  text::SFMLTextRenderer* default_font_ = nullptr;
  std::unique_ptr<Screen_OnGame> screen_;
  std::vector<CEntityRenderState> crowd_;
  unsigned frame_ = 0;
  bool ok_ = false;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Waits for the rasteriser so the frame's pixels are counted.
void finish(render::SFMLRenderer& renderer) {
  renderer.flush_sprites();
  sf::RenderTexture* buffer = renderer.back_buffer();
  if (buffer != nullptr && buffer->setActive(true)) glFinish();
}

void run_labels(benchmark::State& state, bool renamed) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context or font");
    return;
  }
  f.draw_frame(false);  // the first frame lays everything out
  finish(f.renderer());
  const std::size_t layouts = f.layouts();
  for (auto _ : state) {
    f.draw_frame(renamed);
    finish(f.renderer());
  }
  state.counters["labels"] = kCrowd;
  state.counters["layouts_per_frame"] = benchmark::Counter(
      static_cast<double>(f.layouts() - layouts) / static_cast<double>(state.iterations()));
}

void BM_UnchangedLabels(benchmark::State& state) { run_labels(state, false); }
void BM_ChangingLabels(benchmark::State& state) { run_labels(state, true); }

BENCHMARK(BM_UnchangedLabels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangingLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      real_[name] = run.GetAdjustedRealTime();
      cpu_[name] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string same = pick("BM_UnchangedLabels");
    const std::string changing = pick("BM_ChangingLabels");
    if (same.empty() || changing.empty()) return;
    std::printf("\n%d labels        unchanged (ms)   text changed every frame (ms)   ratio\n",
                kCrowd);
    print("wall time", real_[same], real_[changing]);
    print("main thread", cpu_[same], cpu_[changing]);
  }

 private:
  static void print(const char* what, double same, double changing) {
    std::printf("  %-14s %12.3f   %28.3f   %6.2f\n", what, same, changing,
                changing > 0.0 ? same / changing : 0.0);
  }
  // With repetitions, the median; otherwise the one run; empty when absent.
  std::string pick(const std::string& name) const {
    for (const std::string& key : {name + "/real_time_median", name + "/real_time"}) {
      if (real_.count(key) != 0) return key;
    }
    return {};
  }
  std::map<std::string, double> real_;
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
