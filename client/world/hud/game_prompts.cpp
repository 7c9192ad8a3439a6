/*
 * Draws the yes/no prompts and the three-page Oathmere menu, and reads the mouse for them in the
 * same pass. draw_game_prompts gathers mouse, screen size and renderer into one Frame, then runs
 * the arena prompts, the menu and the revive prompt in that order, so a later one is painted over
 * an earlier one. Bytes in CGame decide what is open, while button edges and the menu's page and
 * position stay in Screen_OnGame between frames. pressed() turns held buttons into single presses.
 * An answer leaves as a 27-byte message through the PromptSender, and the prompt or menu then
 * closes itself.
 */
#include "client/world/hud/game_prompts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using hud_draw::Colour;
using hud_draw::Look;
using qm::shared::render::IRenderer;

// send_acquisition lays the message out as a 32-bit id at 0, the 16-bit command at 4, the tile at
// 6 and 8 and a 32-bit value at 11. Byte 10 and bytes 15 to 26 stay zero.
constexpr std::size_t kCommandSize = 27;
constexpr std::size_t kAnswerOffset = 11;
constexpr std::uint32_t kCommandMessage = 0x0FA314DC;
constexpr std::uint16_t kAcquireCommand = 2728;
constexpr std::uint8_t kEventColour = 10;
constexpr std::size_t kPostedTextSize = 96;

constexpr Colour kPanelFill{0, 0, 0, 220};
constexpr Colour kPanelBorder{80, 60, 30, 200};
constexpr Colour kTitle{220, 200, 200, 255};

// The array position is the page index, but the id is what the Acquire button sends, so pages may
// change places while an id is part of the message. The figures in the texts are only drawn;
// nothing here computes with them.
const std::array<OathmereBranch, 3> kMeleeBranches{{
    {1, "Berserker", "Pure damage dealer. Kills fuel your rage.",
     "+1.5% attack per kill (stacks up to 10 = +15%)",
     "Stack decays after 10s with no kill. Snowball in prolonged fights.", "Blood Frenzy  (/bf)",
     "10s self-buff: +30% physical attack, immune to knockback, drains 1% max HP per second. 20 "
     "min cooldown."},
    {2, "Tank", "Team anchor. Absorbs damage for the group.",
     "+20% max HP, -30% incoming CC duration",
     "Scales with your base HP. Reduces stamina damage (the Quellmark stun mechanic) by 30%, "
     "keeping you mobile under pressure.",
     "Aegis Barrier  (/aegis)",
     "30s aura centered on you: every ally within 4 tiles takes 30% less damage. 20 min "
     "cooldown."},
    {3, "Warden", "Mobile skirmisher with high crit rate.", "+5% crit chance, +2% crit damage",
     "Crits roll x1.53 damage on any physical hit with a 5% chance independent of weapon.",
     "Vanguard Dash  (/dash)",
     "Teleport up to 6 tiles in your facing direction. The nearest enemy at your landing spot is "
     "paralyzed for 10 seconds (ignores Protection From Magic). 20 min cooldown."},
}};

// Ids run on from the melee table, so acquiring from the first archer page sends 4.
const std::array<OathmereBranch, 3> kArcherBranches{{
    {4, "Ranger", "Point-blank hunter. Rewards fighting up close.",
     "+1.5% damage vs targets within 5 tiles (point-blank)",
     "Passive bonus applies per hit, stacks with your normal bow damage. Reward for staying in "
     "melee range of your target.",
     "Eagle Eye  (/eagle)",
     "Next 3 bow shots within 20s are guaranteed critical hits (x1.5 damage). 20 min cooldown."},
    {5, "Marksman", "Burst + splash. Breaks through armor.",
     "+5% crit chance, +2% crit damage, ignores 8% of target defense",
     "Crit math: 5% chance, x1.5 base x (1 + 0.02) = x1.53 damage on crit. Def ignore works "
     "against tanks and heavy armor.",
     "Piercing Arrow  (/pierce)",
     "Next 3 bow shots within 30s splash all enemies in a 3x3 area around the primary target "
     "(players and NPCs). 20 min cooldown."},
    {6, "Trapper", "Zone control. Turns arrows into traps.",
     "Every 10th bow shot auto-applies poison to the target",
     "The counter is per character, resets on log-in. Works on any landing shot: physical, "
     "critical, or pierce.",
     "Ensnaring Shot  (/ensnare)",
     "Next bow shot in 30s roots its target for 15 seconds (HoldObject paralysis). 20 min "
     "cooldown."},
}};

