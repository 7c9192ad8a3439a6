// The coin store's item area (category rows in "All", a grid elsewhere), its
// item cards, and the item detail view with its quantity stepper.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"

using namespace qm::client::frontend;
using qm::shared::render::IRenderer;

namespace {

// Lays out the catalogue and draws the open item over it, registering the click areas as it goes.
// The item area picks a five-column grid for a single category or one sliding row per non-empty
// category for tab 0, and both hand their items to draw_item_card with a clip rectangle. Layout
// follows the eased values scroll_shown and row_offset_shown, while the targets scroll and
// row_offset are capped here, because the limits depend on what was just laid out. The detail view
// looks its item up again on each call and closes itself when the item is gone.
constexpr int kAreaWidth = 486;
constexpr int kAreaHeight = 222;
constexpr std::uint32_t kRaysRebuildMs = 90;

IRenderer* renderer() { return qm::shared::render::get_renderer(); }

// True when the rectangle lies wholly inside the clip, edges included. Cards use it for icons,
// tags and text, which are drawn without a clip and would spill over the area's edge; such a piece
// is left out until it fits completely.
bool within(const StoreClip& c, float x, float y, float w, float h) {
  return x >= static_cast<float>(c.x) && y >= static_cast<float>(c.y) &&
         x + w <= static_cast<float>(c.x + c.w) && y + h <= static_cast<float>(c.y + c.h);
}

// Replaces the colour's own alpha with the share times the kit's current drawing alpha, so the
// store's fades still apply. The clamp comes before the cast because converting an out-of-range
// float to a byte is undefined. A share of 0.07 at full drawing alpha gives 17.
StoreColour alpha_of(StoreColour c, float share) {
  c.a = static_cast<std::uint8_t>(std::clamp(share * 255.0f * store_draw_alpha(), 0.0f, 255.0f));
  return c;
}

}  // namespace

// Draws one card at a position that may be partly outside the clip: the background pieces are cut
// to it, the contents are shown whole or not at all. The caller chooses the size, 88 x 100 in the
// grid and 82 x 98 in the rows.
void Overlay_CashShop::draw_item_card(const StoreItem& item, float x, float y, float w, float h,
                                      const StoreClip& clip, std::uint32_t) {
  const bool hovered = hover_kind == kHitItemCard && hover_value == item.id;
  // A hovered card is lifted by 2 pixels, and everything below is placed from `top` so that its
  // contents and click area move with it.
  const float top = hovered ? y - 2 : y;
  if (hovered) store_draw_glow(x + w / 2, top + h / 2, 70, store_palette::kGold, 0.16f, &clip);
  store_draw_card(x, top, w, h, hovered, &clip);
  const float wash = hovered ? 0.14f : 0.07f;
  // Six bands of 10 pixels imitate a gradient that fades downwards. Sampling at the band centres
  // gives factors from 1 - 5/60, about 0.92, down to 1 - 55/60, about 0.08.
  for (int k = 0; k < 6; ++k) {
    const float share = (1.0f - static_cast<float>(10 * k + 5) / 60.0f) * wash;
    store_fill(x + 1, top + 1 + 10.0f * static_cast<float>(k), w - 2, 10,
               alpha_of(store_palette::kGold, share), &clip);
  }
  if (within(clip, x + w / 2 - 23, top + 31 - 23, 46, 46)) {
    draw_item_icon(item.icon, x + w / 2, top + 31, 46, 1);
  }
  const std::vector<std::string> tags = store_split_tags(item.tags);
  if (!tags.empty() && within(clip, x + 4, top + 4, 40, 12)) {
    store_draw_tag(tags.front(), x + 4, top + 4, 5.8f);
  }
  const std::vector<std::string> name =
      store_wrap_text(kStoreFontBody, 9, item.name, static_cast<int>(w) - 10, 2);
  for (std::size_t j = 0; j < name.size(); ++j) {
    const float line_y = top + 64 + 10.5f * static_cast<float>(j);
    if (within(clip, x + 1, line_y - 6, w - 2, 12)) {
      store_draw_text(kStoreFontBody, 9, name[j], store_palette::kText, x + w / 2, line_y, 'c',
                      false, false);
    }
  }
  if (within(clip, x + 1, top + h - 18, w - 2, 16)) {
    store_draw_price(x + w / 2, top + h - 10, item.price, 10, 'c', store_palette::kPrice, 14,
                     false);
  }
  // The area is passed with the clip, so the hidden part of a card scrolled halfway out does not
  // take clicks meant for whatever lies beyond the edge.
  add_hit(kHitItemCard, item.id, store_round(x), store_round(top), store_round(w), store_round(h),
          &clip);
}

