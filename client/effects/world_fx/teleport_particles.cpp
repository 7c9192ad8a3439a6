// The teleport bursts, one shape per shader mode, recomputed every frame.
// A mode's seed is fixed, so all it draws from the generator is the same
// every frame: each mode's draws are worked out once into a table, and a
// frame does only what its progress and time change. Quads are written in
// place into the lists.
#include "client/effects/world_fx/teleport_particles.h"

#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qm::client::teleport_fx {
namespace {

// Turns a burst's mode, progress and position into glow-textured triangles appended to the
// caller's vertex lists. build_particles derives two tints from the burst's colour and hands them
// to the shape for its mode. That shape reads a constant table built on first use, places its
// particles from the progress x, four at a time where there are many, and writes them through a
// QuadWriter. A writer holds the tail of its list until it is destroyed, so it must be closed
// before anything else appends to that list. Progress is read as running from 0 to 1, and y as
// growing downwards.
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Texture coordinates are in texels, so this has to equal the side of the glow texture, kGlowSize.
constexpr float kGlowTexels = 64.0f;
// The middle of the glow. Bolt segments sample this one point at all their corners, which gives
// them a flat colour instead of a soft disc.
constexpr float kGlowCentre = 32.0f;
// At or below this the alpha byte would be 0 anyway (0.003 * 255 = 0.765, cut to 0), so such a
// quad is left out.
constexpr float kMinAlpha = 0.003f;
constexpr int kRingDots = 40;
// The progress at which each bolt's local time is 0. A bolt shows from 0.014 before its mark to
// 0.07 after it, so with these gaps no two are on screen together.
constexpr float kBoltTimes[4] = {0.12f, 0.3f, 0.47f, 0.62f};
constexpr int kBoltPoints = 14;
constexpr int kSpiralTrails = 80;
constexpr int kTrailDots = 6;
constexpr int kSinkRings = 5;
constexpr int kSinkMotes = 40;
constexpr int kBoltSparks = 18;
constexpr int kSmokePuffs = 35;
constexpr int kFlames = 70;
constexpr int kEmbers = 42;

// A 32-bit xorshift generator. From state 0 it would return 0 for ever, so it has to be seeded
// with something else.
struct Xorshift {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The result is above 0 and at most 1: states close to 2^32 round up to exactly 1 when
    // narrowed to float. From state 1 the first step gives 270369, so about 0.000063.
    return static_cast<float>(static_cast<double>(state) / 4294967296.0);
  }
};

// Mode 0 would multiply to a zero state, which the generator cannot leave, so it gets 1. Mode 4,
// for example, starts from 3908.
Xorshift seeded(int mode) { return {mode == 0 ? 1u : static_cast<std::uint32_t>(mode) * 977u}; }

// Sine and cosine within a few millionths for the angles these bursts use,
// plenty for particle positions: a quarter-turn reduction and short series,
// inlined where the library's would be a call per particle.
inline void sin_cos(float a, float& sine, float& cosine) {
  const float turns = a * (2.0f / kPi);
  // The cast cuts towards zero, so adding a half with the angle's own sign rounds to the nearest
  // quarter turn. The quarter has to fit in an int.
  const int quarter = static_cast<int>(turns + (turns >= 0.0f ? 0.5f : -0.5f));
  // What remains lies within about an eighth of a turn of 0, where the short series hold. For a =
  // 2, turns is 1.273, quarter is 1 and r is 0.429.
  const float r = a - static_cast<float>(quarter) * (kPi / 2.0f);
  const float r2 = r * r;
  const float s = r * (1.0f + r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f))));
  const float c = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f))));
  // Odd quarters swap the two; the sign of each follows its own quarter.
  const bool odd = (quarter & 1) != 0;
  const float sn = odd ? c : s;
  const float cs = odd ? s : c;
  // Bit 1 of the quarter marks the half turn where sine is negative; cosine runs one quarter
  // ahead, hence the + 1 below. For a = 2 the quarter is odd, so sine is c = 0.909 and cosine is s
  // = 0.416 negated. Negative quarters work too, as their low bits follow the same cycle.
  sine = (quarter & 2) != 0 ? -sn : sn;
  cosine = ((quarter + 1) & 2) != 0 ? -cs : cs;
}

inline float fast_sin(float a) {
  float s;
  float c;
  sin_cos(a, s, c);
  return s;
}

// Four particles at once: the same operations in the same order as the
// scalar forms above, lane by lane, so each lane's result is the scalar one
// bit for bit.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = std::int32_t __attribute__((vector_size(16)));
// Floats in one 16-byte vector. Loops that step by this read and write whole groups, so their
// arrays must be a multiple of it long.
constexpr std::size_t kLanes = 4;

