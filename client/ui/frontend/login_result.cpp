/*
 * Three lookups that decide what a result card shows and does from the two characters of a result
 * pair. The message code picks the title and lines and whether the title is in the error colour;
 * the follow-up code picks the next mode, with the message code deciding in one case. They keep no
 * state and give a default for any unknown code. Codes are case-sensitive.
 */
#include "client/ui/frontend/login_result.h"

#include <cstring>

namespace qm::client::frontend {

// The returned pointers refer to string literals, so the caller may keep them and must not free
// them. Lines a case leaves out stay null through the struct's defaults.
LoginResultText login_result_text(char code, bool has_block_date) {
  constexpr const char* kServer = "Cannot connect to game server!";
  constexpr const char* kLater = "Try again a few minutes later.";
  switch (code) {
    case '1': return {"Password is not correct!", "Password is not correct!"};
    case '2': return {"Not existing account!", "Non-existing account!", "Check your account ID."};
    case '3':
      return {kServer, "You can't connect to game server",
              "because game server isn't available.", "Try again later."};
    case '4':
      return {"New account created.", "New account created.", "You can login with your ID."};
    case '5': return {"Cannot create new account!", "Cannot create new account!"};
    case '6':
      return {"Account name already exists!", "Already existing account name.",
              "Enter another account name."};
    case '7': return {"New character created.", "New character created."};
    case '8': return {"Cannot create new character!", "Cannot create new character!"};
    case '9':
      return {"Character name already exists!", "Already existing character name.",
              "Enter another character name."};
    case 'A': return {"Character deleted.", "Character deleted safely."};
    case 'B': return {"Password changed.", "Password changed succesfully."};
    case 'C': return {"Cannot change password!", "Cannot change password."};
    case 'D':
      return {kServer, "You cannot login because of data", "difference. Contact gamemaster."};
    case 'E':
      return {"Cannot log in!", "The account name is empty or holds", "more than letters and digits."};
    case 'F': return {"Cannot log in!", "The password is empty or holds a space."};
    case 'G':
      return {kServer, "You cannot log in because the game server", "is offline. Log in later."};
    case 'H':
      // The flag only chooses the wording; the date itself is drawn by the card below these lines,
      // which is why the last one points to it.
      if (has_block_date) {
        return {"Connection rejected!", "You can't login because account is blocked.",
                "(see expiry date)"};
      }
      return {"Connection rejected!", "Account blocked.", "Try again later."};
    case 'J': return {"World server full", "Please try another world server"};
    case 'M': return {"Your password expired", "Please change your password"};
    case 'N':
      return {"Access Denied", "You are NOT AUTHORIZED to enter the game.",
              "A Game Master must accept your invitation first."};
    case 'Q':
      // The only entry that fills all three body lines.
      return {"Server Busy", "The server could not verify your account",
              "right now. This is not a suspension.", "Please try again in a moment."};
    case 'X': return {"Notice", "Account logging out.", kLater};
    case 'Y': return {"Notice", "World server is not active now.", kLater};
    case 'Z': return {"Notice", "Server maximum user limit.", kLater};
    // Also reached by the empty code '\0', so a card without a result still has a title, though no
    // lines.
    default: return {"Notice"};
  }
}

// For the pair "5P" the follow-up '5' gives 8. Follow-ups such as '7' and '8' have no case and
// give 0.
std::uint8_t proceed_mode(char next, char message) {
  switch (next) {
    case '0': return 7;
    case '1':
    case '5': return 8;
    case '2': return 11;
    case '3':
    case '4': return 10;
    // The one follow-up that depends on the message: 'C' or 'M', both about changing the password,
    // lead to 15, and other messages to 0.
    case '6': return message == 'C' || message == 'M' ? 15 : 0;
    default: return 0;
  }
}

bool is_error_code(char code) {
  // strchr also finds the string's closing NUL, so without the first test the empty code would
  // count as an error. A new failure code needs adding here as well as to the text switch, or its
  // title keeps the normal colour.
  return code != '\0' && std::strchr("1235689CDEFGHJM", code) != nullptr;
}

}  // namespace qm::client::frontend
