// The talent tree's detail card: one level node's name, description, the
// player's standing on the talent, the next level's requirements and, when
// pinned, the one action the node allows (choose, learn or Fire V's spell).
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/windows/talents/talent_altar_kit.h"
#include "client/windows/talents/talent_tree_paint.h"
#include "client/windows/talents/talent_tree_window_texts.h"
#include "client/windows/talents/talent_texts.h"

namespace {

using namespace tree_paint;
namespace tw = tree_window_text;
namespace text = qm::shared::text;

constexpr int kCardWidth = 258;
// The card's width less kPad on both sides, 258 - 20; the three constants must be changed
// together.
constexpr int kInner = 238;
constexpr int kPad = 10;
constexpr int kFont = -3;
constexpr int kFire = 9;
constexpr int kHellFireSpell = 89;
constexpr int kFieryShockWaveSpell = 93;
constexpr std::uint32_t kSubtitle = 0xFFA08D6C;
constexpr std::uint32_t kDescription = 0xFFCDBFA3;
constexpr std::uint32_t kNote = 0xFFF08A7A;
constexpr std::uint32_t kLearnedColour = 0xFFE0B060;
constexpr std::uint32_t kNextColour = 0xFFF08A5A;
constexpr std::uint32_t kLockedColour = 0xFF8A7A62;
constexpr std::uint32_t kChooseColour = 0xFFF0B070;
constexpr std::uint32_t kRowLabel = 0xFFA89878;
constexpr std::uint32_t kEnough = 0xFF9FD68A;
constexpr std::uint32_t kShort = 0xFFF07A6A;
constexpr std::uint32_t kInactive = 0xFF968C80;
constexpr std::uint32_t kButtonText = 0xFFF4E8CE;

// Empty text takes no height, so an absent paragraph leaves no gap.
int wrapped_height(const std::string& s) { return s.empty() ? 0 : text::measure_wrapped_height(0, s.c_str(), kInner); }

// Uses the height measured by wrapped_height, with the same font and width, so the text fills
// exactly the space draw_card reserved for it.
void put_wrapped(int x, int y, const std::string& s, std::uint32_t argb) {
  text::TextStyle style;
  style.color = argb_colour(argb);
  text::draw_text_wrapped(0, x, y, kInner, wrapped_height(s), s.c_str(), &style, 0);
}

// Horizontal lines make a diamond `half` pixels from its centre to a point.
void diamond(int cx, int cy, int half, std::uint32_t argb, bool filled) {
  // The span widens towards the middle row: with half 4, the tips are 1 pixel wide and the middle
  // is 9. The outline paints just the two ends of each row.
  for (int i = -half; i <= half; ++i) {
    const int span = half - std::abs(i);
    if (filled) {
      fill(cx - span, cy + i, 2 * span + 1, 1, argb);
    } else {
      fill(cx - span, cy + i, 1, 1, argb);
      fill(cx + span, cy + i, 1, 1, argb);
    }
  }
}

void vertical_gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
  const int bands = 8;
  for (int i = 0; i < bands; ++i) {
    // Divides by one less than the band count so that the first band has the top colour and the
    // last the bottom colour exactly.
    const float f = static_cast<float>(i) / (bands - 1);
    // Blends one 8-bit channel and puts it back in place; alpha is blended like the colours.
    auto mix = [&](int shift) {
      const float a = static_cast<float>((top >> shift) & 0xFF);
      const float b = static_cast<float>((bottom >> shift) & 0xFF);
      return static_cast<std::uint32_t>(std::lround(a + (b - a) * f)) << shift;
    };
    // Both edges come from the full height, so rounding leaves neither gaps nor overlaps: a height
    // of 100 splits at 0, 12, 25, 37, 50 and so on to 100.
    const int y0 = y + h * i / bands;
    const int y1 = y + h * (i + 1) / bands;
    fill(x, y0, w, y1 - y0, mix(24) | mix(16) | mix(8) | mix(0));
  }
}

}  // namespace

