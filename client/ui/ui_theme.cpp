// The theme table, the recolour rule and its cache, and the hook's install
// around themed drawing; main thread only.
#include "client/ui/ui_theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Colour = UiTheme::Colour;

// Each entry of kThemes keeps its channels in 0..255, which the narrowing casts in class_colour
// rely on.
struct Rgb {
  int r, g, b;
};

// The class number from classify indexes this array directly, so the seven entries of a row have
// to stay in class order.
struct ThemeRow {
  const char* name;
  Rgb classes[UiTheme::kClassCount];
};

// Row 0 holds the reference colours of the unthemed art; class 3 holds
// channel offsets instead of a colour.
constexpr ThemeRow kThemes[UiTheme::kThemeCount] = {
    {"Oathmere (Legacy)",
     {{80, 60, 30}, {25, 18, 8}, {40, 30, 12}, {0, 0, 0}, {200, 200, 200}, {200, 168, 55},
      {68, 184, 204}}},
    {"Vellum",
     {{85, 65, 40}, {38, 28, 17}, {48, 36, 22}, {8, 6, 3}, {210, 190, 150}, {255, 245, 170},
      {208, 172, 85}}},
    {"Ashen",
     {{67, 49, 37}, {29, 21, 16}, {35, 35, 35}, {0, 0, 0}, {200, 200, 200}, {200, 200, 0},
      {0, 120, 200}}},
    {"Frost",
     {{37, 52, 75}, {16, 23, 33}, {28, 33, 48}, {2, 4, 10}, {180, 195, 220}, {140, 190, 255},
      {70, 140, 220}}},
    {"Grove",
     {{37, 65, 47}, {16, 29, 21}, {28, 42, 32}, {2, 6, 3}, {190, 210, 195}, {130, 220, 140},
      {50, 170, 100}}},
    {"Blood",
     {{75, 42, 37}, {33, 19, 16}, {45, 28, 28}, {8, 2, 2}, {220, 195, 190}, {255, 150, 120},
      {210, 90, 70}}},
    {"Steel",
     {{58, 58, 58}, {26, 26, 26}, {35, 35, 35}, {3, 3, 3}, {200, 200, 200}, {220, 220, 120},
      {100, 160, 210}}},
    {"Arcane",
     {{62, 42, 70}, {28, 19, 31}, {38, 28, 42}, {5, 2, 7}, {210, 195, 220}, {210, 160, 255},
      {150, 100, 210}}},
};

// Open addressing over 24-bit keys: the hook runs for every colour a themed
// window draws, so a lookup must cost far less than the rule itself.
class RecolorCache {
 public:
  // pack gives at most 0xFFFFFF for byte channels, so this value can't be mistaken for a colour.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  // Probes linearly from the key's home slot. The loop ends because insert keeps at least half of
  // the slots empty; on a miss *value is left untouched.
  bool find(std::uint32_t key, std::uint32_t* value) const {
    if (keys_.empty()) return false;
    for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
      if (keys_[i] == key) {
        *value = values_[i];
        return true;
      }
      // Entries are not removed one by one, so the first gap proves that the key is not further
      // along.
      if (keys_[i] == kEmpty) return false;
    }
  }

  // Adds a mapping, or overwrites the value when the key is already there.
  void insert(std::uint32_t key, std::uint32_t value) {
    // Keeps the table at most half full: 256 slots take 128 entries and the next insert doubles
    // them. With no slots yet, 2 > 0 makes the first allocation.
    if ((size_ + 1) * 2 > keys_.size()) grow();
    std::size_t i = slot(key);
    while (keys_[i] != kEmpty && keys_[i] != key) i = (i + 1) & mask_;
    if (keys_[i] == kEmpty) ++size_;
    keys_[i] = key;
    values_[i] = value;
  }

  // Back to the state before the first insert: the mask must drop to 0 along with the slots, and
  // find then answers from its empty test.
  void clear() {
    keys_.clear();
    values_.clear();
    size_ = 0;
    mask_ = 0;
  }

  std::size_t size() const { return size_; }

 private:
  // The multiplication spreads similar colours apart, and the shift drops the weaker low bits.
  // Masking works as a modulo because the capacity is a power of two.
  std::size_t slot(std::uint32_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B1u) >> 8) & mask_;
  }

  // A key's slot depends on the mask, so the entries are inserted afresh instead of copied. They
  // fill at most a quarter of the doubled table, so insert doesn't call grow again from here.
  void grow() {
    std::vector<std::uint32_t> old_keys = std::move(keys_);
    std::vector<std::uint32_t> old_values = std::move(values_);
    const std::size_t capacity = old_keys.empty() ? 256 : old_keys.size() * 2;
    keys_.assign(capacity, kEmpty);
    values_.assign(capacity, 0);
    mask_ = capacity - 1;
    // insert counts the entries again as they return.
    size_ = 0;
    for (std::size_t i = 0; i < old_keys.size(); ++i) {
      if (old_keys[i] != kEmpty) insert(old_keys[i], old_values[i]);
    }
  }

  // Parallel arrays: values_[i] has meaning where keys_[i] is not kEmpty.
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint32_t> values_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