// Copies the bytes, so p needs no special alignment, but four floats must be readable from it.
inline Lanes load(const float* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

inline Lanes splat(float v) { return Lanes{v, v, v, v}; }

// Compares in the same order as std::clamp, so a NaN lane passes through unchanged just as it does
// in the scalar form.
inline Lanes clamp01(Lanes v) { return v < 0.0f ? splat(0.0f) : (1.0f < v ? splat(1.0f) : v); }

inline void sin_cos(Lanes a, Lanes& sine, Lanes& cosine) {
  const Lanes turns = a * (2.0f / kPi);
  // The conversion cuts towards zero like the scalar cast, and the choice of half is made for each
  // lane on its own.
  const LaneInts quarter = __builtin_convertvector(turns + (turns >= 0.0f ? splat(0.5f) : splat(-0.5f)), LaneInts);
  const Lanes r = a - __builtin_convertvector(quarter, Lanes) * (kPi / 2.0f);
  const Lanes r2 = r * r;
  const Lanes s = r * (1.0f + r2 * (-1.0f / 6.0f + r2 * (1.0f / 120.0f + r2 * (-1.0f / 5040.0f))));
  const Lanes c = 1.0f + r2 * (-0.5f + r2 * (1.0f / 24.0f + r2 * (-1.0f / 720.0f + r2 * (1.0f / 40320.0f))));
  const LaneInts odd = (quarter & 1) != 0;
  const Lanes sn = odd ? c : s;
  const Lanes cs = odd ? s : c;
  sine = (quarter & 2) != 0 ? -sn : sn;
  cosine = ((quarter + 1) & 2) != 0 ? -cs : cs;
}

inline Lanes fast_sin(Lanes a) {
  Lanes s;
  Lanes c;
  sin_cos(a, s, c);
  return s;
}

// std::floor lane by lane: below 2^23 through a whole-number conversion,
// one less where that rounded up, with the sign (of a zero too) kept;
// anything larger is whole already, and a NaN stays itself.
inline LaneInts bits_of(Lanes v) {
  LaneInts bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline Lanes lanes_of(LaneInts bits) {
  Lanes v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

inline Lanes floor_of(Lanes v) {
  constexpr auto kSign = static_cast<std::int32_t>(0x80000000u);
  const Lanes whole = __builtin_convertvector(__builtin_convertvector(v, LaneInts), Lanes);
  // The conversion cuts towards zero, so only negative fractions come out too high: -2.3 becomes
  // -2, which is greater than -2.3, and is lowered to -3. 2.7 becomes 2 and stays.
  const Lanes down = whole > v ? whole - 1.0f : whole;
  const Lanes signed_down = lanes_of((bits_of(down) & ~kSign) | (bits_of(v) & kSign));
  // Clearing the sign bit gives the absolute value. Lanes too large for the integer conversion,
  // and NaNs, fail this comparison, so whatever the conversion made of them is dropped.
  return lanes_of(bits_of(v) & ~kSign) < 8388608.0f ? signed_down : v;
}

// Wraps upwards for negative input as well: -0.25 gives 0.75, so a looping phase keeps its
// direction across zero.
inline Lanes fract(Lanes v) { return v - floor_of(v); }

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float fract(float v) { return v - std::floor(v); }

// Clamped first because converting a float outside the byte's range is undefined. The fraction is
// cut, not rounded.
std::uint8_t channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f)); }

// A burst colour's channels once; each dot adds only its alpha. Fields are
// set one by one: sf::Color's constructor is a library call.
sf::Color opaque_of(const BurstColour& c) {
  // Despite the function's name the alpha is left at 0; the colour shows nothing until with_alpha
  // sets it.
  sf::Color colour = sf::Color::Transparent;
  colour.r = channel(c.r);
  colour.g = channel(c.g);
  colour.b = channel(c.b);
  return colour;
}

inline sf::Color with_alpha(sf::Color colour, float alpha) {
  colour.a = static_cast<std::uint8_t>(clamp01(alpha) * 255.0f);
  return colour;
}

// Moves each channel 45 % of the way to white: 100 becomes 169.75. An input within 0 to 255 stays
// within it.
BurstColour hot_of(const BurstColour& c) {
  return {c.r + (255.0f - c.r) * 0.45f, c.g + (255.0f - c.g) * 0.45f, c.b + (255.0f - c.b) * 0.45f};
}

inline void put(sf::Vertex& v, float x, float y, sf::Color colour, float u, float w) {
  v.position.x = x;
  v.position.y = y;
  v.color = colour;
  v.texCoords.x = u;
  v.texCoords.y = w;
}

// Room for up to `quads` quads at a list's end, written in place; what a
// group leaves unused is given back when its writer ends. One writer per
// list at a time.
class QuadWriter {
 public:
  // Notes the old length before growing the list, so the destructor can work out where the written
  // part ends. The drawing methods do not check for room: a caller must ask for at least as many
  // quads as it may write.
  QuadWriter(BurstList& list, std::size_t quads) : list_(list), start_(list.size()) {
    first_ = qm::shared::render::append_unwritten(list_, 6 * quads);
    next_ = first_;
  }
  // Keeps only what was written: a writer with room for 40 quads that wrote 10 leaves 60 of its
  // 240 vertices. Anything another writer had appended meanwhile would be cut off here.
  ~QuadWriter() { list_.resize(start_ + static_cast<std::size_t>(next_ - first_)); }
  // A copy would shorten the list a second time from its own idea of the end.
  QuadWriter(const QuadWriter&) = delete;
  QuadWriter& operator=(const QuadWriter&) = delete;