// Draws the area below the tabs and recomputes scroll_max for the chosen layout. Before the
// catalogue has arrived it leaves early, with the scroll values untouched.
void Overlay_CashShop::draw_item_area(int X, int Y, std::uint32_t now) {
  const StoreClip A{X + 12, Y + 236, kAreaWidth, kAreaHeight};
  const float ax = static_cast<float>(A.x);
  const float ay = static_cast<float>(A.y);
  // Registered ahead of the cards, arrows and links, which lie on top of it.
  add_hit(kHitItemArea, -1, A.x, A.y, A.w, A.h);
  if (!catalog_loaded) {
    store_draw_text(kStoreFontBody, 10.5f, store_tr("Loading catalog..."), store_palette::kMuted,
                    ax + 243, ay + 111, 'c', false, false);
    return;
  }
  // Rounded once, so all the rows of a frame share the same whole-pixel scroll and keep their
  // spacing.
  const int sy = store_round(scroll_shown);

  if (category_tab != 0) {
    const std::vector<std::int32_t> list = items_in_category(category_tab);
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
      // Five columns on a 98-pixel pitch end at 3 + 4 * 98 + 88 = 483 of the 486 available. Entry
      // 7 falls in column 2, row 1, so x = 199 and y = 116 less the scroll.
      const float x = ax + 3 + static_cast<float>((i % 5) * 98);
      const float y = ay + static_cast<float>((i / 5) * 110 - sy + 6);
      // Skips cards wholly above or below the area, which also keeps them from registering click
      // areas.
      if (y >= ay + kAreaHeight || y + 100 <= ay) continue;
      const std::size_t index = static_cast<std::size_t>(list[static_cast<std::size_t>(i)]);
      // The list holds positions in `items`, not item ids. The bound check also stops a negative
      // entry, which the cast has turned into a very large index.
      if (index < items.size()) draw_item_card(items[index], x, y, 88, 100, A, now);
    }
    if (count == 0) {
      store_draw_coin(ax + 243, ay + 87, 36, 1, 0.25f);
      store_draw_text(kStoreFontBody, 10.5f, store_tr("No items in this category yet"),
                      store_palette::kMuted, ax + 243, ay + 117, 'c', false, false);
    }
    // Rounds up to whole rows: 11 items make (11 + 4) / 5 = 3 rows and a scroll_max of 330 - 216 =
    // 114. At that scroll the last row ends 10 pixels above the area's bottom.
    const int rows = (count + 4) / 5;
    scroll_max = std::max(rows * 110 - 216, 0);
  } else {
    int rows = 0;
    // Starts at 1 because tab 0 is the combined view itself, not a category of items.
    for (int category = 1; category < kStoreCategoryCount; ++category) {
      const std::vector<std::int32_t> list = items_in_category(category);
      const int count = static_cast<int>(list.size());
      // Skipping before `rows` is incremented means an empty category leaves no gap between its
      // neighbours.
      if (count == 0) continue;
      const int r = A.y - sy + 4 + 128 * rows;
      ++rows;
      std::int32_t& offset = row_offset[static_cast<std::size_t>(category)];
      // Written back through the reference, so an offset left over from a longer list is pulled
      // in. Five cards fit: with 8 items the largest offset is 3, with 5 or fewer it is 0.
      offset = std::min(offset, std::max(count - 5, 0));
      const float fr = static_cast<float>(r);

      // The heading is drawn without a clip, so it appears only while its full 18 pixels are
      // inside the area.
      if (r >= A.y && r + 18 <= A.y + kAreaHeight) {
        draw_item_icon(kStoreCategories[category].icon, ax + 9, fr + 8, 15, 1);
        const std::string title = store_tr(kStoreCategories[category].row_title);
        store_draw_text(kStoreFontTitle, 12, title, store_palette::kTitle, ax + 20, fr + 9, 'l',
                        false, true);
        const std::string counted = store_printf(63, store_tr_format("%d items"), count);
        store_draw_text(
            kStoreFontSmall, 8, counted, store_palette::kDim,
            ax + 26 + static_cast<float>(store_text_width(kStoreFontTitle, 12, title, false)),
            fr + 10, 'l', false, false);
        const bool hovered = hover_kind == kHitSeeAll && hover_value == category;
        const std::string see_all = store_printf(95, "%s  >", store_tr("See all"));
        store_draw_text(kStoreFontSmall, 9, see_all,
                        hovered ? StoreColour{252, 234, 190, 255} : StoreColour{233, 197, 128, 255},
                        ax + 480, fr + 9, 'r', true, false);
        const int top = std::max(r, A.y);
        add_hit(kHitSeeAll, category, A.x + 422, top, 64, r + 18 - top);
      }

      const int clip_top = std::max(A.y, r + 17);
      // The 450-pixel strip holds five cards on a 90-pixel pitch and leaves 18 pixels at both
      // sides for the arrows. It starts 4 pixels above the cards, which leaves room for the hover
      // lift, and its bottom is cut to the area; a row out of view gets a height of 0 or less and
      // is skipped.
      const StoreClip C{A.x + 18, clip_top, 450, std::min(r + 125, A.y + kAreaHeight) - clip_top};
      if (C.h > 0) {
        const float shift = row_offset_shown[static_cast<std::size_t>(category)];
        for (int j = 0; j < count; ++j) {
          // The shift is a fractional card count, so the row slides smoothly towards its offset:
          // card 3 at shift 1.5 stands 1.5 * 90 = 135 pixels right of the first slot.
          const float x = (static_cast<float>(j) - shift) * 90.0f + ax + 22;
          if (x >= static_cast<float>(C.x + C.w) || x + 82 <= static_cast<float>(C.x)) continue;
          const std::size_t index = static_cast<std::size_t>(list[static_cast<std::size_t>(j)]);
          if (index < items.size()) draw_item_card(items[index], x, fr + 21, 82, 98, C, now);
        }
      }

      // Arrows appear when the row has more than the five visible cards and their whole 32-pixel
      // height is in the area, since their click areas are registered without a clip.
      if (count > 5 && r + 33 >= A.y && r + 65 <= A.y + kAreaHeight) {
        struct Arrow {
          std::uint8_t kind;
          float x;
          bool enabled;
        };
        const Arrow arrows[] = {{kHitRowLeft, ax + 9, offset > 0},
                                {kHitRowRight, ax + 477, offset < count - 5}};
        for (const Arrow& a : arrows) {
          const bool over = a.enabled && hover_kind == a.kind && hover_value == category;
          StoreColour tint =
              a.enabled ? StoreColour{236, 226, 210, 230} : StoreColour{120, 110, 96, 90};
          if (over) tint = {255, 255, 255, 255};
          store_draw_image(over ? store_images::kArrowHover : store_images::kArrow, a.x - 4,
                           fr + 43, 8, 12, store_faded(tint), nullptr, a.kind == kHitRowRight);
          // A disabled arrow is still drawn, dimmed, but gets no area, so at either end of the row
          // a click on it cannot move the offset further.
          if (a.enabled) add_hit(a.kind, category, store_round(a.x) - 9, r + 33, 18, 32);
        }
      }
    }
    scroll_max = std::max(rows * 128 - 218, 0);
  }

  // Capped after the layout, when the new limit is known, so changing to a shorter tab or
  // catalogue cannot leave the target past the end.
  scroll = std::min(scroll, scroll_max);
  if (scroll_max > 0) {
    store_fill(ax + 489, ay, 3, kAreaHeight, {150, 128, 84, 64});
    // The thumb has the same ratio to the track as the area to the whole content: a scroll_max of
    // 222 means content twice as tall as the area and a thumb of 111 pixels.
    const int thumb = store_round(222.0f * 222.0f / static_cast<float>(scroll_max + 222));
    // scroll_shown is not capped here and can be beyond a limit that has just shrunk; the clamp
    // keeps the thumb on its track meanwhile.
    const float share = std::clamp(scroll_shown / static_cast<float>(scroll_max), 0.0f, 1.0f);
    const int thumb_y = store_round(static_cast<float>(kAreaHeight - thumb) * share + ay);
    store_fill(ax + 489, static_cast<float>(thumb_y), 3, static_cast<float>(thumb),
               {226, 178, 86, 204});
  }
}