const std::array<OathmereBranch, 3> kMageBranches{{
    {7, "Archmage", "Elementalist with massive AoE burst.",
     "+10% elemental damage, +10% mana regen",
     "Elemental bonus applies to fire, ice, lightning, earth magic. Mana regen bonus stacks "
     "multiplicatively with your existing regen.",
     "Meteor Storm  (/meteor)",
     "Drops 3 meteors in a 200ms sequence on the same tile, 5 tiles ahead. Each meteor deals "
     "100-200 damage in a 3x3 area (300-600 total). 20 min cooldown."},
    {8, "Warlock", "DoT and curse specialist. Heals off suffering.",
     "10% chance to poison on every magic hit",
     "Poison proc is independent per magic cast. Target resist rolls still apply: high poison "
     "resistance reduces the effective rate.",
     "Soul Drain  (/drain)",
     "Next magic hit in 15s attaches a curse: target bleeds 70 HP/s for 10s (700 HP total), and "
     "you heal 15% of damage dealt by subsequent magic hits on that target. 10 min cooldown."},
    {9, "Health Support", "Group healer + sustain aura.", "Heal spells +25% effectiveness",
     "Bonus applies to your healing cast; affects every HP-up spell (First Aid, Heal, Greater "
     "Heal, etc).",
     "Regrowth Aura  (/regrowth)",
     "30-second aura centered on you: allies on your side within 3 tiles regen 150-220 HP per "
     "second. 5 min cooldown."},
}};

struct PromptSpec {
  // Names the byte that opens the prompt. It is applied to a CGame, so CGame has to derive from
  // EventHudState.
  std::uint8_t EventHudState::*flag;
  const char* title;
  int half_width;
  // Left edge of a 60-pixel button, counted from the screen centre. With -90 and 30 the buttons
  // cover -90 to -30 and 30 to 90, which leaves 40 pixels to either side of a panel of half width
  // 130.
  int yes_dx;
  int no_dx;
  std::uint16_t command;
  // Index into prompt_press_edges. Each prompt needs its own: pressed() changes the byte, so with
  // a shared one the first open prompt would use up the press for the next.
  int edge;
};

constexpr PromptSpec kArenaRespawn{
    &EventHudState::arena_respawn_prompt, "Respawn in the arena?", 130, -90, 30, 2727, 0};
constexpr PromptSpec kArenaContinue{
    &EventHudState::arena_continue_prompt, "Continue in the arena?", 130, -90, 30, 2730, 1};
constexpr PromptSpec kRevive{
    &EventHudState::revive_prompt, "Revive at spawn point?", 125, -85, 25, 2719, 2};

// What one frame of the prompts and the menu sees.
struct Frame {
  CGame& game;
  Screen_OnGame& screen;
  IRenderer* renderer;
  int width;
  int height;
  int mx;
  int my;
  bool left;
  bool right;
  // Only a reference, like game and screen, so a Frame must not outlive the draw_game_prompts call
  // that built it.
  const PromptSender& send;

  // Without a player the message still goes out, with tile 0, 0.
  std::int16_t tile_x() const { return game.player != nullptr ? game.player->tile_x : 0; }
  std::int16_t tile_y() const { return game.player != nullptr ? game.player->tile_y : 0; }
};

