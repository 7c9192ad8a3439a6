// The caches live on the main thread; a decode job shares only its key and
// its result with its worker.
#include "client/windows/teleport/teleport_previews.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cctype>
#include <cstring>
#include <future>
#include <unordered_map>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/text/styled_text.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/options/tr.h"
#include "client/windows/stores/server_list_stores.h"

namespace qm::client::teleport_panel {

namespace {

using frontend::RgbaImage;

// The text drop shadow, and text centred both ways in its box.
constexpr int kShadowEffect = 5;
constexpr std::uint8_t kCentredBoth = 1 | 4;

// Travels from the decode worker to the main thread through a promise. ok stays false when the
// file could not be decoded, and image then means nothing.
struct DecodeResult {
  bool ok = false;
  RgbaImage image;
};

// One backdrop picture from request to texture. task is valid only while a result is awaited; done
// means no more polling, whether a picture came or not. With an upload hook set, has_picture can
// be true while texture is null.
struct BackdropEntry {
  std::future<DecodeResult> task;
  std::unique_ptr<sf::Texture> texture;
  bool has_picture = false;
  bool done = false;
  std::int64_t last_used_ms = 0;
};

struct PreviewState {
  std::unordered_map<std::string, std::unique_ptr<sf::Texture>> thumbnails;
  std::unordered_map<std::string, BackdropEntry> backdrops;
  int preview_index = -1;
  int preview_previous = -1;
  // The slide the outgoing destination had reached at the switch, held still while it fades out.
  int preview_previous_slide = 0;
  // Zero point of both the switch fade and the slideshow, so a newly chosen destination begins at
  // slide 0.
  std::int64_t preview_changed_ms = 0;
  frontend::ThreadStarter starter = frontend::start_detached_thread;
  frontend::TextureUpload upload;
};

PreviewState& state() {
  static PreviewState s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_teleport_previews);

// Null for an empty image or when the texture cannot be created. The pixels must hold width ×
// height × 4 bytes, because update() reads that many without a length.
std::unique_ptr<sf::Texture> make_texture(const RgbaImage& image) {
  auto texture = std::make_unique<sf::Texture>();
  if (image.width < 1 || image.height < 1 ||
      !texture->create(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height))) {
    return nullptr;
  }
  texture->update(image.pixels.data());
  texture->setSmooth(true);
  return texture;
}

// Uploads through the test seam when one is set; true when a picture exists.
bool take_picture(const RgbaImage& image, std::unique_ptr<sf::Texture>& texture) {
  PreviewState& s = state();
  if (s.upload) {
    texture.reset();
    return s.upload(image);
  }
  texture = make_texture(image);
  return texture != nullptr;
}

// Clamps before scaling, so an alpha outside 0 to 1 cannot wrap in the byte; 0.5 gives 127.5 and
// rounds to 128.
std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | b;
}

// Null for an index outside the store, including the -1 that stands for no destination. The store
// can be refilled, so look the entry up again each time rather than keeping the pointer.
const TeleportDestinationEntry* destination(int index) {
  const auto& entries = teleport_destination_store().entries;
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
  return &entries[static_cast<std::size_t>(index)];
}

}  // namespace

std::string teleport_picture_path(std::string_view key) {
  std::string path = "sprites/interface/teleport_map_";
  path += key;
  path += ".jpg";
  return path;
}

std::string teleport_thumbnail_path(std::string_view key) {
  std::string path = "sprites/interface/teleport_thumb_";
  path += key;
  path += ".jpg";
  return path;
}

// The name is checked before the suffix is added. Slide 0 uses the bare key and later slides a
// number: "abc" with slide 2 gives "abc_2".
std::string backdrop_key(std::string_view map, int slide) {
  std::string key = frontend::lower_map_key(map);
  if (!frontend::is_safe_map_key(key)) return {};
  if (slide >= 1) key += "_" + std::to_string(slide);
  return key;
}

