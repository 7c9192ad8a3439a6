// The active interface colour theme and its counters; main thread only.
#include "client/ui/ui_theme.h"

namespace {

constexpr const char* kThemeNames[UiTheme::kThemeCount] = {
    "Oathmere (Legacy)", "Vellum", "Ashen", "Frost", "Grove", "Blood", "Steel", "Arcane"};

int g_current = 0;
std::uint64_t g_recolor_calls = 0;

bool in_range(int index) { return index >= 0 && index < UiTheme::kThemeCount; }

}  // namespace

int UiTheme::current() { return g_current; }

void UiTheme::set_current(int index) { g_current = in_range(index) ? index : 0; }

const char* UiTheme::name(int index) { return kThemeNames[in_range(index) ? index : 0]; }

std::uint64_t UiTheme::recolor_count() { return g_recolor_calls; }

void UiTheme::count_recolor() { ++g_recolor_calls; }
