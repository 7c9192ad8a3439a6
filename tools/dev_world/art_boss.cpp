/*
 * Draws the Black Demon's sprites, the bosses' faces and portraits, an overlay that darkens toward
 * its edges, and makes two growls. black_demon_sprites paints one strip of poses for each of eight
 * directions and returns sprites whose frame rectangles pick cells from those strips.
 * write_boss_art goes through kBossArt and saves its results below a folder. Faces and portraits
 * share one head routine, in which the boss's key chooses the shapes and its accent the main
 * colours; a key it does not know gets a plain head.
 */
#include "tools/dev_world/art_boss.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "tests/support/sound_archive_writer.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace {

using qm::test::TestSprite;

// The demon stands twice a person's height in a cell of its own.
constexpr int kDemonCellWidth = 64;
constexpr int kDemonCellHeight = 96;
// The point in a cell where the demon stands. The frame rectangles are offset by the same pair, so
// drawing and placing must keep using one value.
constexpr int kDemonFootX = 32;
constexpr int kDemonFootY = 92;
// Standing, two steps, then the four stages of rising.
constexpr int kDemonPoses = 3 + kDemonRisenFrames;
constexpr int kWalkCycle[4] = {1, 0, 2, 0};

constexpr Rgb8 kDemonHide{96, 16, 26};
constexpr Rgb8 kDemonWing{42, 10, 18};
constexpr Rgb8 kDemonHorn{220, 200, 170};
constexpr Rgb8 kEmber{236, 150, 40};
constexpr Rgb8 kInk{16, 12, 14};

// How far a direction (1 north, clockwise) turns the face sideways: -1 west, 1 east.
int side_of(int direction) {
  switch (direction) {
    case 2: case 3: case 4: return 1;
    case 6: case 7: case 8: return -1;
    default: return 0;
  }
}
bool faces_viewer(int direction) { return direction >= 3 && direction <= 7; }

// `belt` is the archive's own colour, which every sheet of the world shows.
void draw_demon(Canvas& c, int fx, int fy, int direction, int pose, Rgb8 belt) {
  // Poses 3 to 6 give 0, 1/3, 2/3 and 1. Pose 3 therefore looks the same as standing pose 0, and
  // the rise starts without a jump.
  const float rise = pose >= 3 ? static_cast<float>(pose - 3) / (kDemonRisenFrames - 1) : 0.0f;
  const int side = side_of(direction);
  const float lift = 6.0f * rise;
  // The glow goes down first so the body covers it, its alpha growing from 63 at a third to 110
  // fully risen. It counts as drawn, so the outline runs round it too.
  if (rise > 0.0f) {
    c.fill_ellipse(static_cast<float>(fx), fy - 44.0f - lift, 26.0f + 4.0f * rise, 44.0f,
                   Rgb8{184, 26, 44}, static_cast<std::uint8_t>(40 + 70 * rise));
  }
  // Wings from the shoulders, spreading as it rises.
  const float span = 18.0f + 12.0f * rise;
  const float shoulder = fy - 58.0f - lift;
  for (const int s : {-1, 1}) {
    c.fill_polygon({{fx + s * 6.0f, shoulder}, {fx + s * (6.0f + span), shoulder - 20.0f - 8.0f * rise},
                    {fx + s * (4.0f + span), shoulder + 14.0f}, {fx + s * 8.0f, shoulder + 18.0f}},
                   kDemonWing);
  }
  // Legs, stepping apart in the walk.
  const int step = pose == 1 ? 3 : pose == 2 ? -3 : 0;
  // Pose 1 moves each leg 3 pixels inward, pose 2 each 3 outward. The legs ignore lift, so the
  // feet stay on the ground while the body goes up.
  c.fill_rect(fx - 9 + step, fy - 24, 7, 24, scaled(kDemonHide, 0.8f));
  c.fill_rect(fx + 2 - step, fy - 24, 7, 24, scaled(kDemonHide, 0.8f));
  const Rgb8 hide = blended(kDemonHide, Rgb8{184, 26, 44}, rise);
  c.fill_ellipse(static_cast<float>(fx), fy - 42.0f - lift, 14.0f, 22.0f, hide);
  // Painted after the body, which would otherwise hide the archive's colour.
  c.fill_rect(fx - 12, fy - 30 - static_cast<int>(lift), 24, 4, belt);
  const float head_x = fx + side * 3.0f;
  const float head_y = fy - 70.0f - lift;
  c.fill_ellipse(head_x, head_y, 9.0f, 9.0f, hide);
  for (const int s : {-1, 1}) {
    c.fill_polygon({{head_x + s * 4.0f, head_y - 6.0f}, {head_x + s * 12.0f, head_y - 18.0f - 4.0f * rise},
                    {head_x + s * 7.0f, head_y - 3.0f}},
                   kDemonHorn);
  }
  if (faces_viewer(direction)) {
    const Rgb8 eye = blended(kEmber, Rgb8{240, 230, 120}, rise);
    c.fill_ellipse(head_x - 3.0f + side * 2.0f, head_y, 1.8f, 1.4f, eye);
    c.fill_ellipse(head_x + 3.0f + side * 2.0f, head_y, 1.8f, 1.4f, eye);
  }
}

