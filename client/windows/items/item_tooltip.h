// An item tooltip as data: typed lines with their visibility groups, an
// optional subtitle and the gem sockets. Windows fill one on the stack, then
// measure and draw it within the same frame (the layout lives beside it).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/render/render_types.h"
#include "client/render/rgba_word.h"

class CItem;
class CPlayer;
struct TooltipLayout;

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

using TooltipColour = qm::shared::render::RgbaColor;

using qm::shared::render::rgba;

struct TooltipSegment {
  std::string text;
  TooltipColour colour{};
};

// A line's colours and flags: bytes only, so that the kept layout can tell
// two lines apart by comparing this block whole.
struct TooltipLineLook {
  TooltipColour left_colour = rgba(0xFF000000u);
  TooltipColour right_colour = rgba(0u);
  TooltipColour pip_on_colour{};
  TooltipColour pip_off_colour{};
  std::uint8_t pip_count = 0;
  std::uint8_t pips_filled = 0;
  std::uint8_t line_group = 0;  // 0 always, 1 limited when compact, 2 detailed only
  bool has_right = false;
  bool separator = false;
  bool labelled = false;
  bool value_first = false;
  bool note_style = false;
  bool wrapped = false;
  bool price = false;
  bool hint = false;
  bool note_better = true;
};
static_assert(sizeof(TooltipLineLook) == 4 * sizeof(TooltipColour) + 12,
              "no padding between the fields");

struct TooltipLine : TooltipLineLook {
  std::string left;
  std::string right;
  std::vector<TooltipSegment> segments;
  std::string note;

  // What the line reads, segments or left and right joined (tests and logs).
  std::string text() const;
};

struct TooltipSocketEntry {
  std::uint16_t item_id = 0;  // 0: empty socket, not shown
  std::uint8_t level = 0;
  std::string name;
  std::string text;
  qm::shared::sprite::ISprite* icon = nullptr;  // not owned
  std::int16_t frame = 0;
  // A socket without a picture is drawn as a swatch of this colour.
  TooltipColour colour = rgba(0xFFB4B4B4u);
};

struct RequiredStats {
  std::int32_t str = 0;
  std::int32_t dex = 0;
  std::int32_t int_ = 0;
  std::int32_t mag = 0;
  std::int32_t agi = 0;
};

// Requirements after the Light attribute's percentage, raised by a
// definition's stat-raising effect.
RequiredStats required_stats(const CItem& definition, int reduction_percent);

// The worn accessories' bonuses a requirement adds to the player's own
// value: angelic Str, Dex, Int and Mag (1108..1111), then 4995..4997.
using AccessoryBonuses = std::array<std::int32_t, 7>;

class ItemTooltip {
 public:
  std::vector<TooltipLine> lines;
  std::string subtitle;
  bool untitled = false;
  std::uint8_t style = 0;  // 0 classic, 1 compact, 2 detailed
  std::uint8_t group = 0;  // stamped on lines added from now on
  bool has_sockets = false;
  std::array<TooltipSocketEntry, 3> sockets{};

  void add_line(const std::string& text, TooltipColour colour);
  void add_pair_line(const std::string& left, TooltipColour left_colour, const std::string& right,
                     TooltipColour right_colour);
  void add_value_first_line(const std::string& label, const std::string& value);
  void add_price_line(const std::string& label, const std::string& value);
  void add_wrapped_line(const std::string& text);
  void add_note_line(const std::string& text);
  void add_separator();
  void add_segments_line(const std::vector<TooltipSegment>& segments);
  void add_gauge_line(const std::string& label, TooltipColour label_colour, int current,
                      int maximum, TooltipColour on_colour, TooltipColour off_colour);
  void add_ratio_line(const std::string& label, int current, int maximum);
  void mark_last_line_labelled();
  void set_last_line_note(const std::string& text, bool better);
  void set_compact(bool compact) { style = compact ? 1 : 2; }
  void set_extra_entries(const std::array<TooltipSocketEntry, 3>& entries);
  // A player value below 0 means no player to compare with.
  void add_requirement_line(const std::string& name, int required, int player_value);
  // Each requirement is held against the player's value plus its accessory
  // bonus.
  void add_stat_requirements(const CItem* definition, int reduction_percent,
                             const CPlayer* player, const AccessoryBonuses& bonuses);
  void add_strength_and_speed(const CItem* definition, int reduction_percent,
                              int effective_weight, bool show, const CPlayer* player,
                              const AccessoryBonuses& bonuses, int primary_type,
                              int primary_value);

  bool empty() const { return lines.empty(); }

  // Layout and drawing (item_tooltip_layout.cpp).
  std::vector<const TooltipLine*> collect_visible_lines(bool* show_sockets) const;
  TooltipLayout layout(int extra_width) const;
  // The layout as the last one made, when nothing it reads has changed since
  // (main thread only; valid until the next layout of any tooltip).
  const TooltipLayout& kept_layout(int extra_width) const;
  TooltipLayout compute_layout(int extra_width, int font_size) const;
  std::pair<int, int> measure(int extra_width) const;
  void draw(int x, int y, qm::shared::render::IRenderer* renderer, int indent = 0) const;
  int line_width(const TooltipLayout& layout, const TooltipLine& line) const;
  int line_content_width(const TooltipLayout& layout, const TooltipLine& line) const;
  TooltipColour remap_colour(TooltipColour colour) const;
  void draw_line(const TooltipLayout& layout, const TooltipLine& line, int left, int right,
                 int pen, int row_height, const std::vector<std::string>& rows) const;

 private:
  TooltipLine& append();
};

// Names used by another part of the client for the same records.
using ItemTooltipLine = TooltipLine;
using ItemTooltipExtra = TooltipSocketEntry;