  // The glow square of half size h about (cx, cy), its alpha already checked.
  void square(float cx, float cy, float h, sf::Color colour) {
    const float l = cx - h;
    const float r = cx + h;
    const float t = cy - h;
    const float b = cy + h;
    // Two triangles sharing the diagonal from top left to bottom right, with the whole glow
    // texture stretched over the square.
    sf::Vertex* v = next_;
    put(v[0], l, t, colour, 0.0f, 0.0f);
    put(v[1], r, t, colour, kGlowTexels, 0.0f);
    put(v[2], r, b, colour, kGlowTexels, kGlowTexels);
    put(v[3], l, t, colour, 0.0f, 0.0f);
    put(v[4], r, b, colour, kGlowTexels, kGlowTexels);
    put(v[5], l, b, colour, 0.0f, kGlowTexels);
    next_ += 6;
  }

  // The same square when many share one colour, as a ring's do: its six
  // vertices (x, y, colour, u, v) go out as seven 16-byte words and one of 8,
  // a third of the stores. Where the colour changes from square to square,
  // building the words costs more than it saves.
  void square_of_one_colour(float cx, float cy, float h, float colour_bits) {
    // The words below are laid out by hand for 20-byte vertices with a 4-byte colour. Six of them
    // make 120 bytes, which is 7 * 16 + 8.
    static_assert(sizeof(sf::Vertex) == 20 && sizeof(sf::Color) == sizeof(float));
    const float l = cx - h;
    const float r = cx + h;
    const float t = cy - h;
    const float b = cy + h;
    // The colour's four bytes travel in a float so that they fit in a lane. They are only copied;
    // arithmetic on them would spoil them.
    const float c = colour_bits;
    constexpr float g = kGlowTexels;
    // Read in a row, the floats are the same six vertices in the same order as square() writes:
    // (l, t), (r, t), (r, b), (l, t), (r, b), (l, b). A change to the corners or texture
    // coordinates has to be made in both places.
    const Lanes words[7] = {{l, t, c, 0.0f},    {0.0f, r, t, c}, {g, 0.0f, r, b}, {c, g, g, l},
                            {t, c, 0.0f, 0.0f}, {r, b, c, g},    {g, l, b, c}};
    const float last[2] = {0.0f, g};
    auto* bytes = reinterpret_cast<unsigned char*>(next_);
    std::memcpy(bytes, words, sizeof words);
    std::memcpy(bytes + sizeof words, last, sizeof last);
    next_ += 6;
  }

  void square(float cx, float cy, float h, sf::Color opaque, float alpha) {
    // Returning early leaves next_ where it was, so the unused room goes back to the list when the
    // writer ends.
    if (alpha <= kMinAlpha) return;
    square(cx, cy, h, with_alpha(opaque, alpha));
  }

  void dot(float cx, float cy, float h, sf::Color opaque, float alpha) {
    if (h <= 0.1f) return;
    square(cx, cy, h, opaque, alpha);
  }

  // The two triangles (0, 1, 2) and (0, 2, 3) of a quad.
  void quad(const sf::Vector2f (&p)[4], const sf::Vector2f (&tex)[4], sf::Color colour) {
    constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k)
      put(next_[k], p[kOrder[k]].x, p[kOrder[k]].y, colour, tex[kOrder[k]].x, tex[kOrder[k]].y);
    next_ += 6;
  }

 private:
  BurstList& list_;
  // An index, not a pointer, so it stays right if growing the list moves its storage.
  std::size_t start_;
  sf::Vertex* first_ = nullptr;
  // Advances six vertices per quad; its distance from first_ is what the destructor keeps. Both
  // point into the list's storage, which is why nothing else may grow the list while the writer
  // lives.
  sf::Vertex* next_ = nullptr;
};

struct Circle {
  std::array<float, kRingDots> cosine{};
  std::array<float, kRingDots> sine{};
};

// Unit circle positions 9 degrees apart, worked out on the first call and shared by all rings. The
// last dot is at 351 degrees, so none falls on the first one.
const Circle& circle() {
  static const Circle c = [] {
    Circle out;
    for (int i = 0; i < kRingDots; ++i) {
      const float a = static_cast<float>(i) / kRingDots * kTwoPi;
      out.cosine[static_cast<std::size_t>(i)] = std::cos(a);
      out.sine[static_cast<std::size_t>(i)] = std::sin(a);
    }
    return out;
  }();
  return c;
}

// Every dot of a ring shares its size, colour and alpha: checked once.
void ring(BurstList& array, float cx, float cy, float radius_x, float radius_y, float h, sf::Color opaque,
          float alpha) {
  // Tested before a writer is opened, so a ring too small or too faint to see adds nothing, and
  // the loop below can use the unchecked square.
  if (h <= 0.1f || alpha <= kMinAlpha) return;
  const sf::Color colour = with_alpha(opaque, alpha);
  const Circle& c = circle();
  float bits;
  // The colour's bytes in a float, the form square_of_one_colour takes.
  std::memcpy(&bits, &colour, sizeof bits);
  QuadWriter out(array, kRingDots);
  for (std::size_t i = 0; i < kRingDots; ++i) {
    out.square_of_one_colour(cx + c.cosine[i] * radius_x, cy + c.sine[i] * radius_y, h, bits);
  }
}