// Decodes on the calling thread at the first request. A missing or broken file is stored as null
// too, so it is not read again every frame. Entries are keyed by the name as given, not in lower
// case, and a returned pointer dies when the full cache is cleared.
const sf::Texture* teleport_thumbnail(std::string_view map) {
  const std::string key = frontend::lower_map_key(map);
  if (!frontend::is_safe_map_key(key)) return nullptr;
  PreviewState& s = state();
  const std::string name(map);
  auto it = s.thumbnails.find(name);
  if (it == s.thumbnails.end()) {
    // Names come from the server: never hold more than its list can.
    if (s.thumbnails.size() >= ServerListStore<TeleportDestinationEntry>::kMaxEntries) s.thumbnails.clear();
    std::unique_ptr<sf::Texture> texture;
    RgbaImage image;
    if (frontend::decode_image_file(teleport_thumbnail_path(key), image) && !take_picture(image, texture)) texture.reset();
    it = s.thumbnails.emplace(name, std::move(texture)).first;
  }
  return it->second.get();
}

const sf::Texture* backdrop_for(std::string_view map, int slide, bool& loading) {
  const std::string key = backdrop_key(map, slide);
  if (key.empty()) {
    loading = false;
    return nullptr;
  }
  PreviewState& s = state();
  // A new entry is what triggers the decode, so a key gets one task for as long as its entry
  // lives, however often it is asked for.
  auto [it, inserted] = s.backdrops.try_emplace(key);
  BackdropEntry& entry = it->second;
  // Each request renews the time that trim_backdrops checks, so a picture in use stays cached.
  entry.last_used_ms = qm::shared::get_time_ms();
  if (inserted) {
    // A promise can only be moved; the shared pointer makes the lambda copyable and keeps the
    // promise alive if the entry is dropped first. A future taken from a promise, unlike one from
    // std::async, does not block when destroyed.
    auto promise = std::make_shared<std::promise<DecodeResult>>();
    entry.task = promise->get_future();
    const std::string path = teleport_picture_path(key);
    if (!s.starter([promise, path] {
          DecodeResult result;
          result.ok = frontend::decode_image_file(path, result.image);
          promise->set_value(std::move(result));
        })) {
      // Without a thread the entry counts as finished with no picture. It is not tried again until
      // trimming or a reset removes it.
      qm::logger::write(0, qm::logger::warn, "[Teleport] sin hilo para " + key);
      entry.task = {};
      entry.done = true;
    }
  }
  // A zero wait only polls, so a slow decode never holds up the frame. The result is taken once,
  // since get() leaves the future invalid.
  if (!entry.done && entry.task.valid() &&
      entry.task.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    entry.done = true;
    DecodeResult result = entry.task.get();
    entry.task = {};
    entry.has_picture = result.ok && take_picture(result.image, entry.texture);
    // The decoded pixels are freed off the main thread: handing back some
    // megabytes of pages costs the frame milliseconds. Not through the decode
    // seam, which starts exactly one task per picture.
    if (!result.image.pixels.empty()) frontend::start_detached_thread([pixels = std::move(result.image.pixels)] {});
    if (!result.ok && qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(0, qm::logger::log, "[Teleport] sin imagen teleport_map_" + key + ".jpg");
    }
  }
  loading = !entry.done;
  return entry.has_picture ? entry.texture.get() : nullptr;
}

// Without facts or extra slides the defaults stand: slide 0, no previous, full fade. With 2 extra
// slides count is 3; at t = 10300 current is 10300 / 5000 = 2, previous is (2 + 2) % 3 = 1 and
// fade is 300 / 900, about 0.33.
SlideState teleport_slideshow(std::string_view map, std::int64_t t) {
  SlideState q;
  const TeleportMapFacts* facts = teleport_map_facts(map);
  const int slides = facts != nullptr ? facts->slides : 0;
  q.count = slides + 1;
  if (q.count > 1 && t >= 0) {
    q.current = static_cast<std::int32_t>((t / kSlideMs) % q.count);
    // The first 5 seconds have no slide before them; without the t >= kSlideMs test the show would
    // open by fading from the last slide.
    if (t >= kSlideMs && t % kSlideMs < kSlideFadeMs) {
      q.previous = (slides + q.current) % q.count;
      q.fade = static_cast<float>(t % kSlideMs) / static_cast<float>(kSlideFadeMs);
    }
  }
  return q;
}