// Whether the boss is one of `keys`: the key picks its horns, fins, crown or hood.
bool key_is(const BossArt& boss, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), std::string_view(boss.key)) != keys.end();
}

// A boss's head centred on (cx, cy), `r` its radius: the face and portrait share it.
void draw_boss_head(Canvas& c, float cx, float cy, float r, const BossArt& boss) {
  // Sizes are fractions of r, so the head keeps its shape at both scales. Order matters: fins and
  // hood go before the skull, which hides their inner parts, while horns, crown, eyes and mouth go
  // over it.
  const Rgb8 accent = scaled(boss.accent, 0.95f);
  const Rgb8 dark = scaled(boss.accent, 0.45f);
  if (key_is(boss, {"wyvern", "firewyvern", "mysticwyvern", "eternaldragon"})) {
    // Fins swept back from the jaw.
    for (const int s : {-1, 1}) {
      c.fill_polygon({{cx + s * 0.5f * r, cy - 0.2f * r}, {cx + s * 1.5f * r, cy - 1.1f * r},
                      {cx + s * 1.1f * r, cy + 0.3f * r}},
                     dark);
    }
  }
  if (key_is(boss, {"serpentqueen"})) c.fill_ellipse(cx, cy - 0.1f * r, 1.35f * r, 1.2f * r, dark);
  if (key_is(boss, {"slimeking"})) {
    c.fill_ellipse(cx, cy + 0.25f * r, 1.25f * r, 0.85f * r, accent);
  } else {
    c.fill_ellipse(cx, cy, 0.8f * r, 0.95f * r, accent);
  }
  if (key_is(boss, {"wyvern", "firewyvern", "mysticwyvern", "eternaldragon"})) {
    c.fill_ellipse(cx, cy + 0.55f * r, 0.5f * r, 0.4f * r, accent);
  }
  if (key_is(boss, {"blackdemon", "viderid", "malakor"})) {
    for (const int s : {-1, 1}) {
      c.fill_polygon({{cx + s * 0.35f * r, cy - 0.7f * r}, {cx + s * 1.1f * r, cy - 1.5f * r},
                      {cx + s * 0.7f * r, cy - 0.45f * r}},
                     kDemonHorn);
    }
  }
  if (key_is(boss, {"slimeking", "frostking", "serpentqueen"})) {
    // The crown's base lies 0.1 r under the top of the head in either case: the slime's top is at
    // 0.25 - 0.85 = -0.6 r from cy, the others' at -0.95 r.
    const float top = key_is(boss, {"slimeking"}) ? cy - 0.5f * r : cy - 0.85f * r;
    const Rgb8 gold = key_is(boss, {"frostking"}) ? Rgb8{210, 230, 240} : Rgb8{228, 190, 70};
    c.fill_polygon({{cx - 0.55f * r, top}, {cx - 0.55f * r, top - 0.45f * r}, {cx - 0.27f * r, top - 0.2f * r},
                    {cx, top - 0.55f * r}, {cx + 0.27f * r, top - 0.2f * r}, {cx + 0.55f * r, top - 0.45f * r},
                    {cx + 0.55f * r, top}},
                   gold);
  }
  // The slime's eyes sit 0.25 r lower, the same shift as its body's centre.
  const float eye_y = key_is(boss, {"slimeking"}) ? cy + 0.15f * r : cy - 0.1f * r;
  for (const int s : {-1, 1}) c.fill_ellipse(cx + s * 0.32f * r, eye_y, 0.13f * r, 0.09f * r, Rgb8{236, 226, 120});
  // fill_rect takes whole pixels, so a face's mouth height of 0.08 * 16.64 = 1.33 becomes 1. The
  // minimum keeps a mouth on heads with a radius under 12.5.
  c.fill_rect(static_cast<int>(cx - 0.3f * r), static_cast<int>(cy + 0.4f * r), static_cast<int>(0.6f * r),
              std::max(1, static_cast<int>(0.08f * r)), kInk);
}

Canvas boss_face(const BossArt& boss) {
  Canvas c(kBossFaceSide, kBossFaceSide);
  const float m = kBossFaceSide / 2.0f;
  c.fill_ellipse(m, m, m - 1.0f, m - 1.0f, scaled(boss.accent, 0.25f));
  draw_boss_head(c, m, m + 4.0f, kBossFaceSide * 0.26f, boss);
  return c;
}

Canvas boss_portrait(const BossArt& boss) {
  Canvas c(kBossPortraitSide, kBossPortraitSide);
  const float m = kBossPortraitSide / 2.0f;
  // A glow of the boss's colour behind the figure, the corners left clear.
  for (int ring = 0; ring < 6; ++ring) {
    // Each ring is smaller, brighter and less transparent than the one before, from radius 192
    // down to 76.8. Going from large to small makes the glow strengthen inward; the other way
    // round, the wide rings would dull the inner ones.
    const float r = m * (1.0f - 0.12f * ring);
    c.fill_ellipse(m, m, r, r, scaled(boss.accent, 0.3f + 0.06f * ring), static_cast<std::uint8_t>(30 + 20 * ring));
  }
  // Shoulders, then the head.
  c.fill_ellipse(m, kBossPortraitSide * 0.95f, m * 0.75f, m * 0.45f, scaled(boss.accent, 0.55f));
  draw_boss_head(c, m, m * 0.92f, kBossPortraitSide * 0.24f, boss);
  c.outline(kInk);
  return c;
}

