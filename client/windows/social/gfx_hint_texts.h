// The graphics hint's texts in English and Spanish, and the watchdog's log line.
#pragma once

namespace gfx_hint_text {

struct Pair {
  const char* english;
  const char* spanish;
};

inline constexpr Pair kTitle{"Graphics", "Graficos"};
inline constexpr Pair kSlow{"Your PC is running slow", "Tu PC esta yendo lenta"};
// The two escaped bytes are the UTF-8 inverted question mark. The literal is split after them
// because a hex escape swallows each hex digit that follows, and the B of "Bajar" is one.
inline constexpr Pair kLower{"Lower the graphics to", "\xC2\xBF" "Bajar los graficos a"};
inline constexpr Pair kChangeLater{"You can change it any time in F12 > 3D Graphics.",
                                   "Se puede cambiar cuando quieras en F12 > Graficos 3D."};
inline constexpr Pair kLowered{"Graphics lowered. You can change them in F12 > 3D Graphics.",
                               "Graficos bajados. Se cambian en F12 > Graficos 3D."};
inline constexpr Pair kYes{"YES", "SI"};
inline constexpr Pair kNo{"NO", "NO"};
inline constexpr const char* kPresetNames[4] = {"Low", "Medium", "High", "Ultra"};
inline constexpr const char* kPresetNamesSpanish[4] = {"Bajo", "Medio", "Alto", "Ultra"};

// The watchdog joins the three pieces with its numbers: 31 frames per second on preset 2 logs
// "[gfx] PC lenta: 31 FPS en 1 minuto (preset 2): se ofrece bajar a 1".
inline constexpr const char* kLogSlow = "[gfx] PC lenta: ";
inline constexpr const char* kLogFpsPreset = " FPS en 1 minuto (preset ";
inline constexpr const char* kLogOffer = "): se ofrece bajar a ";

}  // namespace gfx_hint_text