// For a single dot outside a group. It opens its own writer, so it must not be called while
// another is open on the same list; inside a group use the writer's own dot.
void dot(BurstList& array, float cx, float cy, float h, sf::Color opaque, float alpha) {
  QuadWriter out(array, 1);
  out.dot(cx, cy, h, opaque, alpha);
}

// The spiral's draws, one array per quantity, so that four trails' worth
// loads as one lane group.
struct SpiralTable {
  alignas(16) std::array<float, kSpiralTrails> angle0{};
  // From 35 to 95: the trail's distance from the centre when it sets out.
  alignas(16) std::array<float, kSpiralTrails> reach{};
  alignas(16) std::array<float, kSpiralTrails> start{};  // delay * 0.45
  // From 0.8 to 1.4. It multiplies 5 radians of turn, so a trail winds through 4 to 7 radians over
  // its life.
  alignas(16) std::array<float, kSpiralTrails> speed{};
  static_assert(kSpiralTrails % kLanes == 0);
  // Per dot of a trail: its lag, half size and share of the trail's alpha.
  std::array<float, kTrailDots> lag{};
  std::array<float, kTrailDots> half{};
  std::array<float, kTrailDots> fade{};
};

const SpiralTable& spiral_table() {
  static const SpiralTable table = [] {
    SpiralTable out;
    Xorshift rng = seeded(1);
    for (std::size_t k = 0; k < kSpiralTrails; ++k) {
      // The order of these four draws is part of the look: swapping them, or adding one, changes
      // every trail after it.
      out.angle0[k] = rng.next() * kTwoPi;
      out.reach[k] = (rng.next() * 120.0f + 70.0f) * 0.5f;
      out.start[k] = rng.next() * 0.45f;
      out.speed[k] = rng.next() * 0.6f + 0.8f;
    }
    for (int i = 0; i < kTrailDots; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Dots 0 to 5 trail by 0 to 0.125 of the trail's life, shrink from 2.5 to 1.0 in half size
      // and fade from 0.8 to about 0.13 of its alpha.
      out.lag[k] = static_cast<float>(i) * 0.025f;
      out.half[k] = (5.0f - static_cast<float>(i) * 0.6f) * 0.5f;
      out.fade[k] = (1.0f - static_cast<float>(i) / 6.0f) * 0.8f;
    }
    return out;
  }();
  return table;
}

