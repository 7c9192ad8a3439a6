// The client's own slash commands: the city guide for everyone, the rest
// diagnostics and previews for game masters.
#include "client/windows/chat/chat_commands.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/player_flags.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/sprite_fx/spell_hd_playback.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_command_texts.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/social/patch_notes.h"
#include "client/windows/tutorial/city_guides.h"

namespace {

namespace text = chat_command_text;

constexpr std::uint8_t kMessageCode = 10;
// Both sentinels are negative and leading_number never returns less than 0, so a typed number
// can't be taken for either of them.
constexpr int kHdReload = -2;
constexpr int kHdAll = -1;

void say(CGame& game, const char* message) { game.add_event_message(message, kMessageCode, true); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The first word of the arguments, up to a blank or the end.
std::string first_word(const char* arguments) {
  // Stops at the first blank, so "map north" gives "map", while an empty text or one that starts
  // with a blank gives an empty word.
  const char* end = arguments;
  while (*end != '\0' && !is_blank(*end)) ++end;
  return std::string(arguments, end);
}

// The leading digits as a number; a run too long for an int saturates, so
// no typed text overflows.
int leading_number(const char* arguments) {
  // The range check runs after each digit, so value is at most INT_MAX before the next step and
  // ten times that plus 9 still fits a long long. "12abc" gives 12, and a text with no leading
  // digit gives 0.
  long long value = 0;
  for (const char* c = arguments; is_digit(*c); ++c) {
    value = value * 10 + (*c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Null outside the game: the caller returns without a word.
enum class GmGate { no_player, refused, allowed };

// Does the talking for its callers: a refused player has already been told why, and without a
// player nothing is said. Callers therefore compare with allowed and return true for both other
// results.
GmGate gm_gate(CGame& game) {
  if (game.player == nullptr) return GmGate::no_player;
  if (!player_is_game_master(game.player)) {
    say(game, text::kGmOnly);
    return GmGate::refused;
  }
  return GmGate::allowed;
}

// Open to everyone for the word "map". With anything else it returns false, the one command here
// that does, and players who are not game masters are shown the usage text first.
class navi_command final : public ChatCommand {
 public:
  std::string name() const override { return "navi"; }
  bool execute(CGame& game, const char* arguments) override {
    if (first_word(arguments) == "map") {
      // The text appears only when the guide did not start; a started guide gets no chat line from
      // here.
      if (!qm::client::navi::start_city_guide(game)) say(game, text::kNaviNoGuide);
      return true;
    }
    if (!player_is_game_master(game.player)) say(game, text::kNaviUsage);
    return false;
  }
};

class tree_command final : public ChatCommand {
 public:
  std::string name() const override { return "tree"; }
  bool execute(CGame& game, const char*) override {
    game.request_talent_tree();
    return true;
  }
};

// Has no game master gate and prints nothing. Without a dialog manager the command does nothing
// but still returns true.
class perf_command final : public ChatCommand {
 public:
  std::string name() const override { return "perf"; }
  bool execute(CGame&, const char*) override {
    if (DialogManager* manager = get_dialog_manager()) manager->toggle_window_profiler();
    return true;
  }
};

// Sets or flips a switch that is stored as "darkness disabled", so the words run opposite to the
// darkness: "on" disables it and "off" brings it back.
class luz_command final : public ChatCommand {
 public:
  std::string name() const override { return "luz"; }
  bool execute(CGame& game, const char* arguments) override {
    if (gm_gate(game) != GmGate::allowed) return true;
    const std::string word = first_word(arguments);
    // The default is the opposite of the current state, so a bare command toggles. The two exact
    // words below override it, and any other word, "ON" included, toggles too.
    bool disabled = !cave_darkness_disabled();
    if (word == "on") disabled = true;
    if (word == "off") disabled = false;
    set_cave_darkness_disabled(disabled);
    say(game, disabled ? text::kDarknessOff : text::kDarknessOn);
    return true;
  }
};

class cine_command final : public ChatCommand {
 public:
  std::string name() const override { return "cine"; }
  bool execute(CGame& game, const char* arguments) override {
    if (gm_gate(game) != GmGate::allowed) return true;
    // Passes on the whole argument text, not just its first word, with a null pointer turned into
    // an empty key.
    if (!start_boss_cinematic_by_key(game, arguments != nullptr ? arguments : "")) say(game, text::kUnknownBoss);
    return true;
  }
};

class mountdump_command final : public ChatCommand {
 public:
  std::string name() const override { return "mountdump"; }
  bool execute(CGame& game, const char*) override {
    // Tests the player directly instead of going through gm_gate, so other players get no refusal
    // text and nothing happens for them.
    if (player_is_game_master(game.player)) start_mount_dump(game.now_ms);
    return true;
  }
};

// One number carries three requests to show_around_player: kHdReload, kHdAll, or a typed number
// from 0 up.
class fxhd_command final : public ChatCommand {
 public:
  std::string name() const override { return "fxhd"; }
  bool execute(CGame& game, const char* arguments) override {
    if (gm_gate(game) != GmGate::allowed) return true;
    int n = kHdAll;
    // Only the first four characters are compared, so "loading" reloads as well. A text that
    // starts with neither "load" nor a digit leaves n at kHdAll.
    if (std::strncmp(arguments, "load", 4) == 0) {
      n = kHdReload;
    } else if (is_digit(arguments[0])) {
      n = leading_number(arguments);
    }
    const int count = spell_hd::show_around_player(game, n);
    char line[64];
    // The count goes into whichever template fits the request, so both must take one int. A line
    // longer than the buffer is cut at 63 characters.
    std::snprintf(line, sizeof line, n == kHdReload ? text::kHdLoading : text::kHdShown, count);
    say(game, line);
    return true;
  }
};

// Places or removes a portal preview for game masters; bad input ends in the usage text before the
// game is touched.
class portalfx_command final : public ChatCommand {
 public:
  std::string name() const override { return "portalfx"; }
  bool execute(CGame& game, const char* arguments) override {
    if (gm_gate(game) != GmGate::allowed) return true;
    // Without a leading digit the type stays -1 and must pass is_kind like a typed one.
    int type = -1;
    if (is_digit(arguments[0])) {
      type = leading_number(arguments);
      // 0 is let through without asking is_kind; other typed numbers must name a known kind.
      if (type != 0 && !qm::client::portal_fx::is_kind(type)) return usage(game);
    } else if (!qm::client::portal_fx::is_kind(type)) {
      return usage(game);
    }
    // The result of the call, not the typed number, decides which text is shown: nonzero means a
    // portal now stands.
    const bool placed = game.place_portal_preview(type) != 0;
    say(game, placed ? text::kPortalPlaced : text::kPortalRemoved);
    return true;
  }

 private:
  // Returns true so that execute can show the text and leave in one statement.
  static bool usage(CGame& game) {
    say(game, text::kPortalUsage);
    return true;
  }
};

class patchnotes_command final : public ChatCommand {
 public:
  std::string name() const override { return "patchnotes"; }
  bool execute(CGame& game, const char*) override {
    patch_notes_toggle(game);
    return true;
  }
};

}  // namespace

// The returned vector owns the commands. A new command needs a line here, and its place matters
// because the registry asks in this order.
std::vector<std::unique_ptr<ChatCommand>> make_builtin_chat_commands() {
  std::vector<std::unique_ptr<ChatCommand>> commands;
  commands.push_back(std::make_unique<navi_command>());
  commands.push_back(std::make_unique<tree_command>());
  commands.push_back(std::make_unique<perf_command>());
  commands.push_back(std::make_unique<luz_command>());
  commands.push_back(std::make_unique<cine_command>());
  commands.push_back(std::make_unique<mountdump_command>());
  commands.push_back(std::make_unique<fxhd_command>());
  commands.push_back(std::make_unique<portalfx_command>());
  commands.push_back(std::make_unique<patchnotes_command>());
  return commands;
}
