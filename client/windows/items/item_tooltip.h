// An item tooltip as data: its lines with their colours and sections, the
// comparison texts and the gem socket entries. Builders fill it, `draw` shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

class CItem;
class CPlayer;

namespace qm::shared::render {
class IRenderer;
}
namespace qm::shared::sprite {
class ISprite;
}

using TooltipColour = qm::shared::render::RgbaColor;

enum class TooltipLineKind : std::uint8_t {
  kText,
  kPair,
  kStat,
  kDetail,
  kNote,
  kPrice,
  kSegments,
  kRatio,
  kSeparator,
};

struct TooltipSpan {
  std::string text;
  TooltipColour colour;
};

struct TooltipLine {
  TooltipLineKind kind = TooltipLineKind::kText;
  std::uint8_t section = 0;
  std::vector<TooltipSpan> spans;
  bool headline = false;
  std::string comparison;
  bool better = false;
  int current = 0;  // ratio lines
  int maximum = 0;

  // The spans joined, for tests and logs.
  std::string text() const;
};

struct TooltipSocketEntry {
  std::uint16_t gem_id = 0;
  std::uint8_t level = 0;
  std::string name;
  std::string text;
  qm::shared::sprite::ISprite* sprite = nullptr;
  int frame = 0;
  bool has_colour = false;
  TooltipColour colour{};
};

class ItemTooltip {
 public:
  // Copied into every line appended except notes (section 2) and separators.
  std::uint8_t section = 0;

  void add_line(const std::string& text, TooltipColour colour);
  void add_pair_line(const std::string& label, TooltipColour label_colour,
                     const std::string& value, TooltipColour value_colour);
  void add_stat_line(const std::string& value, const std::string& label);
  void add_detail_line(const std::string& text);
  void add_note_line(const std::string& text);
  void add_price_line(const std::string& label, const std::string& value);
  void add_segment_line(const std::vector<TooltipSpan>& spans);
  void add_ratio_line(const std::string& label, int current, int maximum);
  void add_separator();
  void mark_headline();
  void set_comparison(const std::string& text, bool better);
  void set_style(bool detailed) { style_ = detailed ? 2 : 1; }
  void set_extra_entries(const std::array<TooltipSocketEntry, 3>& entries);
  void add_stat_requirements(const CItem& definition, int weight_reduction, const CPlayer* player);
  void add_strength_and_speed(const CItem& definition, int weight_reduction, int weight,
                              bool equipment, const CPlayer* player, int attribute_type,
                              int attribute_level);

  const std::vector<TooltipLine>& lines() const { return lines_; }
  int style() const { return style_; }
  bool has_extra_entries() const { return has_extra_entries_; }
  const std::array<TooltipSocketEntry, 3>& extra_entries() const { return extra_entries_; }
  bool empty() const { return lines_.empty(); }

  // The lines the current style shows, a hint line last when it hid some.
  std::vector<TooltipLine> visible_lines() const;
  void draw(int x, int y, qm::shared::render::IRenderer* renderer) const;

 private:
  TooltipLine& append(TooltipLineKind kind);
  std::vector<TooltipLine> lines_;
  int style_ = 0;
  bool has_extra_entries_ = false;
  std::array<TooltipSocketEntry, 3> extra_entries_{};
};