// Draws the open item over a dimmed store. It stores the centre of the buy button and reflects
// purchase_pending in both buttons, but sends nothing itself.
void Overlay_CashShop::draw_detail_view(int X, int Y, std::uint32_t now) {
  const StoreItem* item = selected_item >= 1 ? find_item(selected_item) : nullptr;
  if (item == nullptr) {
    // The id is dropped when the catalogue no longer has the item, which closes the view instead
    // of drawing from a null entry.
    selected_item = -1;
    return;
  }
  const int px = X + 85;
  const int py = Y + 146;
  const float fx = static_cast<float>(px);
  const float fy = static_cast<float>(py);
  add_hit(kHitDetailBackdrop, -1, X, Y + 34, kStoreWindowWidth, 436);
  store_fill(static_cast<float>(X + 6), static_cast<float>(Y + 36), 498, 428, {0, 0, 0, 158});
  if (IRenderer* r = renderer()) draw_window_body(r, fx, fy, 340, 212, true);
  store_fill(fx + 14, fy + 3, 312, 2, {226, 178, 86, 230});
  add_hit(kHitDetailPanel, -1, px, py, 340, 212);

  const float cx = fx + 70;
  const float cy = fy + 78;
  store_draw_glow(cx, cy, 60, store_palette::kGold, 0.35f);
  // The ray image is generated again after more than 90 ms, roughly eleven times a second at most,
  // and reused in between. A time of 0 means not built yet, which is why the stored time is raised
  // to at least 1.
  if (detail_rays.empty() || detail_rays_time == 0 || now - detail_rays_time > kRaysRebuildMs) {
    store_make_rays(detail_rays, 108, 108, 54, 54, 70, 10, {255, 222, 150, 255}, 0.14f,
                    static_cast<float>(now) / 9000.0f, 54);
    detail_rays_w = 108;
    detail_rays_h = 108;
    detail_rays_time = std::max<std::uint32_t>(now, 1);
  }
  store_draw_rays(detail_rays, detail_rays_w, detail_rays_h, store_round(cx) - 54,
                  store_round(cy) - 54);
  store_draw_image(store_images::kShowcaseDisc, cx - 48.09f, cy - 48.09f, 96.18f, 96.18f,
                   store_faded({255, 255, 255, 235}), nullptr, false);
  // The icon bobs 3 pixels up and down, one full swing taking 2 * pi * 650 ms, about 4.1 seconds.
  draw_item_icon(item->icon, cx, cy + 3.0f * std::sin(static_cast<float>(now) / 650.0f), 74, 1);

  const float tx = fx + 132;
  const std::vector<std::string> tags = store_split_tags(item->tags);
  float tag_x = tx;
  // The result of store_draw_tag is used as the tag's width; adding 4 leaves a gap before the next
  // one.
  for (const std::string& tag : tags)
    tag_x += static_cast<float>(store_draw_tag(tag, tag_x, fy + 16, 6.6f) + 4);
  // Without tags the title moves up 12 pixels into their place, and the description follows
  // because it is placed from the same offset.
  const float o = tags.empty() ? 30 : 42;

  store_draw_text(kStoreFontTitle, 14, store_fit_text(kStoreFontTitle, 14, item->name, 192, false),
                  store_palette::kTitle, tx, fy + o, 'l', false, true);

  const bool described = !item->description.empty();
  const std::string text = described ? item->description : store_tr("No description.");
  const std::vector<std::string> lines = store_wrap_text(kStoreFontBody, 9.8f, text, 192, 3);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    store_draw_text(kStoreFontBody, 9.8f, lines[i],
                    described ? StoreColour{200, 192, 176, 255} : store_palette::kDim, tx,
                    fy + o + 18 + 12.0f * static_cast<float>(i), 'l', false, false);
  }

  const std::string duration = item->days < 1
                                   ? std::string(store_tr("Permanent"))
                                   : store_printf(63, store_tr_format("%d days"), item->days);
  // Zero is a real count and reads "0 left"; negative values alone mean unlimited.
  const std::string stock = item->stock < 0
                                ? std::string(store_tr("Unlimited stock"))
                                : store_printf(63, store_tr_format("%d left"), item->stock);
  const std::string facts = store_printf(127, "%s  -  %s", duration.c_str(), stock.c_str());
  store_draw_text(kStoreFontSmall, 7, to_upper_title(facts.c_str()), store_palette::kDim, tx,
                  fy + 106, 'l', true, false);

  store_fill(fx + 16, fy + 132, 308, 1, {92, 78, 52, 140});
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Quantity"), store_palette::kMuted, fx + 18,
                  fy + 146, 'l', true, false);
  draw_quantity_stepper(px + 18, py + 154, 17);
  store_draw_text(kStoreFontSmall, 7, to_upper_title("Total"), store_palette::kMuted, fx + 322,
                  fy + 146, 'r', true, false);
  // Compared as a 64-bit amount, so a high price times 99 cannot wrap into something that looks
  // affordable. The red tint is a warning and nothing more here: the buy button's state depends on
  // purchase_pending alone.
  const std::int64_t total = selected_total();
  store_draw_price(fx + 322, fy + 163, total, 15, 'r',
                   balance < total ? StoreColour{255, 140, 120, 255} : store_palette::kPrice, 22,
                   false);

  const int button_y = py + 180;
  draw_store_button(kHitDetailCancel, px + 18, button_y, 96, 24, "Cancel", false, !purchase_pending,
                    false);
  draw_store_button(kHitBuyNow, px + 152, button_y, 170, 24, purchase_pending ? "..." : "BUY NOW",
                    true, !purchase_pending, false);
  // The button's centre: 152 + 170 / 2 = 237 across and 180 + 24 / 2 = 192 down from the panel's
  // corner. Moving or resizing the button means changing these too.
  buy_button_x = fx + 237;
  buy_button_y = fy + 192;
}