void trim_backdrops(std::int64_t now_ms) {
  auto& backdrops = state().backdrops;
  for (auto it = backdrops.begin(); it != backdrops.end();) {
    // Entries still decoding are kept whatever their age; dropping one would start a second decode
    // of the same file at the next request.
    if (it->second.done && now_ms - it->second.last_used_ms > kBackdropUnusedMs) {
      it = backdrops.erase(it);
    } else {
      ++it;
    }
  }
}

// Call once per frame: it advances the shared transition state as well as planning. The draws are
// listed bottom to top. 90 ms after a switch k is 0.5, so the old destination is drawn opaque and
// the new one over it at half alpha.
BackdropPlan plan_teleport_backdrop(int shown) {
  PreviewState& s = state();
  const std::int64_t now = qm::shared::get_time_ms();
  if (shown != s.preview_index) {
    s.preview_previous = s.preview_index;
    const TeleportDestinationEntry* before = destination(s.preview_previous);
    // Must run before preview_changed_ms is overwritten, because the outgoing slide is worked out
    // from the old start time.
    s.preview_previous_slide =
        before != nullptr ? teleport_slideshow(before->map_name, now - s.preview_changed_ms).current : 0;
    s.preview_index = shown;
    s.preview_changed_ms = now;
  }
  const std::int64_t since = now - s.preview_changed_ms;
  BackdropPlan plan;
  const float k = std::clamp(static_cast<float>(since) / static_cast<float>(kSwitchFadeMs), 0.0f, 1.0f);
  // This needs less than 180 ms since the switch and a previous slide needs at least 5000, so the
  // two never share a frame and the three places in draws suffice.
  if (k < 1.0f) plan.draws[plan.draw_count++] = {s.preview_previous, 1.0f, false, s.preview_previous_slide};
  const TeleportDestinationEntry* shown_entry = destination(shown);
  const std::string map = shown_entry != nullptr ? shown_entry->map_name : std::string();
  const SlideState q = teleport_slideshow(map, since);
  if (q.previous >= 0) plan.draws[plan.draw_count++] = {shown, k, true, q.previous};
  plan.draws[plan.draw_count++] = {shown, q.fade * k, true, q.current};
  // From 3000 ms into a slide the next one is requested every frame. That starts its decode about
  // two seconds early and also polls it, so the texture can be ready before the slide appears.
  if (shown_entry != nullptr && q.count > 1 && since % kSlideMs > kPrefetchAfterMs) {
    (void)backdrop_for(map, (q.current + 1) % q.count);
  }
  trim_backdrops(now);
  return plan;
}

void draw_teleport_backdrop(CGame& game, int shown, int x, int y, int w, int h) {
  const BackdropPlan plan = plan_teleport_backdrop(shown);
  for (int i = 0; i < plan.draw_count; ++i) {
    const PreviewDraw& d = plan.draws[i];
    draw_teleport_preview(game, d.index, x, y, w, h, d.alpha, d.allow_arrival, d.slide);
  }
}

