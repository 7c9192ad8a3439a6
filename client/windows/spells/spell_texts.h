// Log lines of the spell catalogue and the texts of the spell windows.
#pragma once

namespace spell_text {
inline constexpr const char* kCatalogMissing = "[spells] no se pudo abrir el catálogo de hechizos: {}";
inline constexpr const char* kCatalogBad = "[spells] catálogo de hechizos ilegible: {}";
inline constexpr const char* kCatalogShape = "[spells] el catálogo de hechizos no tiene una lista \"spells\"";
inline constexpr const char* kCatalogLoaded = "[spells] {} hechizos en el catálogo";
}  // namespace spell_text
