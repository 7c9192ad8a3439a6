// Each layer the layer pass hands on, in order, for tests that follow the
// stacking of a character without depending on how each layer draws.
#pragma once

#include <functional>

#include "client/world/render/character_draw.h"

enum class LayerStep : int {
  kShadow,
  kRing,
  kBody,
  kUnderwear,
  kHair,
  kBoots,
  kLeggings,
  kArms,
  kBodyItem,
  kHead,
  kBack,
  kLeftHand,
  kRightHand,
  kFishingLine,
  kStowedOver,
  kStowedBehind,
};

struct LayerStepCall {
  LayerStep step = LayerStep::kBody;
  int sprite = -1;
  int x = 0;
  int y = 0;
  int frame = 0;
  bool ghost = false;
  int primary = 0;
  int secondary = 0;
  float alpha = 1.0f;
  bool has_overlay = false;
  LayerOverlay overlay;  // valid when has_overlay
  int mask = 0;          // stowed steps: which hands
};

using LayerStepObserver = std::function<void(const LayerStepCall&)>;
// Null stops the observation.
void set_layer_step_observer(LayerStepObserver observer);
