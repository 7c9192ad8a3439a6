#!/usr/bin/env bash
# Installs every Debian 12 package the three programs and their tests need.
# This is the one list; it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache lld clang libclang-rt-14-dev
  # client
  libsfml-dev libasio-dev libenet-dev libcpp-httplib-dev nlohmann-json3-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev libjpeg62-turbo-dev libpng-dev
  libfreetype-dev libfontconfig-dev libsndfile1-dev libopenal-dev libssl-dev
  libgl-dev libgl1-mesa-dri libx11-dev libxrandr-dev libxtst-dev
  # translator
  qtbase5-dev libqt5svg5-dev libarchive-dev libyaml-cpp-dev apertium apertium-eng-spa
  # launcher
  libgtk-3-dev libwebkit2gtk-4.1-dev
  # tests and benchmarks (zlib packs the development world's pictures and makes the gzip fixtures)
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth zlib1g-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