// Stays within 0..7 because set_current is its one writer; recolor_rgb indexes kThemes with it
// unchecked.
int g_current = 0;
std::uint64_t g_recolor_calls = 0;
// Holds mappings of the current theme alone, keyed by colour without the theme.
RecolorCache g_cache;

bool in_range(int index) { return index >= 0 && index < UiTheme::kThemeCount; }

// The weights add up to 1, so a grey's luma equals its channel value.
double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

// Rounds to nearest before limiting; a bright input can scale a theme colour past 255.
int clamp_byte(double v) {
  return static_cast<int>(std::clamp(std::lround(v), 0L, 255L));
}

// Channels must already be 0..255, or their bits spill into the neighbouring channel.
std::uint32_t pack(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

}  // namespace

int UiTheme::current() { return g_current; }

void UiTheme::set_current(int index) {
  // Taken as unsigned, so negative indices fall back to the first theme too.
  const int next = static_cast<unsigned>(index) > 7u ? 0 : index;
  // Compared after the fallback, so asking for index 12 while theme 0 is active keeps the cache.
  if (next != g_current) g_cache.clear();
  g_current = next;
}

const char* UiTheme::name(int index) { return kThemes[in_range(index) ? index : 0].name; }

// Unlike the theme index, a class outside the range goes to the nearest end: 9 gives class 6.
// Class 3 comes back as its raw offsets.
UiTheme::Colour UiTheme::class_colour(int theme, int klass) {
  const Rgb& c = kThemes[in_range(theme) ? theme : 0].classes[std::clamp(klass, 0, kClassCount - 1)];
  return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
          static_cast<std::uint8_t>(c.b), 255};
}

UiTheme::Colour UiTheme::accent_color() { return class_colour(g_current, 1); }

std::uint64_t UiTheme::recolor_count() { return g_recolor_calls; }

void UiTheme::count_recolor() { ++g_recolor_calls; }

std::size_t UiTheme::cache_size() { return g_cache.size(); }

