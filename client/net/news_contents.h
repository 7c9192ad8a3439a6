// The contents and news answers: their fixed values and the small reads the
// handlers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::shared::net {

inline constexpr std::uint32_t kMsgContentsText = 0x220B2F01;
inline constexpr std::uint32_t kMsgNewsText = 0x220B3001;
inline constexpr std::uint16_t kContentsTypeNew = 3860;
inline constexpr std::uint16_t kContentsTypeNewAlt = 3861;
inline constexpr std::size_t kContentsTextOffset = 6;
inline constexpr std::size_t kNewsTextOffset = 6;
inline constexpr char kContentsFilePath[] = "contents/contents1000.txt";
inline constexpr char kNewsHideMarkerPath[] = "contents/news_hide_login.txt";
// The text window's place and the type that makes it show the contents file.
inline constexpr std::int16_t kContentsWindowX = 20;
inline constexpr std::int16_t kContentsWindowY = 65;
inline constexpr int kContentsDialogType = 1000;
inline constexpr char kNewsAndHelpNotice[] = "Press F1 for news and help.";
inline constexpr std::uint8_t kNewsAndHelpNoticeCode = 10;

// The bytes from `offset` up to the first NUL or the end of the message.
std::string message_text_from(const std::uint8_t* bytes, std::size_t length, std::size_t offset);
// The u16 type at offset 4; bytes past the end read as 0.
std::uint16_t message_type(const std::uint8_t* bytes, std::size_t length);
// Whether the player chose at login to keep the news window closed.
bool news_hidden_at_login();

}  // namespace qm::shared::net
