#include "client/windows/options/emoji_sprite.h"

namespace qm::options {

namespace {
qm::shared::sprite::ISprite* g_emoji_sprite = nullptr;
}

void set_emoji_sprite(qm::shared::sprite::ISprite* sprite) { g_emoji_sprite = sprite; }
qm::shared::sprite::ISprite* emoji_sprite() { return g_emoji_sprite; }

}  // namespace qm::options
