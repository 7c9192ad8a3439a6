// One interface frame of 10,000 rectangles and 2,000 short text lines, drawn
// through the renderer's interface and, for comparison, straight with SFML
// vertex arrays and sf::Text. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"

namespace {

using namespace qm::shared::render;

constexpr int kRects = 10000;
constexpr int kLines = 2000;

// Both benchmarks draw this one picture, worked out from the index alone, so they get the same
// input on every run. Every rectangle stays inside the 800 x 600 target: the largest x plus the
// largest width is 779 + 20 = 799, and the largest y plus the largest height is 579 + 13 = 592.
struct Scene {
  std::vector<IntRect> rects;
  std::vector<RgbaColor> colours;
  std::vector<std::string> lines;
  std::vector<std::pair<int, int>> line_positions;

  Scene() {
    for (int i = 0; i < kRects; ++i) {
      rects.push_back({(i * 37) % 780, (i * 53) % 580, 4 + i % 17, 3 + i % 11});
      // The casts keep the value modulo 256, so i = 40 gives red 280 - 256 = 24. Alpha runs from
      // 128 to 255, so nearly all rectangles need blending.
      colours.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                         static_cast<std::uint8_t>(i * 29), static_cast<std::uint8_t>(128 + i % 128)});
    }
    for (int i = 0; i < kLines; ++i) {
      // There are 400 different strings, "Gold 100" to "Gold 499", each used five times in a
      // frame.
      lines.push_back("Gold " + std::to_string(100 + i % 400));
      line_positions.emplace_back((i * 41) % 720, (i * 17) % 580);
    }
  }
};

const Scene& scene() {
  static const Scene s;
  return s;
}

// Made once: benchmark runs each function several times, and SFML 2.5 does not
// give every new render texture's display connection back.
IRenderer* renderer_once() {
  // The && makes the render textures only after create_renderer has succeeded. A failure is kept
  // as null and not tried again, so callers have to test the result.
  static IRenderer* r = (create_renderer(0) && sfml_renderer()->create_render_textures())
                            ? get_renderer()
                            : nullptr;
  return r;
}

struct SfmlTarget {
  sf::RenderTexture target;
  sf::Font font;
  bool ok = false;
  SfmlTarget() {
    const std::string path = qm::shared::text::resolve_system_font("C:\\Windows\\Fonts\\tahoma.ttf");
    // The checks run left to right, so an empty path from the font lookup never reaches
    // loadFromFile.
    ok = target.create(800, 600) && !path.empty() && font.loadFromFile(path);
  }
};

SfmlTarget& sfml_once() {
  static SfmlTarget t;
  return t;
}

void BM_InterfaceFrameThroughRenderer(benchmark::State& state) {
  // Fetched before the timed loop, as is the scene, so building them is not measured.
  IRenderer* r = renderer_once();
  if (r == nullptr) {
    state.SkipWithError("no renderer");
    return;
  }
  const Scene& s = scene();
  const RgbaColor white{255, 255, 255, 255};
  for (auto _ : state) {
    r->begin_frame();
    for (int i = 0; i < kRects; ++i) {
      const IntRect& q = s.rects[static_cast<std::size_t>(i)];
      r->fill_rect(q.x, q.y, q.width, q.height, &s.colours[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < kLines; ++i) {
      const auto& p = s.line_positions[static_cast<std::size_t>(i)];
      r->draw_default_text(p.first, p.second, s.lines[static_cast<std::size_t>(i)].c_str(), &white);
    }
    r->present();
    // glFinish blocks until the GL commands are done; without it the loop would time little more
    // than queueing them.
    glFinish();
  }
  state.counters["rects"] = kRects;
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_InterfaceFrameThroughRenderer)->Unit(benchmark::kMillisecond);

void BM_InterfaceFrameStraightSfml(benchmark::State& state) {
  SfmlTarget& t = sfml_once();
  if (!t.ok) {
    state.SkipWithError("no target or font");
    return;
  }
  sf::RenderTexture& target = t.target;
  sf::Font& font = t.font;
  const Scene& s = scene();
  // All rectangles go out in one draw call of 60,000 vertices, six for each.
  sf::VertexArray quads(sf::Triangles);
  sf::Text text("", font, 12);
  for (auto _ : state) {
    target.clear(sf::Color::Transparent);
    // Without this the array would grow by another 60,000 vertices every frame.
    quads.clear();
    for (int i = 0; i < kRects; ++i) {
      const IntRect& q = s.rects[static_cast<std::size_t>(i)];
      const RgbaColor& c = s.colours[static_cast<std::size_t>(i)];
      const sf::Color colour(c.r, c.g, c.b, c.a);
      const float x0 = static_cast<float>(q.x), y0 = static_cast<float>(q.y);
      const float x1 = x0 + static_cast<float>(q.width), y1 = y0 + static_cast<float>(q.height);
      // Two triangles share the diagonal from top right to bottom left. Rectangle 0 is 4 x 3 at
      // the origin: (0,0), (4,0), (0,3), then (0,3), (4,0), (4,3).
      quads.append({{x0, y0}, colour});
      quads.append({{x1, y0}, colour});
      quads.append({{x0, y1}, colour});
      quads.append({{x0, y1}, colour});
      quads.append({{x1, y0}, colour});
      quads.append({{x1, y1}, colour});
    }
    target.draw(quads);
    for (int i = 0; i < kLines; ++i) {
      const auto& p = s.line_positions[static_cast<std::size_t>(i)];
      // One sf::Text is reused, but a changed string makes SFML lay out its glyphs again, and each
      // line is a draw call of its own.
      text.setString(s.lines[static_cast<std::size_t>(i)]);
      text.setPosition(static_cast<float>(p.first), static_cast<float>(p.second));
      target.draw(text);
    }
    target.display();
    glFinish();
  }
  state.counters["rects"] = kRects;
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_InterfaceFrameStraightSfml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