// A button counts for the frame it went down in, even when it came up again
// before the frame was drawn: a quick tap is a press too.
bool button_held(const qm::shared::render::IInput* input, int button) {
  // Without an input object the button reads as up, so pressed() sets its edge byte back to 0.
  return input != nullptr && input->is_mouse_down_this_frame(button);
}

// True on the frame the button goes down; the byte then follows the button.
bool pressed(std::uint8_t& edge, bool held) {
  // For held = 1, 1, 0, 1 over four frames this gives true, false, false, true. The byte is right
  // only if the call is made on each frame, whatever the caller does with the result.
  const bool press = held && edge == 0;
  edge = held ? 1 : 0;
  return press;
}

void put_u16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Lowest byte first, one byte at a time, so the value may sit at an odd offset such as 11 and the
// host's byte order does not matter. 0x0FA314DC becomes DC 14 A3 0F.
void put_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The rectangle, 60 by 20 from cy + 3, has to agree with the hit test in run_prompt, or the lit
// area and the clickable area drift apart.
void draw_prompt_button(const Frame& f, int bx, int cy, const char* label, bool over, Colour hot,
                        Colour cold, Colour label_colour) {
  hud_draw::fill(f.renderer, bx, cy + 3, 60, 20, over ? hot : cold);
  hud_draw::border(f.renderer, bx, cy + 3, 60, 20, kPanelBorder);
  hud_draw::text_in(bx, cy + 7, 60, 14, label, Look{label_colour}, hud_draw::kCentreBoth);
}

// Draws one prompt if its flag is set and handles a click on it in the same frame. On an 800x600
// screen the centre is 399, 300, so an arena panel spans x 269 to 529 and y 265 to 335, with YES
// starting at x 309 and NO at 429.
void run_prompt(Frame& f, const PromptSpec& p) {
  std::uint8_t& flag = f.game.*p.flag;
  if (flag == 0) return;
  const int cx = (f.width - 1) / 2;
  const int cy = f.height / 2;
  const int h = p.half_width;
  hud_draw::fill(f.renderer, cx - h, cy - 35, 2 * h, 70, kPanelFill);
  hud_draw::border(f.renderer, cx - h, cy - 35, 2 * h, 70, kPanelBorder);
  hud_draw::text_in(cx - h, cy - 25, 2 * h, 14, p.title, Look{kTitle}, hud_draw::kCentreBoth);

  const int yes_x = cx + p.yes_dx;
  const int no_x = cx + p.no_dx;
  // Left and top edges count, right and bottom do not: for cy 300 the rows are 303 to 322.
  const auto over = [&](int bx) {
    return bx <= f.mx && f.mx < bx + 60 && cy + 3 <= f.my && f.my < cy + 23;
  };
  draw_prompt_button(f, yes_x, cy, "YES", over(yes_x), {40, 80, 40, 255}, {20, 40, 20, 255},
                     {58, 218, 88, 255});
  draw_prompt_button(f, no_x, cy, "NO", over(no_x), {80, 40, 40, 255}, {40, 20, 20, 255},
                     {210, 60, 60, 255});

  // The edge byte is updated before the position is looked at. A press that begins beside the
  // buttons is therefore spent, and sliding onto YES with the button still down answers nothing.
  if (!pressed(f.screen.prompt_press_edges[static_cast<std::size_t>(p.edge)], f.left)) return;
  // Anywhere but on a button the press leaves the prompt as it is.
  const std::int32_t answer = over(yes_x) ? 1 : over(no_x) ? 0 : -1;
  if (answer < 0) return;
  std::uint8_t bytes[kCommandSize]{};
  make_common_command(bytes, p.command, f.tile_x(), f.tile_y(), 0);
  put_u32(bytes + kAnswerOffset, static_cast<std::uint32_t>(answer));
  // The buffer is local, so a sender has to use or copy the bytes before it returns.
  f.send(bytes, kCommandSize, true);
  // Clearing the flag here closes the prompt at once, without waiting for a reply, so one prompt
  // cannot be answered twice.
  flag = 0;
}

