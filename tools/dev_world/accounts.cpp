// Stub: replaced by the login side's helper.
#include "tools/dev_world/accounts.h"

namespace qm::dev_world {

AccountBook AccountBook::load(const std::filesystem::path&) { return {}; }
void AccountBook::add_line(std::string_view) {}
AccountCheck AccountBook::check(std::string_view, std::string_view) const { return AccountCheck::no_account; }
bool AccountBook::has(std::string_view) const { return false; }
const DemoCharacter* AccountBook::character_of(std::string_view) const { return nullptr; }

}  // namespace qm::dev_world