// Works in three passes: gather the texts and rows, add up the height, then place and paint. The
// height is needed first because the position and background depend on it. A pinned node takes
// precedence over the hovered one, and only a pinned card registers buttons.
void DialogBox_TalentTree::draw_card(int viewport_x, int viewport_y) {
  const bool pinned = pinned_.talent != 0;
  const Node node = pinned ? pinned_ : hovered_;
  const int t = node.talent;
  const int level = node.level;
  const TalentDef* def = tree_talent_def(t);
  if (def == nullptr || level < 1 || level > 5 || game == nullptr) return;
  const TreePoint p = talent_node_point(t, level);
  const float nx = screen_x(p.x);
  const float ny = screen_y(p.y);
  // The card's edges are reckoned from the window's size, so a node just
  // past the viewport's edge still keeps its card.
  const int right = viewport_x + w;
  const int bottom = viewport_y + h;
  if (nx < viewport_x - 10 || ny < viewport_y - 10 || nx > right - 2 || ny > bottom - 62) return;

  const TalentState& st = game->talent_tree;
  const bool chosen = st.is_chosen(t);
  // Capped at 5, so with a finished talent no node can count as the next level.
  const int current = std::min<int>(st.levels[static_cast<std::size_t>(t)], 5);
  const bool next_level = level == current + 1;
  // An unanswered request or a running animation holds back the choose and learn button.
  const bool busy = game->talent_request_pending != 0 || animation_.level != 0;
  const bool free_level = chosen && st.free_levels > 0;
  // A negative branch number falls back to branch 0 instead of indexing before the array.
  const std::string branch_name = talent_branches[static_cast<std::size_t>(std::max(0, build_talent_tree_layout()[t].branch))].name_en;
  const TalentBranch& branch = talent_branches[static_cast<std::size_t>(std::max(0, build_talent_tree_layout()[t].branch))];

  // What the card says, gathered before its height is known.
  const std::string title = talent_level_name(t, level);
  const std::string subtitle =
      fill_fields("{} · {} {} {} V · {}", {upper(def->name), pick(tw::kLevel), talent_level_numeral(level), pick(tw::kOf),
                                           is_spanish_ui() ? branch.name_es : branch_name});
  const std::string description = talent_level_description(st, t, level);
  const std::string note = is_spanish_ui() ? def->note_es : def->note_en;
  std::string status;
  std::uint32_t status_colour = kLockedColour;
  if (chosen) {
    if (level <= current) {
      status = pick(tw::kLearned);
      status_colour = kLearnedColour;
    } else if (next_level) {
      status = pick(st.is_level_available(t, level) ? tw::kNextLevel : tw::kComingSoon);
      status_colour = kNextColour;
    } else {
      // Names the level just below this node: a level IV node with two levels learned asks for III
      // first.
      status = fill_fields("{} {} {}", {pick(tw::kLockedLearn), talent_level_numeral(level - 1), pick(tw::kFirst)});
    }
  } else if (st.can_choose(t)) {
    status = fill_fields("{} ({}/{})", {pick(tw::kCanChoose), std::to_string(st.chosen_count()), std::to_string(st.max_chosen)});
    status_colour = kChooseColour;
  } else {
    status = fill_fields("{} {}", {pick(tw::kAlreadyHave), std::to_string(st.max_chosen)});
  }
  // Shown on Fire's last node once it is learned. Level 5 is then not the next level, so this
  // block and the requirement rows never appear together.
  const bool spell_block = t == kFire && level == 5 && current == 5;
  struct Row {
    int kind;
    std::int64_t need;
  };
  std::vector<Row> rows;
  std::string requirement;
  if (next_level) {
    const TalentCost cost = st.level_cost(t, level);
    rows.push_back({kRequireCharacterLevel, cost.amounts[kRequireCharacterLevel]});
    // Free levels waive the currencies, so their rows are left out; otherwise a currency gets a
    // row if its cost is above 0.
    if (!free_level) {
      for (int kind = kRequireGold; kind <= kRequireContribution; ++kind)
        if (cost.amounts[static_cast<std::size_t>(kind)] > 0) rows.push_back({kind, cost.amounts[static_cast<std::size_t>(kind)]});
    }
    // For a talent that can still be chosen, requirement_status would answer that it must be
    // chosen first. Leaving the text empty lets the button below offer that very choice.
    requirement = chosen || !st.can_choose(t) ? st.requirement_status(t) : std::string{};
  }

  // These sums must match the steps by which the painting below moves down, or text runs past the
  // card's edge. Here: top padding, title 24, subtitle 16, then the description and its gap of 4.
  int height = kPad + 24 + 16 + wrapped_height(description) + 4;
  if (!note.empty()) height += wrapped_height(note) + 4;
  height += 18 + 16;
  // Without a spell yet, a pinned card needs 18 for the prompt and 30 for the buttons, an unpinned
  // one two lines of 18. A granted spell takes one line.
  if (spell_block) height += st.granted_spell == 0 ? (pinned ? 18 + 30 : 36) : 18;
  // Each row takes 16, as does the line on free levels; the pinned button takes 32, the hint 18.
  // Three rows on a pinned card without free levels add 48 + 32 = 80.
  if (next_level) height += 16 * static_cast<int>(rows.size()) + (free_level ? 16 : 0) + (pinned ? 32 : 18);
  height += kPad - 4;

  int cx = static_cast<int>(nx + 44 * view_.zoom);
  // Flips to the node's left when the right side lacks room. With right at 800, the node at 600
  // and zoom 1, the card would span 644 to 902, so it moves to 556 - 258 = 298.
  if (cx + kCardWidth > right - 18) cx = static_cast<int>(nx - 44 * view_.zoom) - kCardWidth;
  cx = std::max(cx, viewport_x + 6);
  int cy = static_cast<int>(ny) - 60;
  cy = std::min(cy, bottom - height - 78);
  // The top limit is applied after the bottom one, so a card too tall for the space keeps its
  // title in view and overflows below.
  cy = std::max(cy, viewport_y + 34);
  card_rect_ = {cx, cy, kCardWidth, height};

  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  vertical_gradient(cx, cy, kCardWidth, height, 0xF41C1712, 0xF40A0806);
  frame(cx, cy, kCardWidth, height, 0xFF000000);
  if (pinned) {
    // Painting uses screen coordinates, while button areas and mouse tests are relative to the
    // dialog, hence the subtraction of x and y here and below.
    add_button(cx - x, cy - y, kCardWidth, height, kCardBody);
    put_text_centred(cx + kCardWidth - 18, cy + 2, 16, 16, "x", 0xFFCDBFA3, kFont, 11);
    add_button(cx + kCardWidth - 18 - x, cy + 2 - y, 16, 16, kCardClose);
  }
  const std::uint32_t colour = with_alpha(def->colour, 255);
  const int left = cx + kPad;
  // Running top edge of the next line; each block moves it by the amount counted in height.
  int at = cy + kPad;
  put_text(left, at, title, colour, -1, 19);
  at += 24;
  put_text(left, at, subtitle, kSubtitle, kFont, 10);
  at += 16;
  put_wrapped(left, at, description, kDescription);
  at += wrapped_height(description) + 4;
  if (!note.empty()) {
    put_wrapped(left, at, note, kNote);
    at += wrapped_height(note) + 4;
  }
  put_text(left, at, status, status_colour, kFont, 11);
  at += 18;
  // One diamond per level, filled for those learned: at level 3, three filled and two in outline.
  for (int i = 0; i < 5; ++i) diamond(left + 5 + 13 * i, at + 5, 4, colour, i < current);
  at += 16;

  if (spell_block) {
    if (st.granted_spell == 0) {
      put_text(left, at, pick(tw::kChooseSpell), kChooseColour, kFont, 11);
      at += 18;
      if (pinned) {
        const char* names[2] = {tw::kHellFire, tw::kFieryShockWave};
        for (int i = 0; i < 2; ++i) {
          const int bx = left + 122 * i;
          // While a request is pending the two spell buttons are drawn inactive and register no
          // area, so a second choice cannot be sent from here.
          const bool can = game->talent_request_pending == 0;
          const auto label = draw_skin_button_bg(r, bx, at, 116, 24, is_mouse_in(bx - x, at - y, 116, 24), false, can, false);
          (void)label;
          put_text_centred(bx, at, 116, 24, names[i], can ? kButtonText : kInactive, kFont, 11);
          if (can) add_button(bx - x, at - y, 116, 24, i == 0 ? kHellFire : kFieryShockWave);
        }
        at += 30;
      } else {
        put_text(left, at, pick(tw::kClickBox), kChooseColour, kFont, 11);
        at += 18;
      }
    } else {
      // Any granted spell other than 89 is shown as Fiery Shock Wave.
      const char* spell = st.granted_spell == kHellFireSpell ? tw::kHellFire : tw::kFieryShockWave;
      (void)kFieryShockWaveSpell;
      put_text(left, at, fill_fields("{} {}", {pick(tw::kSpell), spell}), kLearnedColour, kFont, 11);
      at += 18;
    }
  }

  // What follows concerns taking the next level, and height holds no space for it on other nodes.
  if (!next_level) return;
  for (const Row& row : rows) {
    int lx = left;
    // Indexed by requirement kind, so its order must follow those constants. Slot 0 is a filler,
    // as the character level has no icon.
    static constexpr int kIcon[5] = {0, currency::kGold, currency::kMajestic, currency::kEnemyKills, currency::kContribution};
    // The returned amount shifts the label to the right of the icon.
    if (row.kind != kRequireCharacterLevel) lx += draw_currency_icon(game, kIcon[row.kind], lx, at + 6, currency_icon_size(11), 1.0f);
    put_text(lx, at, talent_requirement_name(row.kind), kRowLabel, kFont, 11);
    const std::string amount = row.kind == kRequireCharacterLevel ? std::to_string(row.need) : format_grouped_number(row.need);
    const bool enough = st.requirement_value(row.kind) >= row.need;
    // Subtracting the measured width lines the amounts up at the card's right inner edge.
    put_text(left + kInner - measure_width(amount, kFont, 11), at, amount, enough ? kEnough : kShort, kFont, 11);
    at += 16;
  }
  if (free_level) {
    // Spanish needs its own word when exactly one free level is left; English uses the same word
    // for any number.
    const char* left_word = is_spanish_ui() ? (st.free_levels == 1 ? tw::kLeftOneEs : tw::kLeft.es) : tw::kLeft.en;
    put_text(left, at, fill_fields("{}: {} {}", {pick(tw::kFreeLevel), std::to_string(st.free_levels), left_word}), kEnough, kFont, 11);
    at += 16;
  }
  if (pinned) {
    std::string label;
    std::uint32_t label_colour = kInactive;
    // Stays -1 unless an action is possible; the button is then drawn inactive with the reason as
    // its label and cannot be clicked.
    int code = -1;
    if (busy) {
      label = pick(chosen ? tw::kLearning : tw::kChoosing);
    } else if (requirement.empty()) {
      if (chosen) {
        label = fill_fields("{} {}{}", {pick(tw::kLearn), talent_level_numeral(level), free_level ? pick(tw::kFree) : ""});
        code = kLearn;
      } else {
        // Counts the talent about to be taken: with one of two already chosen the label ends in
        // (2/2).
        label = fill_fields("{} ({}/{})", {pick(tw::kChooseTalent), std::to_string(st.chosen_count() + 1), std::to_string(st.max_chosen)});
        code = kChoose;
      }
      label_colour = kButtonText;
    } else {
      label = upper(requirement);
    }
    draw_skin_button_bg(r, left, at + 4, kInner, 26, code >= 0 && is_mouse_in(left - x, at + 4 - y, kInner, 26), false,
                        code >= 0, false);
    put_text_centred(left, at + 4, kInner, 26, label, label_colour, kFont, 11);
    if (code >= 0) add_button(left - x, at + 4 - y, kInner, 26, code);
  } else {
    // An unpinned card has no button, so it shows either what bars the step or that a click leads
    // on to it.
    const std::string hint = !requirement.empty() ? upper(requirement) : pick(chosen ? tw::kClickLearn : tw::kClickChoose);
    put_text(left, at + 2, hint, kChooseColour, kFont, 11);
  }
}