// The tests run from exact colours to broad bands, and the first match decides. (80,60,30) has
// spread 50, hue 36 and luma about 62.6, so it gets class 0.
int UiTheme::classify(int r, int g, int b) {
  // Must come first: (255,185,59) has a hue of about 38.6 and would otherwise end up in class 5.
  if ((r == 255 && g == 185 && b == 59) || (r == 0 && g == 255 && b == 50)) return -1;
  const double l = luma(r, g, b);
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  const int spread = mx - mn;
  if (spread <= 24 && l >= 90.0) return l >= 245.0 ? -1 : 4;
  // Dark near-greys. A spread of 13 to 24 with luma below 90 goes on to the hue test, so a dark
  // brown such as (25,18,8) still reaches class 1.
  if (spread <= 12) return 3;
  if ((r == 68 && g == 184 && b == 204) || (r == 0 && g == 120 && b == 200)) return 6;
  // The spread is at least 13 from here on, so neither d nor mx can be zero in the divisions
  // below.
  const double d = static_cast<double>(spread);
  double hue;
  if (mx == r) {
    // fmod keeps the sign, so a red with more blue than green gives a negative hue, which is
    // wrapped below: -30 becomes 330.
    hue = std::fmod((g - b) / d, 6.0);
  } else if (mx == g) {
    hue = (b - r) / d + 2.0;
  } else {
    hue = (r - g) / d + 4.0;
  }
  hue *= 60.0;
  if (hue < 0.0) hue += 360.0;
  if (hue >= 20.0 && hue <= 50.0 && d / mx >= 0.35) {
    if (l >= 100.0) return 5;
    if (l >= 48.0) return 0;
    if (l >= 26.0) return 2;
    return 1;
  }
  return -1;
}

// Under theme 0 this would still pull colours to the reference hue, (40,30,20) to (41,31,12),
// which is why recolor returns before calling it.
std::uint32_t UiTheme::recolor_rgb(int r, int g, int b) {
  const int k = classify(r, g, b);
  if (k < 0) return pack(r, g, b);
  const Rgb& target = kThemes[g_current].classes[k];
  // The class 3 reference is black, so a ratio would divide by zero; the offsets are added
  // instead. Frost turns (20,20,20) into (22,24,30).
  if (k == 3) {
    return pack(std::min(r + target.r, 255), std::min(g + target.g, 255),
                std::min(b + target.b, 255));
  }
  const Rgb& ref = kThemes[0].classes[k];
  // Keeps the brightness relative to the reference. (100,75,37) is about 1.249 times as bright as
  // class 0, so Frost's (37,52,75) becomes (46,65,94).
  const double ratio = luma(r, g, b) / luma(ref.r, ref.g, ref.b);
  return pack(clamp_byte(target.r * ratio), clamp_byte(target.g * ratio),
              clamp_byte(target.b * ratio));
}

// Calls under theme 0 are counted too, though they return the colour unchanged.
UiTheme::Colour UiTheme::recolor(const Colour& colour) {
  ++g_recolor_calls;
  if (g_current == 0) return colour;
  // Alpha is left out, so the same colour at different opacities shares one entry.
  const std::uint32_t key = pack(colour.r, colour.g, colour.b);
  std::uint32_t mapped;
  if (!g_cache.find(key, &mapped)) {
    mapped = recolor_rgb(colour.r, colour.g, colour.b);
    g_cache.insert(key, mapped);
  }
  return {static_cast<std::uint8_t>(mapped >> 16), static_cast<std::uint8_t>(mapped >> 8),
          static_cast<std::uint8_t>(mapped), colour.a};
}

// With either pointer null the input pointer is handed back and nothing is counted. The result is
// complete before it is stored, so out and in may be the same object.
const UiTheme::Colour* UiTheme::recolor_hook(Colour* out, const Colour* in) {
  if (out == nullptr || in == nullptr) return in;
  *out = recolor(*in);
  return out;
}

void UiTheme::push_recolor(Hook* saved, bool themed) {
  // Read before the next line overwrites it; pop_recolor needs this value.
  if (saved != nullptr) *saved = qm::shared::render::color_hook;
  qm::shared::render::color_hook = themed && g_current != 0 ? &UiTheme::recolor_hook : nullptr;
}

// Nested pushes have to be popped in reverse order, or an outer hook is lost.
void UiTheme::pop_recolor(Hook saved) { qm::shared::render::color_hook = saved; }

// A window id not listed here is themed by default.
bool window_uses_theme_colours(int window_id) {
  if (window_id >= 95 && window_id <= 109) return false;  // the movable HUD pieces
  switch (window_id) {
    case 9: case 22: case 29: case 49: case 65: case 87: case 111: case 116: case 122: case 123:
      return false;
    default:
      return true;
  }
}