// Trails wind inwards to a point 7 above py, followed in the last 22 % of progress by a swelling
// glow and a widening ring.
void spiral(BurstList& add, float x, float px, float py, sf::Color base, sf::Color hot) {
  const SpiralTable& table = spiral_table();
  const float top = py - 7.0f;
  // Only the trails under way are worked out, kept in their order and
  // padded to whole lanes with the last of them.
  alignas(16) float all_t[kSpiralTrails];
  for (std::size_t k = 0; k < kSpiralTrails; k += kLanes) {
    // Each trail's own time from 0 to 1. With x = 0.5 and a start of 0.2 it is 0.3 / 0.55 = 0.545.
    // Starts go up to 0.45 and a trail lasts 0.55, so the latest ends as x reaches 1.
    store(&all_t[k], clamp01((x - load(&table.start[k])) / 0.55f));
  }
  std::size_t live[kSpiralTrails + kLanes];
  alignas(16) float t[kSpiralTrails + kLanes];
  std::size_t count = 0;
  for (std::size_t k = 0; k < kSpiralTrails; ++k) {
    // At exactly 0 or 1 the sine below is zero, so a waiting or finished trail has nothing to
    // draw.
    if (!(all_t[k] > 0.0f && all_t[k] < 1.0f)) continue;
    live[count] = k;
    t[count] = all_t[k];
    ++count;
  }
  // With 5 live trails this fills slots 5 to 7. With none the condition fails at once, so
  // live[count - 1] is not read at -1.
  for (std::size_t j = count; j % kLanes != 0; ++j) {
    live[j] = live[count - 1];
    t[j] = t[count - 1];
  }
  alignas(16) float n[kSpiralTrails + kLanes];
  alignas(16) float dot_x[kTrailDots][kSpiralTrails + kLanes];
  alignas(16) float dot_y[kTrailDots][kSpiralTrails + kLanes];
  for (std::size_t j = 0; j < count; j += kLanes) {
    const std::size_t* k = &live[j];
    const Lanes tk = load(&t[j]);
    // The trail's brightness: nothing at either end, full at mid-life.
    store(&n[j], fast_sin(tk * kPi));
    // The live trails need not be neighbours in the table, so their values are gathered one by one
    // instead of loaded.
    const Lanes speed{table.speed[k[0]], table.speed[k[1]], table.speed[k[2]], table.speed[k[3]]};
    const Lanes angle0{table.angle0[k[0]], table.angle0[k[1]], table.angle0[k[2]], table.angle0[k[3]]};
    const Lanes reach{table.reach[k[0]], table.reach[k[1]], table.reach[k[2]], table.reach[k[3]]};
    for (std::size_t i = 0; i < kTrailDots; ++i) {
      // Each dot repeats the head's path a little later. Until its lag has passed it waits at the
      // path's start, at v = 0.
      const Lanes v = clamp01(tk - table.lag[i]);
      const Lanes a = v * 5.0f * speed + angle0;
      // The smooth step's (3 - 2v) v^2, in lanes.
      const Lanes u = (1.0f - (3.0f - 2.0f * v) * v * v) * reach;
      Lanes sa;
      Lanes ca;
      sin_cos(a, sa, ca);
      store(&dot_x[i][j], px + ca * u);
      // Half the sideways reach makes the path a flattened ellipse, and the second term starts it
      // 20 higher and brings it down to the centre's height.
      store(&dot_y[i][j], top + sa * u * 0.5f - (1.0f - v) * 20.0f);
    }
  }
  std::size_t quads = 0;
  for (std::size_t j = 0; j < count; ++j) {
    // The same product and test as in the writing loop below. The two must stay alike, since the
    // writer gets room for exactly this many quads.
    for (std::size_t i = 0; i < kTrailDots; ++i) quads += table.fade[i] * n[j] > kMinAlpha ? 1 : 0;
  }
  {
    // In its own block so that it closes before dot and ring append to the same list.
    QuadWriter out(add, quads);
    for (std::size_t j = 0; j < count; ++j) {
      for (std::size_t i = 0; i < kTrailDots; ++i) {
        const float alpha = table.fade[i] * n[j];
        if (alpha <= kMinAlpha) continue;
        out.square(dot_x[i][j], dot_y[i][j], table.half[i], with_alpha(i == 0 ? hot : base, alpha));
      }
    }
  }
  const float l = clamp01((x - 0.78f) / 0.22f);
  if (l > 0.0f) {
    dot(add, px, top, (l * 140.0f + 40.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.9f);
    const float m = (l * 170.0f + 30.0f) * 0.5f;
    // Widens from 15 to 100 across while its dots shrink and fade; at l = 1 the alpha is 0 and
    // ring draws nothing.
    ring(add, px, py - 2.0f, m, m * 0.45f, ((1.0f - l) * 6.0f + 1.0f) * 0.6f, hot, (1.0f - l) * 0.8f);
  }
}

// One mote's constants. Its direction and reach are multiplied together beforehand, so a frame
// needs no sine or cosine for it.
struct Mote {
  float start;    // delay * 0.25 + 0.02
  float reach_x;  // cos(angle) * reach
  float reach_y;  // sin(angle) * reach
  float lift;
  float half;
};

const std::array<Mote, kSinkMotes>& sink_table() {
  static const std::array<Mote, kSinkMotes> table = [] {
    std::array<Mote, kSinkMotes> out{};
    Xorshift rng = seeded(4);
    for (Mote& mote : out) {
      // Drawn into locals first, which fixes the order of the draws apart from the order of the
      // fields.
      const float delay = rng.next();
      const float angle = rng.next() * kTwoPi;
      const float reach = (rng.next() * 80.0f + 40.0f) * 0.5f;
      mote.lift = (rng.next() * 140.0f + 110.0f) * 0.5f;
      mote.half = (rng.next() * 2.0f + 2.5f) * 0.5f;
      mote.start = delay * 0.25f + 0.02f;
      float sa;
      float ca;
      sin_cos(angle, sa, ca);
      mote.reach_x = ca * reach;
      mote.reach_y = sa * reach;
    }
    return out;
  }();
  return table;
}

void sink(BurstList& add, float x, float px, float py, sf::Color hot) {
  for (int i = 0; i < kSinkRings; ++i) {
    // Rings set out 0.16 apart and take 0.6 each, so several overlap. Ring 1 at x = 0.46 has l =
    // 0.3 / 0.6 = 0.5.
    const float l = clamp01((x - static_cast<float>(i) * 0.16f) / 0.6f);
    if (!(l > 0.0f && l < 1.0f)) continue;
    const float m = (l * 120.0f + 18.0f) * 0.5f;
    ring(add, px, py - 1.0f, m, m * 0.42f, ((1.0f - l) * 3.0f + 1.0f) * 0.6f, hot, (1.0f - l) * 0.75f);
  }
  const float foot = py - 2.0f;
  {
    QuadWriter out(add, kSinkMotes);
    for (const Mote& mote : sink_table()) {
      const float t = clamp01((x - mote.start) / 0.45f);
      if (!(t > 0.0f && t < 1.0f)) continue;
      // A mote drifts outwards while it is thrown up and falls back: the bracket is its height,
      // greatest at t = lift / 260. With a lift of 100 that is about 19 up at t = 0.38, and at t =
      // 1 it is 30 below its level.
      out.dot(px + mote.reach_x * t, foot + mote.reach_y * t * 0.42f - (mote.lift * t - 130.0f * t * t), mote.half, hot,
              1.0f - t);
    }
  }
  const float l = clamp01((x - 0.82f) / 0.18f);
  if (l > 0.0f) dot(add, px, foot, (l * 80.0f + 40.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.55f);
}

// One lightning bolt's fixed shape, stored relative to the character so that a frame only adds the
// position.
struct Bolt {
  float top;  // across from the character, before its x is added
  float foot;
  float foot_y;  // below, before the character's y - 35 is added
  // The jag of each point off the line from top to foot.
  std::array<float, kBoltPoints + 1> jag{};
  // The share of the way from top to foot. Entry 0 here and in jag stays 0, as the first point is
  // placed straight at the top.
  std::array<float, kBoltPoints + 1> along{};
  std::array<float, kBoltSparks> spark_x{};  // cos(angle)
  std::array<float, kBoltSparks> spark_y{};  // sin(angle)
  std::array<float, kBoltSparks> spark_reach{};
};

const std::array<Bolt, 4>& bolt_table() {
  static const std::array<Bolt, 4> table = [] {
    std::array<Bolt, 4> out{};
    for (int k = 0; k < 4; ++k) {
      Bolt& bolt = out[static_cast<std::size_t>(k)];
      // Each bolt has a seed of its own, so a change to one bolt's draws leaves the other three as
      // they were.
      Xorshift rng{static_cast<std::uint32_t>(9000 + 31 * k)};
      bolt.top = (rng.next() - 0.5f) * 100.0f;
      bolt.foot = (rng.next() - 0.5f) * 8.0f;
      bolt.foot_y = rng.next() * 20.0f;
      for (int i = 1; i <= kBoltPoints; ++i) {
        const float ti = static_cast<float>(i) / kBoltPoints;
        const float s = rng.next();
        bolt.along[static_cast<std::size_t>(i)] = ti;
        // The jag narrows on the way down, from about 11 to either side at the first point to 4.6
        // at the last, so the bolt ends near its foot, not exactly on it.
        bolt.jag[static_cast<std::size_t>(i)] = (1.0f - ti * 0.6f) * (s - 0.5f) * 23.0f;
      }
      for (std::size_t i = 0; i < kBoltSparks; ++i) {
        const float angle = rng.next() * kTwoPi;
        bolt.spark_reach[i] = rng.next() * 30.0f;
        sin_cos(angle, bolt.spark_y[i], bolt.spark_x[i]);
      }
    }
    return out;
  }();
  return table;
}

// A strip of half width w from a to b. For a = (0, 0), b = (0, 10) and w = 1.75, n is (-1.75, 0),
// so the corners lie 1.75 to either side of the line.
void segment_quad(QuadWriter& out, sf::Vector2f a, sf::Vector2f b, float w, sf::Color colour) {
  const sf::Vector2f d = b - a;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Points that nearly coincide give no usable direction, and the division below would blow up.
  if (length < 0.01f) return;
  const sf::Vector2f n(-d.y / length * w, d.x / length * w);
  const sf::Vector2f corners[4] = {a + n, b + n, b - n, a - n};
  const sf::Vector2f c(kGlowCentre, kGlowCentre);
  const sf::Vector2f tex[4] = {c, c, c, c};
  out.quad(corners, tex, colour);
}

// Draws whichever bolt is due, its sparks, and a closing glow. flash is only ever raised here, so
// the caller has to set its starting value.
void discharge(BurstList& add, float x, float px, float py, sf::Color hot, float& flash) {
  const std::array<Bolt, 4>& bolts = bolt_table();
  sf::Color white = sf::Color::Transparent;
  white.r = white.g = white.b = 255;
  for (std::size_t k = 0; k < 4; ++k) {
    // The bolt's local time: 0 at its mark and 1 when 0.07 of progress has passed.
    const float l = (x - kBoltTimes[k]) / 0.07f;
    if (l < -0.2f || l > 1.0f) continue;
    const Bolt& bolt = bolts[k];
    // Brightness peaks at 1 when l = 0.15. The bolt appears at about half strength at l = -0.2 and
    // is dark from about l = 0.86.
    const float t = clamp01(1.0f - std::fabs(l - 0.15f) * 1.4f);
    const float top_x = bolt.top + px;
    const float foot_x = bolt.foot + px;
    const float foot_y = bolt.foot_y + (py - 35.0f);
    const float top_y = py - 235.0f;
    sf::Vector2f points[kBoltPoints + 1];
    points[0] = {top_x, top_y};
    for (std::size_t i = 1; i <= kBoltPoints; ++i) {
      const float ti = bolt.along[i];
      points[i] = {top_x + (foot_x - top_x) * ti + bolt.jag[i], top_y + (foot_y - top_y) * ti};
    }
    const float glow_alpha = t * 0.85f;
    const float halo_alpha = t * 0.25f;
    const sf::Color glow = with_alpha(hot, glow_alpha);
    const sf::Color core = with_alpha(white, t);
    const sf::Color halo = with_alpha(hot, halo_alpha);
    // Room for glow, core and halo on each of 14 segments plus 18 sparks: 60 quads. It closes at
    // the end of each pass, before the next bolt or the closing dot uses the list.
    QuadWriter out(add, 3 * kBoltPoints + kBoltSparks);
    for (std::size_t i = 1; i <= kBoltPoints; ++i) {
      // These calls take finished colours and do not look at alpha, so the cutoff is tested here.
      if (glow_alpha > kMinAlpha) segment_quad(out, points[i - 1], points[i], 1.75f, glow);
      if (t > kMinAlpha) segment_quad(out, points[i - 1], points[i], 0.625f, core);
      if (halo_alpha > kMinAlpha) out.square(points[i - 1].x, points[i - 1].y, 9.0f, halo);
    }
    // Held at 0 until the mark, so sparks sit at the foot until then and fly outwards afterwards.
    const float spread = clamp01(l);
    const float spark_alpha = (1.0f - spread) * t;
    if (spark_alpha > kMinAlpha) {
      const sf::Color spark = with_alpha(hot, spark_alpha);
      for (std::size_t i = 0; i < kBoltSparks; ++i) {
        const float distance = bolt.spark_reach[i] * spread;
        out.square(foot_x + bolt.spark_x[i] * distance, foot_y + bolt.spark_y[i] * distance * 0.6f, 1.5f, spark);
      }
    }
    // Jumps to nearly 0.22 just after l = -0.1 and falls to 0 at l = 0.4. Taking the larger value
    // keeps a stronger flash already in the variable.
    if (l > -0.1f && l < 0.4f) flash = std::max(flash, (0.4f - l) * 2.0f * 0.22f);
  }
  const float l = clamp01((x - 0.85f) / 0.15f);
  if (l > 0.0f) dot(add, px, py - 35.0f, (l * 70.0f + 60.0f) * 0.5f, hot, fast_sin(l * kPi) * 0.6f);
}

// Whole lanes for each kind of particle; the padding lanes are worked out
// and never written.
constexpr std::size_t whole_lanes(std::size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }
// 35 puffs round up to 36 lanes, 70 flames to 72 and 42 embers to 44.
constexpr std::size_t kSmokeLanes = whole_lanes(kSmokePuffs);
constexpr std::size_t kFlameLanes = whole_lanes(kFlames);
constexpr std::size_t kEmberLanes = whole_lanes(kEmbers);

// The entries past each real count stay 0 and serve only to fill the last lane group.
struct FireTable {
  alignas(16) std::array<float, kSmokeLanes> smoke_phase{};
  alignas(16) std::array<float, kSmokeLanes> smoke_across{};  // (offset - 0.5) * 30
  alignas(16) std::array<float, kFlameLanes> flame_phase{};
  alignas(16) std::array<float, kFlameLanes> flame_across{};  // offset - 0.5
  alignas(16) std::array<float, kFlameLanes> flame_height{};  // height * 75 + 6
  alignas(16) std::array<float, kEmberLanes> ember_start{};   // r1 * 0.85
  alignas(16) std::array<float, kEmberLanes> ember_across{};  // (r2 - 0.5) * 30
  alignas(16) std::array<float, kEmberLanes> ember_rise{};    // r3 * 80 * 0.3
};

const FireTable& fire_table() {
  static const FireTable table = [] {
    FireTable out;
    Xorshift rng = seeded(6);
    // Smoke, flames and embers draw from one generator in turn, so changing the number of puffs
    // also reshuffles the flames and embers.
    for (std::size_t k = 0; k < kSmokePuffs; ++k) {
      out.smoke_phase[k] = rng.next();
      out.smoke_across[k] = (rng.next() - 0.5f) * 30.0f;
    }
    for (std::size_t k = 0; k < kFlames; ++k) {
      out.flame_phase[k] = rng.next();
      out.flame_across[k] = rng.next() - 0.5f;
      out.flame_height[k] = rng.next() * 75.0f + 6.0f;
    }
    for (std::size_t k = 0; k < kEmbers; ++k) {
      out.ember_start[k] = rng.next() * 0.85f;
      out.ember_across[k] = (rng.next() - 0.5f) * 30.0f;
      out.ember_rise[k] = rng.next() * 80.0f * 0.3f;
    }
    return out;
  }();
  return table;
}

// Where a kind of particle goes this frame, lane by lane.
template <std::size_t N>
struct Placed {
  alignas(16) float x[N];
  alignas(16) float y[N];
  alignas(16) float half[N];
  alignas(16) float alpha[N];
  // Set for flames and embers only. Embers in turn leave half and alpha unset. The arrays are not
  // cleared, so a field must be filled before it is read.
  alignas(16) float phase[N];
};

// Smoke, flames and embers above the character. Smoke and flames loop on time_s, with x only
// fading them in and out; each ember runs once, on x alone.
void abyss_fire(BurstList& add, BurstList& alpha_array, float x, float px, float py, sf::Color base, sf::Color hot,
                float time_s) {
  const FireTable& table = fire_table();
  // Stays 0 until x = 0.04 and reaches 1 at x = 0.84.
  const float rise = clamp01(x * 1.25f - 0.05f);
  const float fade = 1.0f - clamp01((x - 0.85f) / 0.15f);
  sf::Color smoke = sf::Color::Transparent;
  smoke.r = 20;
  smoke.g = 14;
  smoke.b = 26;
  const float smoke_time = time_s * 0.7f;
  const float smoke_in = clamp01(x * 4.0f);
  const float smoke_top = py - 20.0f - rise * 30.0f;
  Placed<kSmokeLanes> puffs;
  for (std::size_t k = 0; k < kSmokeLanes; k += kLanes) {
    // Each puff loops through its life about every 1.4 seconds, and its own phase keeps the puffs
    // out of step.
    const Lanes o = fract(load(&table.smoke_phase[k]) + smoke_time);
    store(&puffs.x[k], px + load(&table.smoke_across[k]) - o * 5.0f);
    store(&puffs.y[k], smoke_top - o * 70.0f);
    store(&puffs.half[k], o * 10.0f + 8.0f);
    // The sine is 0 where the phase wraps, so a puff's jump back to its start is not seen.
    store(&puffs.alpha[k], fast_sin(o * kPi) * 0.35f * smoke_in * fade);
  }
  {
    // Closed before the flames start, should both lists be one.
    QuadWriter smoke_out(alpha_array, kSmokePuffs);
    for (std::size_t k = 0; k < kSmokePuffs; ++k) {
      smoke_out.square(puffs.x[k], puffs.y[k], puffs.half[k], smoke, puffs.alpha[k]);
    }
  }
  const float flame_time = time_s * 1.4f;
  const float flame_out = 1.0f - clamp01((x - 0.8f) / 0.2f);
  const float flame_in = clamp01(x * 5.0f);
  Placed<kFlameLanes> flames;
  for (std::size_t k = 0; k < kFlameLanes; k += kLanes) {
    const Lanes u = fract(load(&table.flame_phase[k]) + flame_time);
    store(&flames.phase[k], u);
    // A flame closes in by up to 30 % towards the middle as it ages.
    store(&flames.x[k], px + (1.0f - u * 0.3f) * load(&table.flame_across[k]) * 30.0f);
    store(&flames.y[k], py - load(&table.flame_height[k]) - u * 22.0f);
    store(&flames.half[k], ((1.0f - u) * 7.0f + 3.0f) * 0.5f);
    store(&flames.alpha[k], fast_sin(u * kPi) * 0.4f * flame_out * flame_in);
  }
  const float climb = rise * 80.0f * 0.7f;
  Placed<kEmberLanes> embers;
  for (std::size_t k = 0; k < kEmberLanes; k += kLanes) {
    // An ember's life lasts half of the burst's progress: one starting at 0.3 is at v = 0.4 when x
    // = 0.5.
    const Lanes v = clamp01((x - load(&table.ember_start[k])) * 2.0f);
    const auto first = static_cast<float>(k);
    // The particle's own number in each lane, used as an angle so that neighbouring embers sway
    // out of step.
    const Lanes index{first, first + 1.0f, first + 2.0f, first + 3.0f};
    store(&embers.phase[k], v);
    store(&embers.x[k], px + fast_sin(v * 9.0f + index) * 5.0f + load(&table.ember_across[k]));
    store(&embers.y[k], py - load(&table.ember_rise[k]) - climb - v * 60.0f);
  }
  sf::Color spark = sf::Color::Transparent;
  spark.r = 255;
  spark.g = 170;
  spark.b = 90;
  // Sized for all flames and embers together; faint flames and idle embers give their room back.
  QuadWriter out(add, kFlames + kEmbers);
  for (std::size_t k = 0; k < kFlames; ++k) {
    // A flame is drawn in the lighter tint for the first 15 % of its loop.
    out.square(flames.x[k], flames.y[k], flames.half[k], flames.phase[k] < 0.15f ? hot : base, flames.alpha[k]);
  }
  for (std::size_t k = 0; k < kEmbers; ++k) {
    const float v = embers.phase[k];
    // Drops embers that have not started or have burnt out.
    if (!(v > 0.0f && v < 1.0f)) continue;
    out.square(embers.x[k], embers.y[k], 1.1f, spark, 1.0f - v);
  }
}

}  // namespace

// Opens a writer of its own, so it must not be called between the quads of another group on the
// same list.
void add_dot(BurstList& array, float cx, float cy, float h, const BurstColour& colour, float alpha) {
  dot(array, cx, cy, h, opaque_of(colour), alpha);
}

void add_ring(BurstList& array, float cx, float cy, float radius_x, float radius_y, float h, const BurstColour& colour,
              float alpha) {
  ring(array, cx, cy, radius_x, radius_y, h, opaque_of(colour), alpha);
}

// Appends to the lists without clearing them. Only mode 6 writes to alpha and only mode 5 touches
// flash.
void build_particles(BurstList& additive, BurstList& alpha, int mode, float x, float px, float py,
                     const BurstColour& colour, float time_s, float& flash) {
  const sf::Color base = opaque_of(colour);
  const sf::Color hot = opaque_of(hot_of(colour));
  switch (mode) {
    case 1:
      spiral(additive, x, px, py, base, hot);
      break;
    case 4:
      sink(additive, x, px, py, hot);
      break;
    case 5:
      discharge(additive, x, px, py, hot, flash);
      break;
    case 6:
      abyss_fire(additive, alpha, x, px, py, base, hot, time_s);
      break;
    // Any other mode adds no particles and leaves the lists and flash as they were.
    default:
      break;
  }
}

}  // namespace qm::client::teleport_fx
