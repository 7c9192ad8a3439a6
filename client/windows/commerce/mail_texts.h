// The mailbox's texts: the lines its results post, its labels and the log
// lines of its recipient file. "%" marks printf conversions.
#pragma once

namespace mail_text {

inline constexpr char kTitle[] = "Mailbox";

// Results, posted to the event list.
inline constexpr char kSent[] = "Mail sent!";
inline constexpr char kNoGold[] = "Not enough gold.";
inline constexpr char kInboxFull[] = "Recipient's inbox is full.";
inline constexpr char kNoPlayer[] = "Player not found.";
inline constexpr char kUnknownError[] = "Unknown error.";
inline constexpr char kCannotDelete[] = "Cannot delete mail with unclaimed item.";
inline constexpr char kDeleted[] = "Mail deleted.";
inline constexpr char kClaimed[] = "Item claimed!";
inline constexpr char kClaimNoRoom[] = "Inventory full - item is still in the mail.";
inline constexpr char kAlreadyClaimed[] = "Item already claimed.";
inline constexpr char kClaimFailed[] = "Claim failed.";
// The single %s takes the sender's name, so the text has to pass through a printf-style formatter
// and can't be posted as it stands.
inline constexpr char kNewMail[] = "New mail from %s!";
inline constexpr char kNoMoreSlots[] = "No more attachment slots.";

// Inbox.
inline constexpr char kTitleHead[] = "Title";
inline constexpr char kSenderHead[] = "Sender";
inline constexpr char kDateHead[] = "Date (d/m/y)";
inline constexpr char kUntitled[] = "[Untitled]";
inline constexpr char kEmpty[] = "Your inbox is empty.";
inline constexpr char kSendMail[] = "Send mail (%d gold)";
inline constexpr char kMailCount[] = "%d mails";
// Day, month, year in that order. The caller adds 1 to the month and 1900 to the year, because
// std::tm counts from zero and from 1900.
inline constexpr char kShortDate[] = "%02d/%02d/%04d";

// Compose.
inline constexpr char kTo[] = "To";
inline constexpr char kHistoryButton[] = "v";
inline constexpr char kSubjectLabel[] = "Title:";
inline constexpr char kMessageLabel[] = "Message:";
inline constexpr char kMessageHint[] = "Message";
inline constexpr char kDropHere[] = "Drop item here";
inline constexpr char kAttachedCount[] = "Items attached: %d/%d";
inline constexpr char kGoldPerItem[] = "%d Gold / Item";
inline constexpr char kUnknown[] = "Unknown";
// The precision cuts a longer name to its first 17 bytes and pads nothing.
inline constexpr char kRowName[] = "%.17s";
// The name gets four bytes fewer than in kRowName, which makes room for the amount: 13 bytes, " x"
// and a two-digit amount come to the same 17.
inline constexpr char kRowNameAmount[] = "%.13s x%d";
inline constexpr char kSend[] = "Send (%d Gold)";
inline constexpr char kCancel[] = "Cancel";

// Read.
inline constexpr char kFromLine[] = "From: %-11s    Date: %02d/%02d/%04d  %02d:%02d";
// %-11s pads a short name to 11 columns so the date starts at the same character, but it doesn't
// cut a longer one.
inline constexpr char kSubjectLine[] = "Subject: %s";
inline constexpr char kAttachedItems[] = "Attached items (click item to claim):";
inline constexpr char kAllClaimed[] = "All items already claimed.";
inline constexpr char kItemEntry[] = "[%d] %.50s";
// Same arguments as kItemEntry, so a caller can pick either format for one call; only the trailing
// star differs.
inline constexpr char kItemEntryClaimed[] = "[%d] %.50s *";
inline constexpr char kUnknownItem[] = "Unknown Item";
// Ends in a space so that the item name can follow directly.
inline constexpr char kEpicPrefix[] = "Epic ";
inline constexpr char kBack[] = "< Back";
inline constexpr char kClaimAll[] = "Claim All";
inline constexpr char kDelete[] = "Delete";

// Tooltips.
inline constexpr char kAttachedAmount[] = "Attached: x{}";
// Braces, not "%": this text and the one above need a std::format-style formatter, and printf
// would print the braces literally.
inline constexpr char kWeightStones[] = "Weight: {:.2f} stones ({:.2f})";

// Log lines of the recipient file.
inline constexpr char kHistoryUnreadable[] = "[mail] no se pudo leer el historial de destinatarios: ";
// Ends in ": " like the line before it, so the detail of the failure can be appended directly.
inline constexpr char kHistoryFolderFailed[] = "[mail] no se pudo crear la carpeta del historial: ";

}  // namespace mail_text
