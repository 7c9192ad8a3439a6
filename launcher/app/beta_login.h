// Logging in to the beta server and remembering the credentials, sealed for
// the current user, in "cache/beta_creds.json".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::launcher {

// The beta server: a setting whose default is built in. It may name its
// scheme ("https://..."); the login then goes over TLS.
inline constexpr char kDefaultBetaServer[] = "beta.oathmere.net";
inline constexpr int kBetaLoginPort = 8080;
const std::string& beta_server_address();
void set_beta_server_address(std::string address);
// "--server=" and the beta server's host name, as the client reads it.
std::string beta_server_option();

std::string base64_encode(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> base64_decode(std::string_view text);

std::string beta_creds_path();

// Runs on a worker: POSTs the login, posts betaLoginResult, remembers on success.
void beta_login(const std::string& user, const std::string& password, bool remember);
std::string beta_login_body(std::string_view user, std::string_view password);
// False when the values could not be sealed; nothing is written then.
bool save_beta_creds(const std::string& user, const std::string& password);
void send_saved_beta_creds();
void clear_beta_creds();

}  // namespace qm::launcher