void draw_teleport_preview(CGame& game, int index, int x, int y, int w, int h, float alpha,
                           bool allow_arrival, int slide) {
  const TeleportDestinationEntry* entry = destination(index);
  if (w <= 1 || h <= 1 || entry == nullptr) return;
  sf::RenderTarget* target = get_current_target(game);
  const std::string& map = entry->map_name;
  bool loading = false;
  const sf::Texture* tex = backdrop_for(map, slide, loading);
  // While a later slide is loading or when it is missing, slide 0 takes its place. Setting slide
  // to 0 also gives it the base picture's pan and lets the arrival marker show.
  if (tex == nullptr && slide > 0) {
    tex = backdrop_for(map, 0, loading);
    slide = 0;
  }
  const bool allow = allow_arrival && slide == 0;
  const std::uint8_t a8 = alpha_byte(alpha);
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  if (tex == nullptr) {
    fill_gradient_rect(target, fx, fy, fw, fh, argb(30, 30, 34, a8), argb(11, 12, 14, a8));
    // The text waits until loading has ended and the draw is opaque, so it does not flash up
    // during a decode or a fade.
    if (!loading && alpha >= 1.0f) {
      qm::shared::text::TextStyle style;
      style.color = {105, 100, 94, 255};
      style.size = 13;
      style.effect = kShadowEffect;
      const std::string text = tr_string("No preview");
      qm::shared::text::draw_text_in_rect(0, x, y + h / 2 - 10, w, 21, text.c_str(), &style, kCentredBoth);
    }
    return;
  }
  const float iw = static_cast<float>(tex->getSize().x);
  const float ih = static_cast<float>(tex->getSize().y);
  // The view covers at most 1/1.3 of each side, which leaves room to pan. One side is then cut to
  // the box's proportions so nothing is stretched: a 1300 × 1300 picture gives 1000 × 1000, and a
  // 500 × 250 box reduces that to 1000 × 500.
  const float vw = iw / 1.3f;
  const float vh = ih / 1.3f;
  float t = vw;
  float v = vh;
  if (fw / fh >= vw / vh) {
    v = vw * fh / fw;
  } else {
    t = vh * fw / fh;
  }
  if (t > iw) {
    v *= iw / t;
    t = iw;
  }
  if (v > ih) {
    t *= ih / v;
    v = ih;
  }
  // Kept as double because a float holds every whole millisecond only up to 16,777,216, under five
  // hours, after which the pan would move in steps.
  const double now = static_cast<double>(qm::shared::get_time_ms());
  // The swing stays below half the spare width: with iw 1300 and t 1000 the centre moves 105
  // either side of 650, within the limits 500 and 800. index and slide shift the phase, so
  // pictures do not all pan alike.
  float cx =
      static_cast<float>(std::sin(2.0 * index + now / 9000.0 + 1.7 * slide)) * (iw - t) * 0.35f + iw / 2;
  float cy = static_cast<float>(std::cos(now / 11000.0 + index + 2.3 * slide)) * (ih - v) * 0.3f + ih / 2;
  cx = std::clamp(cx, t / 2, std::max(t / 2, iw - t / 2));
  cy = std::clamp(cy, v / 2, std::max(v / 2, ih - v / 2));
  const float left = cx - t / 2;
  const float top = cy - v / 2;
  if (target != nullptr) {
    const sf::Color white(255, 255, 255, a8);
    const sf::Vertex quad[4] = {{{fx, fy}, white, {left, top}},
                                {{fx + fw, fy}, white, {left + t, top}},
                                {{fx, fy + fh}, white, {left, top + v}},
                                {{fx + fw, fy + fh}, white, {left + t, top + v}}};
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = tex;
    target->draw(quad, 4, sf::TriangleStrip, states);
  }
  // The vignette's strength follows the picture's alpha, so it fades along with it. The four bands
  // overlap in the corners, which come out darker.
  const std::uint32_t edge = argb(0, 0, 0, alpha_byte(0.72f * alpha));
  const std::uint32_t clear = argb(0, 0, 0, 0);
  const float depth = 0.3f * std::min(fw, fh);
  fill_gradient_rect(target, fx, fy, fw, depth, edge, clear);
  fill_gradient_rect(target, fx, fy + fh - depth, fw, depth, clear, edge);
  fill_gradient_rect_h(target, fx, fy, depth, fh, edge, clear);
  fill_gradient_rect_h(target, fx + fw - depth, fy, depth, fh, clear, edge);
  const TeleportMapFacts* facts = teleport_map_facts(map);
  if (allow && facts != nullptr && facts->has_arrival && alpha >= 0.5f) {
    // The arrival point is a fraction of the centred vw × vh area, not of the whole picture. With
    // iw 1300, vw and t 1000, left 150 and a 500 wide box, 0.5 maps to (500 + 150 - 150) × 0.5 =
    // 250, the middle of the box.
    const float scale = fw / t;
    const float mx = (vw * facts->arrival_x + (iw - vw) / 2 - left) * scale + fx;
    const float my = (vh * facts->arrival_y + (ih - vh) / 2 - top) * scale + fy;
    // A marker within 8 pixels of the edge or beyond it is left out, since the pan can carry the
    // point out of view.
    if (mx > fx + 8 && mx < fx + fw - 8 && my > fy + 8 && my < fy + fh - 8) draw_arrival_marker(game, mx, my);
  }
}

