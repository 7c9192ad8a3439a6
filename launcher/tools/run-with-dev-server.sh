#!/usr/bin/env bash
# Starts the Launcher from a game folder the way a player would, with the
# development world behind it: a loopback update server publishes the
# generated map, sprites and sounds, so the Launcher installs them like any
# content, and a loopback login and game server lets one player in. The update
# server also lists the installed client and points the client's own update
# check at itself, through settings the run keeps in the game folder ("local").
# Ending this script (the game closing, Ctrl+C, SIGTERM) stops both servers.
# usage: run-with-dev-server.sh BUILD_DIR GAME_DIR [GAME_ARGS...]
# Tests replace the Launcher with QM_RUN_LAUNCHER (started in the game
# folder) and move the servers with QM_RUN_LOGIN_PORT, QM_RUN_GAME_PORT and
# QM_RUN_UDP_PORT (the side channel, which the client looks for on 9908).
# QM_RUN_CROWD=N has N extra characters stand and walk around the start.
# QM_RUN_MODEL_LIST=1 points chat translation's model list at the world's
# small one, so a Spanish line shows the one-time model download.
# QM_RUN_GAME_MASTER=NAME makes that demo account's character the game master
# (cora's by default; none for nobody). QM_RUN_EDITOR=1 turns on the client's
# map editor links (the live file and the tile command file) in its settings.
# QM_RUN_SET="section.key=value ..." writes those keys into the run's client
# settings (numbers, true and false typed as such).
# The world server's kill-replay service takes a free port (QM_RUN_KILL_REPLAY_PORT
# fixes one); the run's client settings point login.killReplayUrl at it.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
game=$2
shift 2
mkdir -p "$game"
game=$(cd "$game" && pwd)

login_port=${QM_RUN_LOGIN_PORT:-2500}
game_port=${QM_RUN_GAME_PORT:-9907}
udp_port=${QM_RUN_UDP_PORT:-9908}
kill_replay_port=${QM_RUN_KILL_REPLAY_PORT:-0}
crowd_args=()
if [ -n "${QM_RUN_CROWD:-}" ]; then crowd_args=(--crowd "$QM_RUN_CROWD"); fi
game_master_args=()
if [ -n "${QM_RUN_GAME_MASTER:-}" ]; then game_master_args=(--game-master "$QM_RUN_GAME_MASTER"); fi
launcher=${QM_RUN_LAUNCHER:-$game/Launcher}
# A server that is not listening by then has failed.
start_seconds=30
stop_seconds=5

update_server=$build/launcher/launcher_dev_server
world_gen=$build/tools/dev_world/dev_world_gen
world_server=$build/tools/dev_world/dev_world_server
world=$build/dev_world
record=$world/record.txt
# The generator's default password rule.
password_suffix=-dev

say() { echo "run: $*"; }
fail() {
  echo "run: $*" >&2
  exit 1
}

for tool in "$update_server" "$world_gen" "$world_server"; do
  [ -x "$tool" ] || fail "$tool is missing; the development servers are built with the tests (QM_BUILD_TESTS and QM_BUILD_TOOLS on)"
done
if [ -z "${QM_RUN_LAUNCHER:-}" ]; then
  for program in "$build/launcher/Launcher" "$build/client/Dunmarch"; do
    [ -x "$program" ] || fail "$program is missing; build it first"
  done
fi