Canvas vignette() {
  Canvas c(kBossVignetteWidth, kBossVignetteHeight);
  const float hx = kBossVignetteWidth / 2.0f;
  const float hy = kBossVignetteHeight / 2.0f;
  for (int y = 0; y < kBossVignetteHeight; ++y) {
    for (int x = 0; x < kBossVignetteWidth; ++x) {
      // Measured from pixel centres in half-widths and half-heights, so d is near 1 at the middle
      // of each side and near 1.41 in the corners.
      const float dx = (x + 0.5f - hx) / hx;
      const float dy = (y + 0.5f - hy) / hy;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Clear up to d = 0.55 and fully black from 1.3 on; at d = 1, t is 0.6 and the alpha about
      // 131. The clamp at 0 matters because pow of a negative base with exponent 1.3 is not a
      // number.
      const float t = std::clamp((d - 0.55f) / 0.75f, 0.0f, 1.0f);
      c.set(x, y, Rgb8{0, 0, 0}, static_cast<std::uint8_t>(std::lround(255.0f * std::pow(t, 1.3f))));
    }
  }
  return c;
}

// A low growl: two pitches a little apart, so it beats.
qm::test::SoundBytes roar(double hz, double seconds) {
  qm::test::WavShape shape;
  shape.frames = static_cast<std::uint32_t>(seconds * shape.sample_rate);
  // The pitch is adjusted so that a whole number of cycles, at least one, fills the clip: 70 Hz
  // for 1.4 seconds is 98 cycles. The frame count is a divisor, so the length must give at least
  // one frame.
  shape.frequency = std::max(1.0, std::round(hz * seconds)) * shape.sample_rate / shape.frames;
  return qm::test::make_wav(shape);
}

}  // namespace

std::filesystem::path boss_portrait_path(const BossArt& boss) {
  return std::string("sprites/interface/boss_cine_") + boss.key + ".png";
}

std::vector<TestSprite> black_demon_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  const Rgb8 belt = archive_colour(archive.name, seed);
  // Every sheet gets this many frames, at least the four the rise needs even when creature_frames
  // gives fewer.
  const int frames = std::max(creature_frames(), kDemonRisenFrames);
  std::array<qm::test::Bytes, 8> by_direction;
  for (int d = 0; d < 8; ++d) {
    Canvas strip(kDemonCellWidth * kDemonPoses, kDemonCellHeight);
    for (int pose = 0; pose < kDemonPoses; ++pose) draw_demon(strip, kDemonCellWidth * pose + kDemonFootX, kDemonFootY, d + 1, pose, belt);
    strip.outline(kInk);
    by_direction[static_cast<std::size_t>(d)] = encode_png(strip);
  }
  std::vector<TestSprite> out;
  out.reserve(archive.sprites);
  for (std::uint32_t i = 0; i < archive.sprites; ++i) {
    TestSprite sprite;
    // Sprite 19 takes strip 3, which is direction 4, and belongs to sheet 2; the sheet changes the
    // rectangles, not the image.
    sprite.image = by_direction[i % 8];
    const int sheet = static_cast<int>(i / 8);
    for (int f = 0; f < frames; ++f) {
      int pose = 0;
      if (sheet == 1) pose = kWalkCycle[f % 4];
      // Frames past the fourth hold the last stage: six frames give poses 3, 4, 5, 6, 6, 6. Sheets
      // other than the walk and the rise stay in pose 0.
      if (sheet == kDemonRisenSheet) pose = 3 + std::min(f, kDemonRisenFrames - 1);
      sprite.rects.push_back(sheets::rect(kDemonCellWidth * pose, 0, kDemonCellWidth, kDemonCellHeight, -kDemonFootX,
                                          -kDemonFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

void write_boss_art(const std::filesystem::path& folder) {
  // One row of faces, 640 pixels wide for ten bosses. Face i starts at 64 * i, so reordering
  // kBossArt also reorders the frames in the picture.
  Canvas faces(kBossFaceSide * static_cast<int>(kBossArt.size()), kBossFaceSide);
  for (std::size_t i = 0; i < kBossArt.size(); ++i) {
    faces.draw(boss_face(kBossArt[i]), kBossFaceSide * static_cast<int>(i), 0);
    write_png(boss_portrait(kBossArt[i]), folder / boss_portrait_path(kBossArt[i]));
  }
  write_png(faces, folder / kBossBarFacesPicture);
  write_png(vignette(), folder / kBossVignettePicture);
  qm::test::write_bytes(folder / kBlackDemonCineRoar, roar(70.0, 1.4));
  qm::test::write_bytes(folder / kBlackDemonRoar, roar(90.0, 0.9));
}

}  // namespace qm::dev_world
