#!/usr/bin/env bash
# Installs every Debian 12 package the tutor needs to build, test, fuzz,
# benchmark and package. Quick and quiet when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ git
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth x11-utils openbox strace fonts-dejavu-core
  python3
  dpkg-dev fakeroot file lintian appstream desktop-file-utils man-db bsdextrautils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