void draw_arrival_marker(CGame& game, float x, float y) {
  sf::RenderTarget* target = get_current_target(game);
  UiTheme::Colour c = theme_title_colour({30, 194, 255, 255});
  // At least 1, so a black theme colour does not divide by zero. lift scales the brightest channel
  // to 255, then moves each channel 15% towards white: {30, 194, 255} becomes {64, 203, 255}.
  const int top = std::max({1, static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)});
  auto lift = [top](std::uint8_t ch) {
    const float stretched = std::min(255.0f, ch * 255.0f / static_cast<float>(top));
    return static_cast<std::uint8_t>(std::lround(stretched + (255.0f - stretched) * 0.15f));
  };
  const std::uint8_t r = lift(c.r);
  const std::uint8_t g = lift(c.g);
  const std::uint8_t b = lift(c.b);
  const double now = static_cast<double>(qm::shared::get_time_ms());
  // p swings between 0 and 1 about every 2.4 seconds. The ring grows from 7 to 16 pixels as its
  // alpha falls from 0.55 to 0.
  const float p = static_cast<float>(std::sin(now / 380.0)) * 0.5f + 0.5f;
  if (target != nullptr) {
    const float radius = 9.0f * p + 7.0f;
    const sf::Color ring(r, g, b, alpha_byte((1.0f - p) * 0.55f));
    std::vector<sf::Vertex> strip;
    strip.reserve(98);
    // Step 48 repeats the starting angle to close the ring; 49 steps of two vertices make the 98
    // reserved.
    for (int i = 0; i <= 48; ++i) {
      const float a = static_cast<float>(i) / 48.0f * 6.2831853f;
      const float ca = std::cos(a);
      const float sa = std::sin(a);
      strip.push_back({{x + ca * (radius - 0.75f), y + sa * (0.55f * radius - 0.75f)}, ring});
      strip.push_back({{x + ca * (radius + 0.75f), y + sa * (0.55f * radius + 0.75f)}, ring});
    }
    target->draw(strip.data(), strip.size(), sf::TriangleStrip, sf::RenderStates(sf::BlendAlpha));
    auto diamond = [&](float half, sf::Color colour) {
      const sf::Vertex d[4] = {{{x, y - half}, colour}, {{x + half, y}, colour}, {{x - half, y}, colour},
                               {{x, y + half}, colour}};
      target->draw(d, 4, sf::TriangleStrip, sf::RenderStates(sf::BlendAlpha));
    };
    // The larger dark diamond goes first and remains visible as an outline around the coloured
    // one.
    diamond(6.5f, sf::Color(0, 0, 0, 166));
    diamond(4.8f, sf::Color(r, g, b, 242));
  }
  std::string label = tr_string("Arrival");
  // The cast matters: passing a negative char to toupper is undefined.
  for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  qm::shared::text::TextStyle style;
  style.color = {r, g, b, 255};
  style.size = 11;
  style.effect = kShadowEffect;
  qm::shared::text::draw_text_in_rect(-3, static_cast<int>(x) - 60, static_cast<int>(y) - 23, 120, 19,
                                      label.c_str(), &style, kCentredBoth);
}

// An empty starter restores the default, so backdrop_for can call it without a check.
void set_backdrop_starter(frontend::ThreadStarter starter) {
  state().starter = starter ? std::move(starter) : frontend::ThreadStarter(frontend::start_detached_thread);
}

void set_backdrop_upload(frontend::TextureUpload upload) { state().upload = std::move(upload); }

// A plain lookup by the key backdrop_key returns; it neither starts a decode nor renews the
// entry's last use.
BackdropInfo backdrop_info(const std::string& key) {
  const auto& backdrops = state().backdrops;
  const auto it = backdrops.find(key);
  if (it == backdrops.end()) return {};
  return {true, it->second.done, it->second.has_picture};
}

std::size_t backdrop_entry_count() { return state().backdrops.size(); }

// The next plan then sees a switch from -1, which has no entry, so nothing is drawn beneath the
// new destination as it fades in.
void reset_teleport_preview_transition() {
  state().preview_index = -1;
  state().preview_previous = -1;
}

// Destroys the cached textures, so pointers returned earlier by teleport_thumbnail or backdrop_for
// must not be used afterwards.
void reset_teleport_previews() {
  // A decode still running keeps its promise alive and ends unobserved.
  state() = PreviewState{};
}

}  // namespace qm::client::teleport_panel
