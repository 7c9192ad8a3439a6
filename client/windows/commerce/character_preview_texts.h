// The log lines of the trade figure, in one place so tests and readers find
// them. Each is written once per distinct value, as the figure is drawn every
// frame.
#pragma once

#include <cstdint>
#include <string>

namespace character_preview_text {

inline std::string unknown_body(int body_type) {
  return "[preview] tipo de cuerpo desconocido " + std::to_string(body_type) + ": la figura no se dibuja";
}

// `sheet` is the sheet number of the body layers, or -1 - display id for a
// worn item's picture.
inline std::string missing_frame(std::int64_t sheet, int frame, int frames) {
  const std::string source =
      sheet >= 0 ? "la hoja " + std::to_string(sheet) : "el objeto de aspecto " + std::to_string(-1 - sheet);
  return "[preview] " + source + " no tiene el cuadro " + std::to_string(frame) + " (tiene " + std::to_string(frames) +
         "): la capa no se dibuja";
}

inline constexpr const char* kBadScale = "[preview] escala no válida: la figura no se dibuja";
inline constexpr const char* kBadColourFactor = "[preview] factor de color no válido: se usa el color pleno";

}  // namespace character_preview_text