port_taken() { (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for port in "$login_port" "$game_port"; do
  if port_taken "$port"; then
    fail "port $port on 127.0.0.1 is taken by another program (ss -ltnp 'sport = :$port' names it); end it and try again"
  fi
done

# A zombie still answers kill -0, so the state letter decides.
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# The Launcher may restart itself and the client outlives it; both are found
# by the program file they run from this game folder.
game_program_pids() {
  local exe target
  for exe in /proc/[0-9]*/exe; do
    target=$(readlink "$exe" 2>/dev/null) || continue
    case "$target" in
      "$game/Launcher" | "$game/Dunmarch") exe=${exe#/proc/} && echo "${exe%/exe}" ;;
    esac
  done
}

run_dir=$(mktemp -d)
world_pid=
update_pid=
launcher_pid=
stopped=0

stop_process() {
  local pid=$1 name=$2 deadline
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null
  deadline=$((SECONDS + stop_seconds))
  while alive "$pid" && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if alive "$pid"; then
    echo "run: $name did not end within ${stop_seconds} s; killing it" >&2
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
}

cleanup() {
  set +e
  trap '' INT TERM
  [ "$stopped" = 0 ] || return 0
  stopped=1
  # Closing the lifelines alone ends both servers; the signal makes sure.
  exec 3>&- 4>&-
  if [ "${1:-}" = interrupted ]; then
    stop_process "$launcher_pid" Launcher
    for pid in $(game_program_pids); do kill -TERM "$pid" 2>/dev/null; done
  fi
  if [ -n "$world_pid$update_pid" ]; then
    stop_process "$update_pid" "the update server"
    stop_process "$world_pid" dev_world_server
    say "servers stopped"
  fi
  rm -rf "$run_dir"
}
trap cleanup EXIT
trap 'cleanup interrupted; exit 130' INT
trap 'cleanup interrupted; exit 143' TERM

# Waits for a server's first line that matches, or fails with its output.
wait_for_line() {
  local file=$1 pid=$2 pattern=$3 name=$4 deadline=$((SECONDS + start_seconds))
  until grep -q -- "$pattern" "$file" 2>/dev/null; do
    if ! alive "$pid"; then
      cat "$file" >&2
      fail "$name ended before it was ready"
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "$name was not ready within ${start_seconds} s"
    sleep 0.1
  done
  grep -m1 -- "$pattern" "$file"
}

if [ -z "${QM_RUN_LAUNCHER:-}" ]; then
  cp -f "$build/launcher/Launcher" "$game/Launcher"
  cp -f "$build/client/Dunmarch" "$game/Dunmarch"
fi
# The page, where the install layout in force keeps it.
pages="$game/web"
if [ -d "$game/graphics" ] && [ -d "$game/media" ] && [ -d "$game/system" ]; then pages="$game/graphics/web"; fi
mkdir -p "$pages"
cp -f "$here/launcher/web/"* "$pages/"
# The translator that the chat translation starts beside the client, where
# the install layout in force keeps it.
if [ -x "$build/translator/Glossmill" ]; then
  translator_dir="$game/translator"
  if [ -d "$game/graphics" ] && [ -d "$game/media" ] && [ -d "$game/system" ]; then translator_dir="$game/system/translator"; fi
  mkdir -p "$translator_dir"
  cp -f "$build/translator/Glossmill" "$translator_dir/Glossmill"
fi
rm -f "$game/launcher_keys.ini" "$game/system/launcher_keys.ini"
# The run's client keeps its settings in the game folder: the update server
# points the client's own update check at itself there, and a player's own
# settings file never gets a loopback port that is gone after the run.
export LOCALAPPDATA="$game/local"
client_settings="$LOCALAPPDATA/Quellmark Oathmere/settings.json"

# A world missing a part, or generated by an older generator, is made again.
if [ "$world_gen" -nt "$world/accounts.txt" ] || [ ! -s "$world/mapdata/huntzone1.amd" ] || [ ! -s "$world/accounts.txt" ] ||
  [ ! -s "$world/mapdata/huntzone3d.m3d" ] || [ ! -s "$world/mapdata/chasm3d.m3d" ] || [ ! -s "$world/mapdata/default.m3d" ] ||
  [ ! -s "$world/sprites/interface/button_bar/orb_hp.png" ] || [ ! -s "$world/sounds/sounds.vrn" ] ||
  [ ! -s "$world/music/maintm.wav" ] || [ ! -s "$world/contents/ItemSpriteMetadata.json" ]; then
  say "generating the development world into $world"
  "$world_gen" "$world"
fi

# Each server lives as long as its pipe stays open here; no other child may
# hold a copy of that pipe, or closing it would not end the server.
mkfifo "$run_dir/world.in" "$run_dir/update.in"
"$world_server" --world "$world" --record "$record" --login-port "$login_port" --game-port "$game_port" \
  --udp-port "$udp_port" --kill-replay-port "$kill_replay_port" "${crowd_args[@]}" "${game_master_args[@]}" --stdin-lifeline <"$run_dir/world.in" >"$run_dir/world.out" &
world_pid=$!
exec 3>"$run_dir/world.in"
wait_for_line "$run_dir/world.out" "$world_pid" "listening on" dev_world_server
kill_replay_url=$(wait_for_line "$run_dir/world.out" "$world_pid" "kill replays on" dev_world_server)
kill_replay_url=${kill_replay_url##* }

model_args=()
if [ -d "$world/.translation_models" ]; then model_args=(--models "$world/.translation_models"); fi
if [ -n "${QM_RUN_MODEL_LIST:-}" ] && [ "${QM_RUN_MODEL_LIST}" != 0 ]; then
  model_args+=(--use-model-list)
  # The listed model is a fixture the translator cannot load: it goes into a
  # model folder of this run (the client and the translator both read
  # APPDATA first), never into the user's own, where it would stand in the
  # way of the working system pair on later runs.
  export APPDATA="$world/.translation_models_installed"
  mkdir -p "$APPDATA"
fi
editor_args=()
if [ -n "${QM_RUN_EDITOR:-}" ] && [ "${QM_RUN_EDITOR}" != 0 ]; then
  editor_args=(--editor-links)
  say "the map editor's files are on: mapdata/<map>.live and mapdata/casillas_cmd.txt in $game"
fi
set_args=(--set "login.killReplayUrl=$kill_replay_url")
read -r -a set_words <<<"${QM_RUN_SET:-}"
for assignment in "${set_words[@]}"; do set_args+=(--set "$assignment"); done
"$update_server" --content "$world" --client-settings "$client_settings" "${editor_args[@]}" "${set_args[@]}" "${model_args[@]}" "$game" "$here/launcher/web" Dunmarch "$*" \
  <"$run_dir/update.in" >"$run_dir/update.out" 3>&- &
update_pid=$!
exec 4>"$run_dir/update.in"
wait_for_line "$run_dir/update.out" "$update_pid" "^serving" "the update server"

accounts=$(cut -f1 "$world/accounts.txt" | paste -sd' ')
first=${accounts%% *}
say "demo accounts: $accounts; the password is the account name followed by $password_suffix (e.g. $first$password_suffix)"
say "the server writes every stage a player reaches to $record"
say "kill replays go to $kill_replay_url; each clip it keeps adds a \"kill-replay upload\" line to $record"

(cd "$game" && exec "$launcher") 3>&- 4>&- &
launcher_pid=$!
wait "$launcher_pid" || true
launcher_pid=
# The Launcher closes once it has started the client; the servers stay up
# until every game program of this folder has ended.
if [ -n "$(game_program_pids)" ]; then
  say "the game is running; the servers stay up until it ends (Ctrl+C stops everything)"
  while [ -n "$(game_program_pids)" ]; do sleep 0.5; done
fi