// The format must contain exactly one %s and no other conversion, since only the name is passed.
// Text beyond 95 characters is cut, and the result is always terminated.
void post(CGame& game, const char* format, const char* name) {
  char text[kPostedTextSize];
  std::snprintf(text, sizeof text, format, name);
  game.add_event_message(text, kEventColour, true);
}

// Returns whether the mouse is over the (enabled) button.
bool draw_oathmere_button(const Frame& f, const OathmereMenuState& m, int bx, const char* label,
                          bool enabled) {
  // A disabled button never reports the mouse as over it, so it neither lights up nor takes a
  // click.
  const bool over =
      enabled && bx <= f.mx && f.mx < bx + 110 && m.y + 376 <= f.my && f.my < m.y + 406;
  const Colour fill_colour = over      ? Colour{70, 52, 22, 255}
                             : enabled ? Colour{30, 34, 46, 255}
                                       : Colour{20, 22, 30, 255};
  hud_draw::fill(f.renderer, bx, m.y + 376, 110, 30, fill_colour);
  hud_draw::border(f.renderer, bx, m.y + 376, 110, 30, kPanelBorder);
  const Colour label_colour = enabled ? Colour{220, 200, 140, 255} : Colour{90, 85, 80, 255};
  hud_draw::text_in(bx, m.y + 386, 110, 20, label, Look{label_colour, 0, 13},
                    hud_draw::kCentreBoth);
  return over;
}

// Draws heading, title and wrapped text from c downwards and moves c below them, so the next
// section starts where this one ends. A text 28 pixels high moves c by 16 + 16 + 28 + 8 = 68.
void draw_oathmere_section(int x0, int& c, const char* heading, Colour heading_colour,
                           const char* title, const char* text) {
  hud_draw::text(x0, c, heading, Look{heading_colour, 0, 12});
  c += 16;
  hud_draw::text(x0 + 8, c, title, Look{{230, 225, 210, 255}, 0, 12});
  c += 16;
  const int t = hud_draw::wrapped_height(text, 352);
  hud_draw::text_wrapped(x0 + 8, c, 352, t, text, Look{{230, 230, 230, 255}, 0, 12});
  c += t + 8;
}

// Packs the header by hand instead of calling make_common_command, and passes false for the
// random-key flag where the prompts pass true.
void send_acquisition(const Frame& f, std::int32_t branch_id) {
  std::uint8_t bytes[kCommandSize]{};
  put_u32(bytes, kCommandMessage);
  put_u16(bytes + 4, kAcquireCommand);
  put_u16(bytes + 6, static_cast<std::uint16_t>(f.tile_x()));
  put_u16(bytes + 8, static_cast<std::uint16_t>(f.tile_y()));
  put_u32(bytes + kAnswerOffset, static_cast<std::uint32_t>(branch_id));
  f.send(bytes, kCommandSize, false);
}

