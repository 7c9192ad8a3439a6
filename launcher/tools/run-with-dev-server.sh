#!/usr/bin/env bash
# Starts the Launcher from a game folder the way a player would, with a
# loopback update server standing in for the real one.
# usage: run-with-dev-server.sh BUILD_DIR GAME_DIR [GAME_ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
game=$2
shift 2
mkdir -p "$game"
game=$(cd "$game" && pwd)

cp -f "$build/launcher/Launcher" "$game/Launcher"
cp -f "$build/client/Dunmarch" "$game/Dunmarch"
# The page, where the install layout in force keeps it.
pages="$game/web"
if [ -d "$game/graphics" ] && [ -d "$game/media" ] && [ -d "$game/system" ]; then pages="$game/graphics/web"; fi
mkdir -p "$pages"
cp -f "$here/launcher/web/"* "$pages/"
rm -f "$game/launcher_keys.ini" "$game/system/launcher_keys.ini"

# The server lives as long as this pipe stays open.
exec 3> >("$build/launcher/launcher_dev_server" "$game" "$here/launcher/web" Dunmarch "$*")
for _ in $(seq 1 100); do
  [ -s "$game/launcher_keys.ini" ] || [ -s "$game/system/launcher_keys.ini" ] && break
  sleep 0.1
done
"$game/Launcher" || true
exec 3>&-
