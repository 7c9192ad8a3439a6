// A pet called out rises into view: the time each NPC name key appeared,
// the reveal a pet-list entry starts from it, and the reveal's drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CGame;
struct CEntityRenderState;

struct PetSummonFx {
  // Draws the object with its feet at the given point, as the NPC drawing does.
  using NormalDraw = std::function<void(int x, int y)>;

  // The name key of a 5-byte name field: up to its first zero byte.
  static std::string key_of(std::string_view name_field);

  static void note_appeared(const std::string& key);
  // Reveals the pet only when it appeared at most 1.5 s ago, counting from then.
  static void start(const std::string& key);
  static float progress(const std::string& key);
  // Draws a revealing object at its draw point; false (nothing drawn) when
  // it is not revealing, when called from inside itself or without a canvas.
  static bool draw(CGame& game, int sprite, const CEntityRenderState& object, int x, int y,
                   const NormalDraw& normal);
  // Forgets the timing records (tests).
  static void clear();
};