// Places minus, a 28-pixel number field and plus in a line with 2-pixel gaps, so plus starts at
// size + 32; at size 17 that is 49 and the whole control is 66 wide.
void Overlay_CashShop::draw_quantity_stepper(int x, int y, int size) {
  IRenderer* r = renderer();
  const int q = quantity;
  const bool down = ui_left_mouse_down();
  if (r != nullptr) {
    draw_skin_icon_button(r, x, y, size, 0, hover_kind == kHitQuantityMinus, down, q > 1);
  }
  // At 1 the minus button is drawn disabled and has no click area, and plus is treated likewise at
  // kMaxQuantity. The areas do not depend on the renderer, so they exist even when the buttons
  // could not be drawn.
  if (q > 1) add_hit(kHitQuantityMinus, -1, x, y, size, size);
  store_fill(static_cast<float>(x + size + 2), static_cast<float>(y), 28, static_cast<float>(size),
             {8, 10, 13, 230});
  if (r != nullptr) {
    const StoreColour outline{92, 78, 52, 204};
    r->draw_rect(x + size + 2, y, 28, size, &outline, 1);
  }
  store_draw_text(kStoreFontTitle, 0.62f * static_cast<float>(size), std::to_string(q),
                  store_palette::kText, static_cast<float>(x + size + 16),
                  static_cast<float>(y) + static_cast<float>(size) / 2.0f + 1, 'c', true, false);
  if (r != nullptr) {
    draw_skin_icon_button(r, x + size + 32, y, size, 1, hover_kind == kHitQuantityPlus, down,
                          q < kMaxQuantity);
  }
  if (q < kMaxQuantity) add_hit(kHitQuantityPlus, -1, x + size + 32, y, size, size);
}
