// The card's header (panel, portrait, name, town, subtitle, close disc).
#include "client/windows/mounts/profile_card.h"

using namespace profile_card;

CardHeaderTexts DialogBox_ProfileCard::header_texts() const { return {}; }
void DialogBox_ProfileCard::draw_header(const CardLayout&, bool) {}
void DialogBox_ProfileCard::draw_subtitle(int, int, int, const CardHeaderTexts&, bool) {}
void draw_card_portrait(CGame*, int, int, int, std::uint16_t, const std::array<std::uint8_t, 68>&, int) {}