void run_oathmere_menu(Frame& f) {
  CGame& game = f.game;
  OathmereMenuState& m = f.screen.oathmere_menu;
  // Runs once per opening: back to the first page, with the 400x420 panel centred. At 800x600 that
  // gives x = 399 - 200 = 199 and y = 300 - 210 = 90.
  if (game.oathmere_menu_open != 0 && m.was_open == 0) {
    m.branch = 0;
    m.x = (f.width - 1) / 2 - 200;
    m.y = f.height / 2 - 210;
    m.dragging = 0;
  }
  // Copied before the early return, so a frame with the menu closed clears was_open and the next
  // opening is noticed.
  m.was_open = game.oathmere_menu_open;
  if (game.oathmere_menu_open == 0) return;

  const auto& branches = oathmere_branches(game.oathmere_class);
  // Keeps the index inside the three-entry table. A fourth page would also need the Next button's
  // limit and the "/ 3" label changed.
  m.branch = std::clamp(m.branch, 0, 2);
  const int mx = f.mx;
  const int my = f.my;
  // These tests read m.x and m.y when called, so those made after the drag step see the moved
  // panel.
  const auto inside = [&] { return m.x <= mx && mx < m.x + 400 && m.y <= my && my < m.y + 420; };
  const auto on_strip = [&] {
    return m.x + 27 <= mx && mx < m.x + 373 && m.y + 376 <= my && my < m.y + 406;
  };
  const auto on_close = [&] {
    return m.x + 378 <= mx && mx < m.x + 394 && m.y + 8 <= my && my < m.y + 24;
  };

  // pressed() has to stand before inside(). The other way round, a button pressed elsewhere and
  // held while moving onto the panel would count as a press here. After closing, the rest of this
  // frame still runs; the next call returns early.
  if (pressed(m.close_edge, f.right) && inside()) game.oathmere_menu_open = 0;

  // The button strip and the close box are left out, so a click meant for them does not also start
  // a drag.
  if (pressed(m.drag_edge, f.left) && inside() && !on_strip() && !on_close() && m.dragging == 0) {
    m.dragging = 1;
    // Remembers where the panel was gripped, so it does not jump to the mouse. Gripped at 250 with
    // x 199 the offset is 51, and a mouse at 300 puts x at 249.
    m.grab_dx = mx - m.x;
    m.grab_dy = my - m.y;
  }
  if (f.left && m.dragging != 0) {
    m.x = mx - m.grab_dx;
    m.y = my - m.grab_dy;
    // The limits leave part of the panel in reach: at -340 its right 60 columns still show, and at
    // the bottom its top 60 rows. The top edge cannot leave the screen.
    m.x = std::max(m.x, -340);
    m.y = std::max(m.y, 0);
    m.x = std::min(m.x, f.width - 61);
    m.y = std::min(m.y, f.height - 60);
  }
  if (!f.left) m.dragging = 0;

  IRenderer* r = f.renderer;
  hud_draw::fill(r, m.x, m.y, 400, 420, kPanelFill);
  hud_draw::border(r, m.x, m.y, 400, 420, kPanelBorder);
  hud_draw::text_in(m.x, m.y + 8, 400, 24, "Oathmere", Look{{255, 215, 80, 255}, 3, 19, -1},
                    hud_draw::kCentre);
  hud_draw::text(m.x + 340, m.y + 14, std::to_string(m.branch + 1) + " / 3",
                 Look{{170, 170, 190, 255}, 0, 12});
  hud_draw::text_in(m.x, m.y + 36, 400, 16, oathmere_class_label(game.oathmere_class),
                    Look{{200, 200, 220, 255}, 0, 14}, hud_draw::kCentre);
  hud_draw::line(r, m.x + 12, m.y + 58, m.x + 388, m.y + 58, {120, 90, 40, 200});

  const OathmereBranch& page = branches[static_cast<std::size_t>(m.branch)];
  int c = m.y + 66;
  const int x0 = m.x + 20;
  hud_draw::text(x0, c, page.name, Look{{255, 215, 80, 255}, 3, 18});
  c += 24;
  const int d = hud_draw::wrapped_height(page.description, 360);
  hud_draw::text_wrapped(x0, c, 360, d, page.description, Look{{205, 190, 140, 255}, 0, 12});
  c += d + 8;
  draw_oathmere_section(x0, c, "PASSIVE", {130, 220, 130, 255}, page.passive_title,
                        page.passive_text);
  draw_oathmere_section(x0, c, "ACTIVE SKILL", {130, 170, 255, 255}, page.active_title,
                        page.active_text);

  // Three buttons of 110 pixels with gaps of 8 fill 27 to 373, the same span on_strip() tests.
  // Back is disabled on the first page and Next on the last.
  const bool over_back = draw_oathmere_button(f, m, m.x + 27, "Back Oathmere", m.branch > 0);
  const bool over_acquire = draw_oathmere_button(f, m, m.x + 145, "Acquire Oathmere", true);
  const bool over_next = draw_oathmere_button(f, m, m.x + 263, "Next Oathmere", m.branch < 2);

  const bool close_hot = on_close();
  hud_draw::fill(r, m.x + 378, m.y + 8, 16, 16,
                 close_hot ? Colour{180, 50, 50, 255} : Colour{100, 40, 40, 200});
  hud_draw::border(r, m.x + 378, m.y + 8, 16, 16, {120, 90, 40, 200});
  hud_draw::line(r, m.x + 382, m.y + 12, m.x + 390, m.y + 20, {255, 255, 255, 255});
  hud_draw::line(r, m.x + 390, m.y + 12, m.x + 382, m.y + 20, {255, 255, 255, 255});

  // Watches the left button like drag_edge but needs its own byte: the drag test has already set
  // drag_edge in this frame, so a second look at it would never see a press.
  if (!pressed(m.click_edge, f.left)) return;
  if (close_hot) {
    game.oathmere_menu_open = 0;
    game.add_event_message("Oathmere menu closed.", kEventColour, true);
  } else if (over_back && m.branch > 0) {
    // The page changes after this frame's drawing, so the new one appears in the next frame. The
    // table is indexed again because `page` still refers to the old one.
    --m.branch;
    post(game, "Viewing previous branch: %s.", branches[static_cast<std::size_t>(m.branch)].name);
  } else if (over_next && m.branch < 2) {
    ++m.branch;
    post(game, "Viewing next branch: %s.", branches[static_cast<std::size_t>(m.branch)].name);
  } else if (over_acquire) {
    send_acquisition(f, page.id);
    game.oathmere_menu_open = 0;
    post(game, "Oathmering to %s...", page.name);
  }
}

}  // namespace

