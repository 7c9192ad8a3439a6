// The lightning burst over the dead storm boss: bolts from the top of the
// screen down to fixed points around the body, then down to a grid of
// points spaced at random.
#include <array>

#include "client/base/rand_source.h"
#include "client/effects/weather/weather_fx.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kSegmentLength = 20;
constexpr int kDarkColour = 0;

struct BoltShape {
  int jitter_a;  // added to the group's random value
  int jitter_b;
  int style;
};
using GroupShape = std::array<BoltShape, 3>;
constexpr GroupShape kGroupA{{{-10, -10, 1}, {-8, -10, 2}, {-12, -10, 2}}};
constexpr GroupShape kGroupB{{{-10, -10, 1}, {-8, -8, 2}, {-12, -8, 2}}};

struct GroupPoint {
  int dx;
  int dy;
  const GroupShape* shape;
};
constexpr std::array<GroupPoint, 6> kGroups{{
    {30, -10, &kGroupA},
    {-20, -35, &kGroupA},
    {-10, 30, &kGroupB},
    {50, 35, &kGroupB},
    {65, -5, &kGroupB},
    {45, -50, &kGroupB},
}};

constexpr int kGridLeft = -50;
constexpr int kGridRight = 100;
constexpr int kGridTop = -30;
constexpr int kGridBottom = 50;
constexpr int kColumnSteps = 35;
constexpr int kRowSteps = 45;
constexpr int kGridJitter = 20;
// A step of 0 draws the same column or row again; a generator stuck at 0
// would never finish the burst, so a line gives up after this many repeats,
// far more than a real sequence ever throws.
constexpr int kMaxRepeatedSteps = 8;

int rand_mod(int m) { return qm::shared::rand_value() % m; }

// Moves on by a random step; false when the line has repeated too often.
bool advance(int& at, int modulo, int& repeats) {
  const int step = rand_mod(modulo);
  if (step > 0) {
    at += step;
    return true;
  }
  return ++repeats <= kMaxRepeatedSteps;
}

}  // namespace

void Screen_OnGame::draw_death_burst(int x, int y) {
  WeatherFx& weather = WeatherFx::instance();
  for (const GroupPoint& group : kGroups) {
    const int r = rand_mod(kGridJitter);
    const int px = x + group.dx;
    const int py = y + group.dy;
    for (const BoltShape& bolt : *group.shape) {
      weather.spawn_lightning(px, 0, px, py, r + bolt.jitter_a, r + bolt.jitter_b, bolt.style,
                              kSegmentLength, kDarkColour);
    }
  }

  int column_repeats = 0;
  for (int bx = x + kGridLeft; bx <= x + kGridRight;) {
    int row_repeats = 0;
    for (int by = y + kGridTop; by <= y + kGridBottom;) {
      const int r = rand_mod(kGridJitter);
      weather.spawn_lightning(bx, 0, bx, by, r - 10, r - 10, 2, kSegmentLength, kDarkColour);
      if (!advance(by, kRowSteps, row_repeats)) break;
    }
    if (!advance(bx, kColumnSteps, column_repeats)) break;
  }
}
