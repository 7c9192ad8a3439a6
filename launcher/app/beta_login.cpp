// Beta login, the sealed credentials file and Base64.
#include "launcher/app/beta_login.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "launcher/app/app_texts.h"
#include "launcher/files/file_ops.h"
#include "launcher/files/install_layout.h"
#include "launcher/net/credential_post.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "platform/data_protection.h"

namespace qm::launcher {
namespace {

// Posts a user name and password to the beta server as JSON and tells the page the outcome through
// queued events. On request, an accepted pair is sealed, Base64-encoded and written to a small
// JSON file. Reading it back undoes both steps, accepts unsealed values too and rewrites those
// sealed, and drops the file when a value cannot be opened. The server address is one process-wide
// string, so a change affects only logins and options built after it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::mutex address_mutex;
// Built on first use, so the default is in place even when another source's static initialiser
// asks for it.
std::string& address_storage() {
  static std::string address = kDefaultBetaServer;
  return address;
}

std::string login_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        // Other control characters are not valid inside a JSON string: a
        // server would refuse the body and the player would read "Invalid
        // credentials" for a typing slip.
        if (static_cast<unsigned char>(c) < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out.push_back(hex[(c >> 4) & 15]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// A sealed value starts with a format byte below 0x20; typed text never holds
// such a byte, so a value without one is the old plain form.
bool looks_sealed(const std::vector<uint8_t>& bytes) {
  // An empty value has no such byte and therefore counts as plain.
  for (uint8_t b : bytes) {
    if (b < 0x20) return true;
  }
  return false;
}

enum class ValueForm { kSealed, kPlain, kUnusable };

// Unsealing is tried first; the byte test only sorts the values that fail it. On kUnusable, text
// is left as the caller passed it.
ValueForm open_value(const std::string& encoded, std::string& text) {
  const std::vector<uint8_t> bytes = base64_decode(encoded);
  if (auto plain = platform::unprotect(bytes)) {
    text.assign(plain->begin(), plain->end());
    return ValueForm::kSealed;
  }
  if (looks_sealed(bytes)) return ValueForm::kUnusable;
  text.assign(bytes.begin(), bytes.end());
  return ValueForm::kPlain;
}

// The reason is read only on failure and must not be null then, as it is joined to a std::string.
void post_login_result(bool ok, const char* reason) {
  if (ok) {
    queue_page_event("{\"event\":\"betaLoginResult\",\"ok\":true}");
  } else {
    queue_page_event(std::string("{\"event\":\"betaLoginResult\",\"ok\":false,\"reason\":\"") + reason + "\"}");
  }
}

}  // namespace

const std::string& beta_server_address() {
  std::lock_guard lock(address_mutex);
  return address_storage();
}

void set_beta_server_address(std::string address) {
  std::lock_guard lock(address_mutex);
  address_storage() = std::move(address);
}

// Only the host survives: a scheme or port in the setting is not passed on.
std::string beta_server_option() {
  const ServerAddress a = parse_server_address(beta_server_address(), kBetaLoginPort);
  return "--server=" + a.host;
}

std::string base64_encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  // Zero, one or two bytes are left for the padded tail.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (i + 1 == bytes.size()) {
    // One byte gives two characters and two pads: 0x4D becomes 0x4D0000, whose top six-bit groups
    // are 19 and 16, so "TQ==".
    const uint32_t v = bytes[i] << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Gathers six bits per character and emits a byte once eight are waiting; padding and foreign
// characters are skipped, so malformed text never fails. "TWE=" yields 0x4D and 0x61, and the two
// bits left over are dropped.
std::vector<uint8_t> base64_decode(std::string_view text) {
  std::vector<uint8_t> out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=' || static_cast<unsigned char>(c) <= 42) continue;
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    if (value < 0) continue;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>((bits >> count) & 0xff));
    }
  }
  return out;
}

std::string beta_creds_path() { return launcher_dir() + "/" + resolve_layout_path("cache/beta_creds.json"); }

std::string beta_login_body(std::string_view user, std::string_view password) {
  return "{\"username\":\"" + login_escape(user) + "\",\"password\":\"" + login_escape(password) + "\"}";
}

void beta_login(const std::string& user, const std::string& password, bool remember) {
  const ServerAddress address = parse_server_address(beta_server_address(), kBetaLoginPort);
  std::string reply;
  unsigned status = 0;
  const bool two_xx = post_json_to(address, "/api/launcher_login", beta_login_body(user, password), reply, status);
  // The reply must contain this exact text, without a space after the colon; a 2xx status alone is
  // not a login.
  if (two_xx && reply.find("\"ok\":true") != std::string::npos) {
    post_login_result(true, nullptr);
    if (remember) save_beta_creds(user, password);
    return;
  }
  if (status == 0) {
    post_login_result(false, texts::kBetaOffline);
  } else if (status == 500) {
    post_login_result(false, texts::kBetaServerError);
  } else {
    // Everything else lands here, such as a 401 or a 200 whose reply lacks the ok marker.
    post_login_result(false, texts::kBetaInvalid);
  }
}

bool save_beta_creds(const std::string& user, const std::string& password) {
  // Never written unsealed: with no usable key nothing is remembered.
  const std::vector<uint8_t> u = platform::protect(bytes_of(user));
  const std::vector<uint8_t> p = platform::protect(bytes_of(password));
  // Checked before the file is opened for truncation, so a failed seal leaves an earlier file
  // intact.
  if (u.empty() || p.empty()) return false;
  std::error_code ec;
  // An ofstream does not create missing folders, so this has to come first.
  std::filesystem::create_directories(launcher_dir() + "/" + layout_write_path("cache"), ec);
  const std::string path = beta_creds_path();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Set while the file is still empty, ahead of the credentials. The Base64 written next needs no
  // JSON escaping.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  out << "{\"u\":\"" << base64_encode(u) << "\",\"p\":\"" << base64_encode(p) << "\"}";
  return static_cast<bool>(out);
}

void send_saved_beta_creds() {
  std::ifstream in(beta_creds_path(), std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed early because the steps below may delete or rewrite this same file, which an open
  // handle can block on Windows.
  in.close();
  const std::string u = json_get_string(text, "u");
  const std::string p = json_get_string(text, "p");
  // A missing or empty value sends no event and leaves the file in place.
  if (u.empty() || p.empty()) return;
  std::string user;
  std::string password;
  const ValueForm uf = open_value(u, user);
  const ValueForm pf = open_value(p, password);
  if (uf == ValueForm::kUnusable || pf == ValueForm::kUnusable) {
    // Sealed for another user or machine, or altered: its text would be
    // garbage, so the file is dropped and the player logs in again.
    remove_path(beta_creds_path());
    return;
  }
  // One plain value is enough to rewrite both. If sealing fails the file stays as it was, and the
  // page still gets the pair.
  if (uf == ValueForm::kPlain || pf == ValueForm::kPlain) save_beta_creds(user, password);
  queue_page_event("{\"event\":\"betaSavedCreds\",\"username\":\"" + json_escape(user) + "\",\"password\":\"" +
                   json_escape(password) + "\"}");
}

void clear_beta_creds() { remove_path(beta_creds_path()); }

}  // namespace qm::launcher
