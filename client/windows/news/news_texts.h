// What the news window shows the player.
#pragma once

namespace news_text {

inline constexpr const char* kTitle = "News";
inline constexpr const char* kTitleColumn = "Title";
inline constexpr const char* kDateColumn = "Date";
inline constexpr const char* kBack = "Back";
inline constexpr const char* kHideOnLogin = "Do not show on login";
inline constexpr const char* kNoNews = "No news.";
inline constexpr const char* kNoNewsSpanish = "No hay novedades.";

}  // namespace news_text
