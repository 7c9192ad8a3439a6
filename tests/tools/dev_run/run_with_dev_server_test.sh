#!/usr/bin/env bash
# The run script end to end with a stand-in Launcher: the world is generated,
# both servers come up and the content is published while the "Launcher"
# runs; afterwards, whether it left by itself or the script was stopped with
# SIGTERM, no server of the run is left and the ports are free. A second run
# on taken ports fails with a message naming the port.
# usage: run_with_dev_server_test.sh SOURCE_DIR UPDATE_SERVER WORLD_GEN WORLD_SERVER
set -uo pipefail
source_dir=$1
script=$source_dir/launcher/tools/run-with-dev-server.sh
stand_in=$source_dir/tests/tools/dev_run/stand_in_launcher.sh

tmp=$(mktemp -d)
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# A build folder of its own, so the run's world and game folder are the test's.
mirror_build() {
  mkdir -p "$1/launcher" "$1/tools/dev_world"
  ln -s "$2" "$1/launcher/launcher_dev_server"
  ln -s "$3" "$1/tools/dev_world/dev_world_gen"
  ln -s "$4" "$1/tools/dev_world/dev_world_server"
}
programs=("$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")")
mirror_build "$tmp/build" "${programs[@]}"
mirror_build "$tmp/second" "${programs[@]}"

listening() { (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Ports below the kernel's ephemeral range: the parallel tests' own sockets
# (port 0, outgoing connections) draw from that range and could take a port
# between the probe and the run's bind.
ephemeral_low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)
[ "$ephemeral_low" -gt 22000 ] 2>/dev/null || ephemeral_low=32768
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % (ephemeral_low - 20000)))
    listening "$port" || { echo "$port"; return; }
  done
}
login_port=$(free_port)
game_port=$(free_port)
while [ "$game_port" = "$login_port" ]; do game_port=$(free_port); done

# Every process a run starts inherits the stand-in's settings, which name the
# test's folder; the test itself does not carry them.
run_processes() {
  local f pid
  for f in /proc/[0-9]*/environ; do
    pid=${f#/proc/}
    pid=${pid%/environ}
    { tr '\0' '\n' <"$f"; } 2>/dev/null | grep -qxF -- "STAND_IN_WORLD=$tmp/build/dev_world" && echo "$pid"
  done
}
# A zombie still answers kill -0, so the state letter decides.
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
gone() { ! alive "$1"; }
nothing_left() {
  local pid
  for pid in $(run_processes); do
    if alive "$pid"; then
      echo "left running: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
      return 1
    fi
  done
  return 0
}
ports_free() {
  local port
  for port in "$@"; do
    if listening "$port"; then
      echo "port $port still listening"
      return 1
    fi
  done
}
wait_until() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# UDP has no listener to probe: a port from another range than the TCP ones,
# below the ephemeral range as well.
udp_port=$((12000 + RANDOM % 8000))
export QM_RUN_LAUNCHER=$stand_in QM_RUN_LOGIN_PORT=$login_port QM_RUN_GAME_PORT=$game_port QM_RUN_UDP_PORT=$udp_port
export QM_TEST_SOURCE=$source_dir

# 1. The stand-in checks and leaves: the script ends by itself. A client is
# installed (the script copies the built one only for the real Launcher).
mkdir -p "$tmp/game"
printf 'stand-in client build\n' >"$tmp/game/Dunmarch"
STAND_IN_WORLD=$tmp/build/dev_world STAND_IN_RESULT=$tmp/result \
  timeout 100 bash "$script" "$tmp/build" "$tmp/game" >"$tmp/out" 2>&1
status=$?
cat "$tmp/out"
check "the script ends well after the Launcher left" test "$status" = 0
check "the stand-in found both servers and the published content" grep -qx ok "$tmp/result"
[ -f "$tmp/result" ] && cat "$tmp/result"
check "the world was generated" test -s "$tmp/build/dev_world/mapdata/huntzone1.amd"
check "the accounts stay out of the game folder" test ! -e "$tmp/game/accounts.txt"
check "the demo accounts and their password rule are shown" grep -q "demo accounts: alba bram cora; the password is the account name followed by -dev" "$tmp/out"
check "the record is named" grep -qF "$tmp/build/dev_world/record.txt" "$tmp/out"
check "the record was written" test -s "$tmp/build/dev_world/record.txt"
check "the run's client settings stay in the game folder" test -s "$tmp/game/local/Quellmark Oathmere/settings.json"
update_port=$(cat "$tmp/result.update_port" 2>/dev/null || echo 0)
check "no server of the run is left" nothing_left
check "the ports are free" ports_free "$login_port" "$game_port" "$update_port"

# 2. The stand-in holds; a second run on the same ports is refused; SIGTERM
# ends the first with everything it started.
rm -f "$tmp/result"
# A world that lost one of its 3D scenes is made again.
rm -f "$tmp/build/dev_world/mapdata/default.m3d"
# Signalled directly: a timeout in between would signal the whole group.
STAND_IN_HOLD=1 STAND_IN_WORLD=$tmp/build/dev_world STAND_IN_RESULT=$tmp/result \
  bash "$script" "$tmp/build" "$tmp/game" >"$tmp/out2" 2>&1 &
held=$!
check "the held run comes up" wait_until 60 grep -sqx ok "$tmp/result"
check "a missing 3D scene had the world made again" test -s "$tmp/build/dev_world/mapdata/default.m3d"
check "the leftover check sees the held run" test -n "$(run_processes)"
STAND_IN_WORLD=$tmp/second/dev_world STAND_IN_RESULT=$tmp/second-result \
  timeout 60 bash "$script" "$tmp/second" "$tmp/second-game" >"$tmp/out3" 2>&1
status=$?
cat "$tmp/out3"
check "a run on taken ports fails" test "$status" != 0
check "and says which port is taken" grep -q "port $login_port on 127.0.0.1 is taken" "$tmp/out3"
check "and starts no Launcher" test ! -e "$tmp/second-result"
kill -TERM "$held"
check "SIGTERM ends the held run" wait_until 30 gone "$held"
wait "$held"
status=$?
cat "$tmp/out2"
check "the held run reports the signal" test "$status" = 143
update_port=$(cat "$tmp/result.update_port" 2>/dev/null || echo 0)
check "no server or stand-in of the held run is left" wait_until 10 nothing_left
check "its ports are free" ports_free "$login_port" "$game_port" "$update_port"

# 3. Killed outright, the script cannot stop anything: the servers notice
# their closed input and end by themselves.
rm -f "$tmp/result"
STAND_IN_HOLD=1 STAND_IN_WORLD=$tmp/build/dev_world STAND_IN_RESULT=$tmp/result \
  bash "$script" "$tmp/build" "$tmp/game" >"$tmp/out4" 2>&1 &
held=$!
check "the run to be killed comes up" wait_until 60 grep -sqx ok "$tmp/result"
update_port=$(cat "$tmp/result.update_port" 2>/dev/null || echo 0)
kill -KILL "$held"
wait "$held" 2>/dev/null
check "the servers of a killed run end by themselves" wait_until 10 ports_free "$login_port" "$game_port" "$update_port"

# Whatever a failed check left behind goes now (in the last case, the stand-in).
for pid in $(run_processes); do kill -KILL "$pid" 2>/dev/null; done
rm -rf "$tmp"
[ "$failures" = 0 ]
