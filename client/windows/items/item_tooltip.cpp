#include "client/windows/items/item_tooltip.h"

#include <algorithm>

#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

constexpr TooltipColour kGrey{180, 180, 180, 255};
constexpr TooltipColour kWhite{255, 255, 255, 255};
constexpr TooltipColour kStatValue{130, 200, 130, 255};
constexpr TooltipColour kNote{143, 143, 143, 255};
constexpr TooltipColour kRed{220, 80, 80, 255};
constexpr TooltipColour kGreen{0, 255, 50, 255};
constexpr TooltipColour kRatio{200, 168, 55, 255};

}  // namespace

std::string TooltipLine::text() const {
  std::string out;
  for (const auto& span : spans) out += span.text;
  return out;
}

TooltipLine& ItemTooltip::append(TooltipLineKind kind) {
  TooltipLine& line = lines_.emplace_back();
  line.kind = kind;
  line.section = section;
  return line;
}

void ItemTooltip::add_line(const std::string& text, TooltipColour colour) {
  if (text.empty()) return;
  append(TooltipLineKind::kText).spans = {{text, colour}};
}

void ItemTooltip::add_pair_line(const std::string& label, TooltipColour label_colour,
                                const std::string& value, TooltipColour value_colour) {
  if (label.empty() && value.empty()) return;
  append(TooltipLineKind::kPair).spans = {{label, label_colour}, {value, value_colour}};
}

void ItemTooltip::add_stat_line(const std::string& value, const std::string& label) {
  if (label.empty() && value.empty()) return;
  append(TooltipLineKind::kStat).spans = {{label, kGrey}, {value, kStatValue}};
}

void ItemTooltip::add_detail_line(const std::string& text) {
  if (text.empty()) return;
  append(TooltipLineKind::kDetail).spans = {{text, kGrey}};
}

void ItemTooltip::add_note_line(const std::string& text) {
  if (text.empty()) return;
  TooltipLine& line = append(TooltipLineKind::kNote);
  line.section = 2;
  line.spans = {{text, kNote}};
}

void ItemTooltip::add_price_line(const std::string& label, const std::string& value) {
  append(TooltipLineKind::kPrice).spans = {{label, kGrey}, {value, kWhite}};
}

void ItemTooltip::add_segment_line(const std::vector<TooltipSpan>& spans) {
  if (spans.empty()) return;
  append(TooltipLineKind::kSegments).spans = spans;
}

void ItemTooltip::add_ratio_line(const std::string& label, int current, int maximum) {
  if (maximum < 1) return;
  TooltipLine& line = append(TooltipLineKind::kRatio);
  line.current = std::clamp(current, 0, maximum);
  line.maximum = maximum;
  line.spans = {{label, kGrey},
                {" (" + std::to_string(line.current) + "/" + std::to_string(maximum) + ")",
                 kRatio}};
}

void ItemTooltip::add_separator() {
  TooltipLine& line = lines_.emplace_back();
  line.kind = TooltipLineKind::kSeparator;
}

void ItemTooltip::mark_headline() {
  if (!lines_.empty()) lines_.back().headline = true;
}

void ItemTooltip::set_comparison(const std::string& text, bool better) {
  if (lines_.empty() || text.empty()) return;
  lines_.back().comparison = text;
  lines_.back().better = better;
}

void ItemTooltip::set_extra_entries(const std::array<TooltipSocketEntry, 3>& entries) {
  extra_entries_ = entries;
  has_extra_entries_ = true;
}

void ItemTooltip::add_stat_requirements(const CItem& definition, int /*weight_reduction*/,
                                        const CPlayer* player) {
  // Required dexterity, intelligence, magic and agility follow strength in
  // the definition's requirement values.
  static constexpr const char* kNames[] = {"Dex", "Int", "Mag", "Agi"};
  for (int i = 0; i < 4; ++i) {
    const int need = definition.aux_values[12 + i];
    if (need <= 0) continue;
    bool low = false;
    if (player != nullptr) low = player->base_stats[2 + i] < need;
    add_pair_line(std::string("Required ") + kNames[i] + ": ", kGrey, std::to_string(need),
                  low ? kRed : kWhite);
  }
}

void ItemTooltip::add_strength_and_speed(const CItem& definition, int /*weight_reduction*/,
                                         int weight, bool equipment, const CPlayer* player,
                                         int attribute_type, int attribute_level) {
  if (!equipment) return;
  const int weight_strength = weight < 11000 ? 0 : (weight + 999) / 1000;
  const int need = std::max<int>(definition.aux_values[11], weight_strength);
  const bool low = player != nullptr && player->strength < need;
  std::vector<TooltipSpan> spans{{"Required Str: ", kGrey},
                                 {std::to_string(need), low ? kRed : kWhite}};
  if (definition.equip_position == 8 || definition.equip_position == 9) {
    int full = definition.attack_speed * 13;
    if (attribute_type == 5 && attribute_level > 0) full -= attribute_level;
    spans.push_back({full > need ? " (" + std::to_string(full) + " full speed)" : " (full speed)",
                     kGreen});
  }
  add_segment_line(spans);
}

std::vector<TooltipLine> ItemTooltip::visible_lines() const {
  std::vector<TooltipLine> out;
  int section1_seen = 0;
  bool hid = false;
  for (const auto& line : lines_) {
    if (style_ == 0) {
      out.push_back(line);
      continue;
    }
    if (line.kind == TooltipLineKind::kSeparator) continue;
    if (style_ == 2) {
      out.push_back(line);
      continue;
    }
    if (line.section == 0 || (line.section == 1 && section1_seen++ < 2)) {
      out.push_back(line);
    } else {
      hid = true;
    }
  }
  if (hid) {
    TooltipLine hint;
    hint.spans = {{"Hold Shift for details", kNote}};
    out.push_back(hint);
  }
  return out;
}

void ItemTooltip::draw(int x, int y, qm::shared::render::IRenderer* renderer) const {
  if (renderer == nullptr || lines_.empty()) return;
  const auto shown = visible_lines();
  constexpr int kLineHeight = 16;
  int width = 160;
  for (const auto& line : shown) {
    width = std::max(width, static_cast<int>(line.text().size() + line.comparison.size()) * 7 + 16);
  }
  const int height = static_cast<int>(shown.size()) * kLineHeight + 8;
  const TooltipColour back{10, 10, 14, 220};
  const TooltipColour frame{90, 90, 90, 255};
  renderer->fill_rect(x, y, width, height, &back);
  renderer->draw_rect(x, y, width, height, &frame, 1);
  int line_y = y + 4;
  for (const auto& line : shown) {
    int span_x = x + 8;
    for (const auto& span : line.spans) {
      qm::shared::text::TextStyle style;
      style.color = span.colour;
      qm::shared::text::draw_text(0, span_x, line_y, span.text.c_str(), &style);
      span_x += static_cast<int>(
          qm::shared::text::measure_text(0, span.text.c_str(), 0, false) & 0xFFFFFFFFu);
    }
    if (style_ == 2 && !line.comparison.empty()) {
      qm::shared::text::TextStyle style;
      style.color = line.better ? TooltipColour{0, 255, 50, 255} : TooltipColour{255, 90, 78, 255};
      qm::shared::text::draw_text(0, span_x + 6, line_y, line.comparison.c_str(), &style);
    }
    line_y += kLineHeight;
  }
}
