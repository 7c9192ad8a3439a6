// The coin store's main window: frame and header, balance pill, header
// buttons, the offers banner with its slides, and the category tabs; plus the
// two kit pieces that read the overlay (its buttons and item pictures).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

using namespace qm::client::frontend;
using qm::shared::render::IRenderer;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kBannerWidth = 486;
constexpr int kBannerHeight = 128;
constexpr std::uint32_t kRaysRebuildMs = 90;

IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// Elements of a sliding offer show only while wholly inside the banner.
bool inside(const StoreClip& r, float x, float y, float w, float h) {
  return x >= static_cast<float>(r.x) - 0.5f && y >= static_cast<float>(r.y) - 0.5f &&
         x + w <= static_cast<float>(r.x + r.w) + 0.5f &&
         y + h <= static_cast<float>(r.y + r.h) + 0.5f;
}

// now - made is unsigned, so it stays right when the clock wraps: a made of 0xFFFFFFF0 and a now
// of 0x10 are 32 ms apart. A made of 0 counts as never built.
bool rays_stale(const std::vector<std::uint8_t>& pixels, std::uint32_t made, std::uint32_t now) {
  return pixels.empty() || made == 0 || now - made > kRaysRebuildMs;
}

}  // namespace

void Overlay_CashShop::draw_item_icon(int display_id, float x, float y, float size, float alpha) {
  // The id is cut to 16 bits below, so anything above 0x7FFF is refused rather than turned into
  // another id.
  if (display_id < 0 || game == nullptr || display_id > 0x7FFF) return;
  const ItemDraw draw = game->get_item_draw(static_cast<std::int16_t>(display_id), 2, 0);
  if (draw.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  if (frame.width == 0 || frame.height == 0) return;
  const float w = frame.width;
  const float h = frame.height;
  // The longer side is brought to size: a 40 by 20 frame at size 72 gets scale 1.8 and is drawn 72
  // by 36, centred on x and y. The pivot is ignored so that this centring holds.
  const float scale = size / std::max(w, h);
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = std::clamp(store_draw_alpha() * alpha, 0.0f, 1.0f);
  params.scale = scale;
  params.ignore_pivot = true;
  draw.sprite->draw(store_round(x - w * scale / 2), store_round(y - h * scale / 2), draw.frame,
                    &params);
}

// Draws the button and registers its click area in one pass. hovered compares the kind alone, so
// two enabled buttons of one kind would light up together. A disabled button registers no area and
// takes no hover look. Without a renderer the background is left out, but the area is still added.
void Overlay_CashShop::draw_store_button(std::uint8_t kind, int x, int y, int w, int h,
                                         const char* label, bool primary, bool enabled, bool coin) {
  IRenderer* r = renderer();
  const bool hovered = enabled && hover_kind == kind;
  const bool pressed = hovered && ui_left_mouse_down();
  StoreColour label_colour{222, 212, 194, 255};
  if (r != nullptr) {
    label_colour = draw_skin_button_bg(r, x, y, w, h, hovered, pressed, enabled, false);
  }
  if (hovered) label_colour = {244, 220, 158, 255};
  if (primary && enabled) {
    if (r != nullptr) {
      const StoreColour outline =
          hovered ? StoreColour{244, 220, 158, 230} : StoreColour{212, 166, 74, 166};
      r->draw_rect(x, y, w, h, &outline, 1);
    }
    label_colour = hovered ? StoreColour{255, 241, 200, 255} : StoreColour{240, 208, 137, 255};
  }
  const std::string text = to_upper_title(label != nullptr ? label : "");
  const int icon = coin ? h - 8 : 0;
  const int gap = coin ? 4 : 0;
  float size = 8;
  // Takes the largest size that leaves 10 pixels of width free; a label too wide even at 9 is
  // drawn at 8 without a further check. For a coin button of 118 by 22 the icon is 14 and the gap
  // 4, so the text may be 118 - 10 - 18 = 90 wide.
  for (const float candidate : {11.0f, 10.0f, 9.0f}) {
    if (store_text_width(kStoreFontTitle, candidate, text, false) + icon + gap <= w - 10) {
      size = candidate;
      break;
    }
  }
  const int content = icon + gap + store_text_width(kStoreFontTitle, size, text, false);
  const float left = static_cast<float>(x) + static_cast<float>(w - content) / 2.0f;
  const float mid = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
  if (coin) {
    store_draw_coin(left + static_cast<float>(icon) / 2.0f, mid, static_cast<float>(icon), 1,
                    enabled ? 1.0f : 0.5f);
  }
  store_draw_text(kStoreFontTitle, size, text, label_colour, left + static_cast<float>(icon + gap),
                  mid + 1, 'l', false, false);
  if (enabled && w > 0 && h > 0) add_hit(kind, -1, x, y, w, h);
}

void Overlay_CashShop::draw_frame_and_header(int X, int Y) {
  if (IRenderer* r = renderer()) {
    draw_window_body(r, static_cast<float>(X), static_cast<float>(Y), kStoreWindowWidth,
                     kStoreWindowHeight, true);
    draw_window_header(r, static_cast<float>(X), static_cast<float>(Y), kStoreWindowWidth,
                       "Oathmere Store", hover_kind == kHitClose, 34, true, nullptr);
  }
  // The rectangle is relative to the window, hence the added X and Y. It is asked for with the
  // same width and the same 34 as the drawn header, so that the click area meets the drawn button.
  const qm::shared::render::IntRect close = window_close_button_rect(kStoreWindowWidth, 34);
  if (close.width > 0 && close.height > 0) {
    add_hit(kHitClose, -1, X + close.x, Y + close.y, close.width, close.height);
  }
}

void Overlay_CashShop::draw_balance_pill(int X, int Y, std::uint32_t now) {
  const int x = X + 12;
  const int y = Y + 40;
  const int w = 150;
  const int h = 24;
  int dx = 0;
  // The pill shakes for 420 ms after shake_time: up to 3 pixels either way, fading linearly, with
  // one full swing taking about 138 ms. At 210 ms the limit is down to 1.5 pixels. A shake_time of
  // 0 means no shake.
  if (shake_time != 0 && now - shake_time < 420) {
    const float e = static_cast<float>(now - shake_time);
    dx = store_round(std::sin(e / 22.0f) * 3.0f * (1.0f - e / 420.0f));
  }
  store_draw_card(static_cast<float>(x + dx), static_cast<float>(y), w, h, false);
  const int icon = h - 8;
  // The coin effect starts from the resting coin, not the shaken one.
  coin_x = static_cast<float>(x + 4) + static_cast<float>(icon) / 2.0f;
  coin_y = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
  // The coin turns in the first 900 ms of each 3600 ms: at 450 ms the cosine is 0 and the width is
  // held at 0.12, so the coin does not vanish edge-on. For the rest of the time it stays at full
  // width.
  const float t = static_cast<float>(now % 3600) / 900.0f;
  const float x_scale = t < 1.0f ? std::max(std::fabs(std::cos(kPi * t)), 0.12f) : 1.0f;
  store_draw_coin(coin_x + static_cast<float>(dx), coin_y, static_cast<float>(icon), x_scale, 1);
  const std::string text =
      store_format_number(std::llround(shown_balance)) + " " + to_upper_title("Coins");
  const std::string shown = store_fit_text(kStoreFontTitle, 11, text, w - icon - 14, false);
  // The digits come from shown_balance, which may lag behind, but the colour follows the real
  // balance, so the warning can appear before the digits have dropped below 10.
  const StoreColour colour = balance < 10 ? StoreColour{255, 140, 120, 255} : store_palette::kPrice;
  store_draw_text(kStoreFontTitle, 11, shown, colour, static_cast<float>(x + dx + icon + 9),
                  static_cast<float>(y) + static_cast<float>(h) / 2.0f + 1, 'l', false, true);
}

void Overlay_CashShop::draw_header_buttons(int X, int Y) {
  draw_store_button(kHitExtract, X + 414, Y + 41, 84, 22, "Extract", false, true, false);
  draw_store_button(kHitBuyCoins, X + 290, Y + 41, 118, 22, "Buy Coins", false, true, true);
  draw_store_button(kHitHistory, X + 192, Y + 41, 92, 22, "History", false, true, false);
}

void Overlay_CashShop::draw_offers_banner(int X, int Y, std::uint32_t now) {
  const StoreClip B{X + 12, Y + 70, kBannerWidth, kBannerHeight};
  const float bx = static_cast<float>(B.x);
  const float by = static_cast<float>(B.y);
  const int count = static_cast<int>(offers.size());
  if (count > 0) add_hit(kHitBanner, -1, B.x, B.y, B.w, B.h);
  store_draw_card(bx, by, B.w, B.h, false);

  // A gold tint in 8-pixel strips that fades from the left: the alpha falls quickly from about 0.2
  // to 0.04 at the middle, then slowly to 0. Both formulas give 0.04 at u = 0.5, so no step shows.
  // The last strip is 4 pixels wide because 484 is not a multiple of 8.
  for (int o = 0; o < 484; o += 8) {
    const float u = static_cast<float>(o + 4) / 484.0f;
    const float a = u < 0.5f ? 0.2f - 0.32f * u : 0.08f - 0.08f * u;
    StoreColour gold = store_palette::kGold;
    gold.a = static_cast<std::uint8_t>(std::clamp(store_round(255.0f * a), 0, 255));
    store_fill(bx + 1 + static_cast<float>(o), by + 1, static_cast<float>(std::min(8, 484 - o)),
               126, gold);
  }

  IRenderer* r = renderer();
  std::int32_t tw = 0;
  std::int32_t th = 0;
  if (r != nullptr && r->get_image_size(store_images::kBannerBackground, &tw, &th) && tw > 0 &&
      th > 0) {
    // The picture fills the right part up to the border: 184.92 + 300.08 = 485. sw is the centred
    // source width with the same proportions, so a height of 252 takes 600.16 pixels. A narrower
    // image is used in its full width and stretched.
    constexpr float kStripWidth = 300.08f;
    const float sw =
        std::min(static_cast<float>(th) * kStripWidth / 126.0f, static_cast<float>(tw));
    const float x0 = (static_cast<float>(tw) - sw) / 2.0f;
    RecolorScope recolour(true);
    // The picture is cut into 24 slices so that each can have its own alpha, which makes it fade
    // in from the left. Slices are drawn half a pixel wider than their step, so no seam opens
    // between them.
    for (int i = 0; i < 24; ++i) {
      const int s0 = store_round(static_cast<float>(i) / 24.0f * sw + x0);
      const int s1 = store_round(static_cast<float>(i + 1) / 24.0f * sw + x0);
      if (s1 <= s0) continue;
      // F reaches 1 at 45 percent of the width, from slice 11 on (11.5 / 24 = 0.479), and F * F *
      // (3 - 2 * F) smooths both ends of the ramp. The factor 0.5 keeps the picture at half
      // strength.
      const float F = std::min(((static_cast<float>(i) + 0.5f) / 24.0f) / 0.45f, 1.0f);
      const StoreColour white{
          255, 255, 255,
          static_cast<std::uint8_t>(store_round(255.0f * 0.5f * F * F * (3 - 2 * F)))};
      r->draw_image(store_images::kBannerBackground,
                    bx + 184.92f + static_cast<float>(i) / 24.0f * kStripWidth, by + 1,
                    kStripWidth / 24.0f + 0.5f, 126, s0, 0, s1 - s0, th, &white, false, false,
                    nullptr, 0.0f, 0.0f);
    }
  }

  if (count == 0) {
    store_draw_text(kStoreFontBody, 11,
                    store_tr(catalog_loaded ? "No offers right now" : "Loading catalog..."),
                    store_palette::kMuted, bx + 243, by + 64, 'c', false, false);
    return;
  }

  const int current = std::clamp(offer_index, 0, count - 1);
  if (transition_start_ms == 0) {
    draw_offer_slide(offers[current], B, 0, 0, 1, true, now);
  } else {
    const int previous = std::clamp(previous_offer, 0, count - 1);
    // Nothing in this method ends the transition: past 450 ms p stays at 1 and the current slide
    // lies in its final place, still without clicks, until transition_start_ms is 0 again.
    const float p = std::clamp(
        static_cast<float>(static_cast<std::int64_t>(now) - transition_start_ms) / 450.0f, 0.0f,
        1.0f);
    // Fast start, soft stop: halfway through, p = 0.5 already gives F = 0.875.
    const float F = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
    const float dir = static_cast<float>(slide_direction);
    // Neither slide takes clicks while it moves.
    hits_suppressed = true;
    if (offer_transition == 0) {
      draw_offer_slide(offers[previous], B, 0, 0, 1.0f - F, false, now);
      draw_offer_slide(offers[current], B, 0, 0, F, false, now);
    } else if (offer_transition == 1) {
      // The two slides move as one strip. With dir at 1 and F at 0.875, the previous one is about
      // 425 pixels to the left of its resting place and the current one about 61 to the right.
      draw_offer_slide(offers[previous], B,
                       static_cast<float>(store_round(-F * kBannerWidth * dir)), 0, 1, false, now);
      draw_offer_slide(offers[current], B,
                       static_cast<float>(store_round((1.0f - F) * kBannerWidth * dir)), 0, 1,
                       false, now);
    } else {
      draw_offer_slide(offers[previous], B, 0,
                       static_cast<float>(store_round(-F * kBannerHeight * dir)), 1, false, now);
      draw_offer_slide(offers[current], B, 0,
                       static_cast<float>(store_round((1.0f - F) * kBannerHeight * dir)), 1, false,
                       now);
    }
    // Released before the dots and arrows are drawn, so that those can be clicked during a slide.
    hits_suppressed = false;
  }

  // The interval check also keeps the division below from dividing by zero. After 1000 of 4000 ms
  // the bar is 121 of 484 pixels long.
  if (count >= 2 && offer_interval_ms > 0) {
    const float elapsed = static_cast<float>(static_cast<std::int64_t>(now) - last_advance_ms);
    const float share = std::clamp(elapsed / static_cast<float>(offer_interval_ms), 0.0f, 1.0f);
    store_fill(bx + 1, by + 125, static_cast<float>(store_round(484.0f * share)), 2,
               {226, 178, 86, 217});
  }
  if (count < 2) return;

  for (int i = 0; i < count; ++i) {
    // The row is centred on bx + 70, the same centre as the item picture: three dots sit at 59, 70
    // and 81. Hit boxes of 10 pixels at a spacing of 11 do not overlap.
    const float cx =
        bx + 70.0f - static_cast<float>(count - 1) * 5.5f + 11.0f * static_cast<float>(i);
    const float cy = by + 118.0f;
    const bool is_current = i == current;
    const bool hovered = hover_kind == kHitBannerDot && hover_value == i;
    const float radius = is_current ? 4.0f : 3.3f;
    const float alpha = is_current || hovered ? 1.0f : 0.85f;
    store_draw_image(store_images::kRoundButton, cx - radius, cy - radius, 2 * radius, 2 * radius,
                     store_faded({255, 255, 255, 255}, alpha), nullptr, false);
    if (is_current) {
      store_draw_glow(cx, cy, 4.5f, store_palette::kGold, 0.9f);
      store_draw_disc(cx, cy, 2, {255, 214, 120, 255});
    }
    add_hit(kHitBannerDot, i, store_round(cx) - 5, store_round(cy) - 5, 10, 10);
  }

  // The arrows show while the hovered kind lies between kHitBanner and kHitBannerRight, so the
  // numeric order of these kinds matters: moving a kind into or out of that range changes when the
  // arrows appear.
  if (hover_kind < kHitBanner || hover_kind > kHitBannerRight) return;
  struct Arrow {
    std::uint8_t kind;
    float direction;
    float cx;
    float cy;
  };
  const Arrow arrows[] = {{kHitBannerLeft, -1, bx + 14, by + 64},
                          {kHitBannerRight, 1, bx + 472, by + 22}};
  for (const Arrow& a : arrows) {
    store_draw_image(store_images::kRoundButton, a.cx - 10, a.cy - 10, 20, 20,
                     store_faded({255, 255, 255, 255}), nullptr, false);
    const bool over = hover_kind == a.kind;
    store_draw_image(
        over ? store_images::kArrowHover : store_images::kArrow, a.cx + 0.5f * a.direction - 2.6f,
        a.cy - 3.9f, 5.2f, 7.8f,
        store_faded(over ? StoreColour{255, 255, 255, 255} : StoreColour{236, 210, 150, 255}),
        nullptr, a.direction > 0);
    add_hit(a.kind, -1, store_round(a.cx) - 9, store_round(a.cy) - 9, 18, 18);
  }
}

// The contents are placed from X0 and Y0, which move with the slide, while the clip limits and the
// rays stay with the resting banner R. Parts tested with inside() are left out as soon as they
// stick out, so a moving slide loses and gains them piece by piece.
void Overlay_CashShop::draw_offer_slide(const StoreOffer& offer, const StoreClip& R, float dx,
                                        float dy, float alpha, bool rays, std::uint32_t now) {
  if (alpha <= 0.02f) return;
  StoreAlphaScope slide_alpha(alpha);
  const float X0 = static_cast<float>(R.x) + dx;
  const float Y0 = static_cast<float>(R.y) + dy;
  const float D = X0 + 136;
  const int E = R.w - 150;
  const float fe = static_cast<float>(E);

  const StoreClip inner{R.x + 1, R.y + 1, R.w - 2, R.h - 2};
  store_draw_glow(X0 + 70, Y0 + 60, 76, store_palette::kGold, 0.32f, &inner);

  if (rays) {
    // The rays turn slowly with now, so the kept pixels are made anew once they are more than 90
    // ms old, not on each draw. The time is stored as at least 1 because rays_stale takes 0 as
    // never built.
    if (rays_stale(banner_rays, banner_rays_time, now) || banner_rays_h != R.h) {
      store_make_rays(banner_rays, 166, R.h, 70, static_cast<float>(R.h) / 2.0f - 4, 96, 12,
                      {255, 222, 150, 255}, 0.12f, static_cast<float>(now) / 9000.0f, 0);
      banner_rays_w = 166;
      banner_rays_h = R.h;
      banner_rays_time = std::max<std::uint32_t>(now, 1);
    }
    store_draw_rays(banner_rays, banner_rays_w, banner_rays_h, R.x, R.y);
  }

  if (inside(R, X0 + 24, Y0 + 14, 92, 92)) {
    store_draw_image(store_images::kShowcaseDisc, X0 + 24, Y0 + 14, 92, 92,
                     store_faded({255, 255, 255, 235}), nullptr, false);
  }
  const float bob = 3.0f * std::sin(static_cast<float>(now) / 700.0f);
  if (inside(R, X0 + 34, Y0 + 24 + bob, 72, 72)) {
    draw_item_icon(offer.icon, X0 + 70, Y0 + 60 + bob, 72, 1);
  }

  const std::vector<std::string> tags = store_split_tags(offer.tags);
  if (!tags.empty()) {
    // Counts 13 for each tag on top of its text, 4 of them for the gap after it; starting at -4
    // takes away the gap after the last one. Text widths of 20 and 30 give 72.
    int row = -4;
    for (const std::string& tag : tags) row += store_text_width(kStoreFontSmall, 7, tag, true) + 13;
    if (inside(R, D, Y0 + 14, static_cast<float>(std::min(row, E)), 13)) {
      float x = D;
      for (const std::string& tag : tags)
        x += static_cast<float>(store_draw_tag(tag, x, Y0 + 14, 7) + 4);
    }
  }

  float title_size = 12;
  for (int s = 19; s >= 13; --s) {
    if (store_text_width(kStoreFontTitle, static_cast<float>(s), offer.title, false) <= E) {
      title_size = static_cast<float>(s);
      break;
    }
  }
  if (inside(R, D, Y0 + 31, fe, 24)) {
    store_draw_text(kStoreFontTitle, title_size,
                    store_fit_text(kStoreFontTitle, title_size, offer.title, E, false),
                    store_palette::kTitle, D, Y0 + 43, 'l', false, true);
  }

  std::string description = offer.description;
  if (description.empty() && offer.item_id > 0) {
    if (const StoreItem* item = find_item(offer.item_id)) description = item->description;
  }
  const std::vector<std::string> lines = store_wrap_text(kStoreFontBody, 10, description, E, 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float y = Y0 + 63 + 12.5f * static_cast<float>(i);
    if (inside(R, D, y - 7, fe, 14)) {
      store_draw_text(kStoreFontBody, 10, lines[i], {196, 188, 172, 255}, D, y, 'l', false, false);
    }
  }

  if (offer.price > 0 && inside(R, D, Y0 + 87, 150, 26)) {
    const bool discounted = offer.price < offer.full_price;
    float x = D;
    // With a discount the full price comes first and pushes the current one right by its width
    // plus 10. A full price of 100 and a price of 80 then add a tag for 20 saved.
    if (discounted) {
      x += static_cast<float>(
          store_draw_price(D, Y0 + 101, offer.full_price, 12, 'l', {200, 190, 170, 255}, 15, true) +
          10);
    }
    const int w =
        store_draw_price(x, Y0 + 100, offer.price, 18, 'l', store_palette::kPrice, 26, false);
    if (discounted) {
      const std::int64_t saved = static_cast<std::int64_t>(offer.full_price) - offer.price;
      const std::string label =
          to_upper_title(store_printf(63, store_tr_format("Save %d"),
                                      static_cast<int>(std::min<std::int64_t>(saved, 2147483647)))
                             .c_str());
      store_draw_tag(label, x + static_cast<float>(w + 8), Y0 + 93, 7);
    }
  }

  const int claim_x = store_round(X0 + static_cast<float>(R.w) - 114);
  const int claim_y = store_round(Y0 + 87);
  if (inside(R, static_cast<float>(claim_x), static_cast<float>(claim_y), 100, 26)) {
    // An offer may name an item that is not in the list, for instance because its slot was
    // inactive; the button is then drawn disabled and registers no click. A purchase still waiting
    // for its result disables it as well.
    const bool can_claim = find_item(offer.item_id) != nullptr && !purchase_pending;
    draw_store_button(kHitClaim, claim_x, claim_y, 100, 26, "Claim", true, can_claim, false);
  }
}

void Overlay_CashShop::draw_category_tabs(int X, int Y) {
  const int ty = Y + 206;
  std::vector<std::string> labels;
  std::vector<int> base;
  for (const StoreCategory& category : kStoreCategories) {
    labels.push_back(to_upper_title(category.label));
    base.push_back(store_text_width(kStoreFontSmall, 8, labels.back(), true) + 20);
  }
  const std::vector<float> widths = store_tab_widths(base, 486);
  // The slack of the first tab is used for the whole row, so icon and label are centred only if
  // store_tab_widths gives the tabs equal slack.
  const float extra = widths[0] - static_cast<float>(base[0]);
  IRenderer* r = renderer();
  float x = static_cast<float>(X + 12);
  float selected_centre = x;
  for (int i = 0; i < kStoreCategoryCount; ++i) {
    const float span = widths[static_cast<std::size_t>(i)];
    const bool selected = i == category_tab;
    const bool hovered = hover_kind == kHitCategoryTab && hover_value == i;
    const bool empty = items_in_category(i).empty();
    if (selected) selected_centre = x + span / 2.0f;
    if ((selected || hovered) && r != nullptr) {
      draw_tab_glow(r, static_cast<float>(store_round(x + span / 2.0f)),
                    static_cast<float>(base[static_cast<std::size_t>(i)]), static_cast<float>(ty),
                    22, !selected);
    }
    const float c = x + extra / 2.0f;
    draw_item_icon(kStoreCategories[i].icon, c + 7.5f, static_cast<float>(ty + 11), 15,
                   empty ? 0.35f : 1.0f);
    StoreColour colour{168, 164, 156, 255};
    // The order decides: selected beats hovered, and hovered beats empty, so an empty tab still
    // lights up its label under the pointer while its icon stays faint.
    if (selected) {
      colour = {240, 232, 214, 255};
    } else if (hovered) {
      colour = {230, 214, 176, 255};
    } else if (empty) {
      colour = store_palette::kDim;
    }
    store_draw_text(kStoreFontSmall, 8, labels[static_cast<std::size_t>(i)], colour, c + 20,
                    static_cast<float>(ty + 12), 'l', true, false);
    add_hit(kHitCategoryTab, i, store_round(x), ty, store_round(span), 22);
    x += span;
  }
  store_fill(static_cast<float>(X + 12), static_cast<float>(ty + 23), 486, 1, {92, 78, 52, 179});
  if (r != nullptr) draw_tab_arrow(r, selected_centre, static_cast<float>(ty), 22);
}
