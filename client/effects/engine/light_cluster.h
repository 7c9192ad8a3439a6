// Many effects of one kind lit as a single light: a weighted centre and the
// spread of the points around it, in single precision.
#pragma once

struct LightCluster {
  float weight = 0.0f;
  float sum_x = 0.0f;
  float sum_y = 0.0f;
  float sum_xx = 0.0f;
  float sum_yy = 0.0f;

  void add(float w, float x, float y) {
    weight += w;
    sum_x += w * x;
    sum_y += w * y;
    sum_xx += w * x * x;
    sum_yy += w * y * y;
  }
  // False while the total weight is 1 or less: too faint to light.
  bool resolve(float& centre_x, float& centre_y, float& spread) const;
};
