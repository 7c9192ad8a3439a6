// What the chat window shows: menu rows, channel names, the hotkey help and
// the search row. "{}" marks where a value goes; "%" texts are printf
// templates.
#pragma once

namespace chat_window_text {

inline constexpr char kViewWhispers[] = "View whispers";
inline constexpr char kIgnoreList[] = "Ignore list";
inline constexpr char kChatSize[] = "Chat size";
inline constexpr char kTextSize[] = "Text size";
inline constexpr char kCloseChat[] = "Close chat (F9)";
// Fields are filled from left to right, the name first and then the value.
inline constexpr char kNameValue[] = "{}: {}";
// The value is the configured font size, as in "Text size: 12 px".
inline constexpr char kNamePixels[] = "{}: {} px";

inline constexpr char kGlobal[] = "Global";
inline constexpr char kParty[] = "Party";
inline constexpr char kTrade[] = "Trade";
// The 10 is part of the text; only the name and the current count are passed in.
inline constexpr char kTradeCount[] = "{} {}/10";
inline constexpr char kCommand[] = "Command";
inline constexpr char kGuild[] = "Guild";
inline constexpr char kTown[] = "Town";
inline constexpr char kLocal[] = "Local";
inline constexpr char kTypeAMessage[] = "Type a message...";
// Its own width is set aside before a tab label is cut, so a longer mark leaves less of the label.
inline constexpr char kEllipsis[] = "...";

// draw_typing_notice formats this into 96 bytes with a name of at most 63; the 13 fixed characters
// and the terminator bring that to 77.
inline constexpr char kTyping[] = "%s is typing...";
inline constexpr char kSearch[] = "Search:";
inline constexpr char kFound[] = "%d found  Esc";
// Both numbers are padded to two digits: 9 and 5 give "09:05", as many characters as kTimeWidth.
inline constexpr char kTimeStamp[] = "%02d:%02d";
inline constexpr char kTimeWidth[] = "00:00";

inline constexpr char kHotkeys[] = "Hotkeys";
struct Hotkey {
  const char* key;
  const char* description;
};
// Drawn in this order, 14 px apart, in a box whose fixed height holds nine rows.
inline constexpr Hotkey kHotkeyRows[] = {
    {"Enter", "Open chat input"},
    {"Ctrl+F", "Search history"},
    {"Alt+I", "Ignore list"},
    {"Esc", "Cancel input/search"},
    {"Ctrl+T over nick", "Auto-whisper"},
    {"Middle Click item", "Link inv item"},
    {"Backspace", "Delete [link] token"},
    {"Tab", "Change channel"},
    {"F9", "Open / close chat"},
};

inline constexpr char kOriginal[] = "Original";
inline constexpr char kTitleWithLanguage[] = "{} ({})";
inline constexpr char kRequiredLevel[] = "Required Level: {}";
inline constexpr char kUnknownItem[] = "?";

// The drawing calls state each picture's source size by hand, 49 x 45 for this one, so a picture
// of other dimensions needs those numbers changed too.
inline constexpr char kGearImage[] = "sprites/effects/chatui_gear.png";
inline constexpr char kInfoImage[] = "sprites/effects/chatui_info.png";
inline constexpr char kUpImage[] = "sprites/effects/chatui_up.png";
inline constexpr char kDownImage[] = "sprites/effects/chatui_down.png";
inline constexpr char kEndImage[] = "sprites/effects/chatui_end.png";
inline constexpr char kChevronDownImage[] = "sprites/effects/chatui_chev_dn.png";
inline constexpr char kChevronUpImage[] = "sprites/effects/chatui_chev_up.png";
inline constexpr char kUnreadImage[] = "sprites/effects/chatui_unread.png";
inline constexpr char kTranslateImage[] = "sprites/effects/chat_translate.png";

}  // namespace chat_window_text
