#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing (clang 19 and
# its runtime libraries build the fuzz harnesses: libFuzzer and the sanitizers).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libpng-dev libtbb-dev
  nlohmann-json3-dev libspdlog-dev libcli11-dev
  libgtest-dev libbenchmark-dev fonts-dejavu-core fonts-font-awesome python3
  clang-19 libclang-rt-19-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