// The tables live as long as the program, so the returned reference can be kept.
const std::array<OathmereBranch, 3>& oathmere_branches(std::uint8_t class_byte) {
  if (class_byte == 2) return kArcherBranches;
  if (class_byte == 3) return kMageBranches;
  return kMeleeBranches;
}

// Must pick by the same class bytes as oathmere_branches, or the menu would head one class's pages
// with another's label.
const char* oathmere_class_label(std::uint8_t class_byte) {
  if (class_byte == 2) return "Warrior-Archer";
  if (class_byte == 3) return "Mage";
  return "Warrior-Melee";
}

void draw_game_prompts(Screen_OnGame& screen, const PromptSender& send) {
  CGame* game = screen.owner();
  if (game == nullptr) return;
  const auto& layout = qm::shared::render::get_screen_layout();
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The game's own renderer comes first and the global one is the fallback. The mouse is read
  // once, so all prompts of a frame judge the same position.
  Frame f{*game,
          screen,
          game->renderer != nullptr ? game->renderer : qm::shared::render::get_renderer(),
          layout.logical_width,
          layout.logical_height,
          static_cast<std::int16_t>(scaled_mouse_x()),
          static_cast<std::int16_t>(scaled_mouse_y()),
          button_held(input, 0),
          button_held(input, 1),
          send};
  run_prompt(f, kArenaRespawn);
  run_prompt(f, kArenaContinue);
  run_oathmere_menu(f);
  run_prompt(f, kRevive);
}

// The owner is checked before the lambda captures it, since the lambda uses the pointer unchecked.
void draw_game_prompts(Screen_OnGame& screen) {
  CGame* game = screen.owner();
  if (game == nullptr) return;
  // The transport has no per-message key choice: both kinds go out alike.
  draw_game_prompts(screen, [game](const std::uint8_t* bytes, std::size_t length, bool) {
    game->send_message(bytes, length);
  });
}
