#!/usr/bin/env bash
# Stands in for the Launcher when the run script is tested: started in the game
# folder while both development servers should be up, it checks what a player
# would rely on and writes "ok" or the first fault to $STAND_IN_RESULT.
# With STAND_IN_HOLD set it then waits to be stopped instead of leaving.
set -uo pipefail
result=${STAND_IN_RESULT:?}
world=${STAND_IN_WORLD:?}

fault() {
  echo "$*" >"$result"
  exit 1
}

listening() { (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# GET over a plain socket: the whole answer, head and body, into a file.
http_get() {
  local port=$1 path=$2 out=$3
  exec 5<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$path" >&5
  timeout 20 cat <&5 >"$out"
  local status=$?
  exec 5<&-
  return "$status"
}

for port in "${QM_RUN_LOGIN_PORT:?}" "${QM_RUN_GAME_PORT:?}"; do
  listening "$port" || fault "nothing listens on port $port"
done

ini=launcher.ini
[ -f "$ini" ] || ini=system/launcher.ini
update_port=$(sed -n 's/^port=\([0-9]*\).*/\1/p' "$ini")
[ -n "$update_port" ] || fault "no update port in $ini"
echo "$update_port" >"$result.update_port"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
http_get "$update_port" /update.manifest.json "$scratch/manifest" || fault "manifest not served"
manifest=$(tr -d '\r' <"$scratch/manifest")

# Every generated file in the world's folders is listed with its digest; the
# files the world server keeps for itself are not.
listed=0
while IFS= read -r file; do
  path=${file#"$world"/}
  digest=$(sha256sum "$file" | cut -d' ' -f1)
  grep -qF "{\"path\":\"$path\",\"sha256\":\"$digest\",\"size\":$(stat -c %s "$file")}" <<<"$manifest" ||
    fault "manifest lacks $path with its digest"
  listed=$((listed + 1))
done < <(find "$world/mapdata" "$world/sprites" "$world/sounds" "$world/music" "$world/contents" "$world/custom_logo" "$world/CONTENTS" "$world/fonts" -type f 2>/dev/null; find "$world" -maxdepth 1 -name spells.json -type f)
[ "$listed" -gt 1 ] || fault "the world has no map and sprites to publish"
for published in sounds/sounds.vrn music/audioscreenmediate.wav contents/ItemSpriteMetadata.json spells.json \
  sprites/mounts/mounts.json sprites/interface/quest_medal_rings.png sprites/interface/quest_medal_faces.png \
  mapdata/huntzone3d.amd mapdata/huntzone3d.m3d mapdata/chasm3d.amd mapdata/chasm3d.m3d mapdata/default.m3d; do
  grep -qF "\"path\":\"$published\"" <<<"$manifest" || fault "manifest lacks $published"
done
# The installed client is listed with its digest, so its own update check
# finds the build it runs.
clients=0
if [ -f Dunmarch ]; then
  grep -qF "{\"path\":\"Dunmarch\",\"sha256\":\"$(sha256sum Dunmarch | cut -d' ' -f1)\"" <<<"$manifest" ||
    fault "manifest lacks the installed client with its digest"
  clients=1
fi
[ "$(grep -o '"path":"' <<<"$manifest" | wc -l)" -eq $((listed + clients + $(find "$QM_TEST_SOURCE/launcher/web" -type f | wc -l))) ] ||
  fault "manifest lists files beyond the page, the client and the world's content"

# The client's settings of this run point its update check at this server.
client_settings="${LOCALAPPDATA:?}/Quellmark Oathmere/settings.json"
grep -q "\"updatePort\": $update_port\b" "$client_settings" 2>/dev/null ||
  fault "the client's settings do not point its update check at port $update_port"
grep -q '"updateHost": "127.0.0.1"' "$client_settings" || fault "the client's update host is not 127.0.0.1"
for kept in accounts.txt record.txt; do
  if grep -qF "\"path\":\"$kept\"" <<<"$manifest"; then fault "manifest publishes $kept"; fi
done

# The map itself comes back byte for byte.
map=$world/mapdata/huntzone1.amd
http_get "$update_port" /launcher_files/mapdata/huntzone1.amd "$scratch/map" || fault "map not served"
head -n1 "$scratch/map" | grep -q " 200 " || fault "map request answered $(head -n1 "$scratch/map")"
tail -c "$(stat -c %s "$map")" "$scratch/map" | cmp -s - "$map" || fault "served map differs from the world's"

echo ok >"$result"
if [ -n "${STAND_IN_HOLD:-}" ]; then
  rm -rf "$scratch"
  exec sleep 300
fi
