// Fitting the designed window to the screen it runs on.
#pragma once

namespace tramberla {

struct Window;

inline constexpr float kTwipsPerPixel = 15;

struct ScaleFactors {
  double dx, kx, ky, kf;
};
ScaleFactors scale_factors(float screen_width_twips, float screen_height_twips);

// Fits the window and its layout to the screen, once.
void Ridimensiona(Window& w);

}  // namespace tramberla
