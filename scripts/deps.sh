#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need. Quick when all are there.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config ccache lld
  libcurl4-openssl-dev nlohmann-json3-dev libssl-dev libmbedtls-dev
  libminizip-dev zlib1g-dev libzxing-dev libsqlite3-dev libicu-dev
  libpng-dev libjpeg62-turbo-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  opencc
  time  # GNU time: scripts/reply-check.sh measures the client with it
)
# The fuzz targets need clang and its libFuzzer; the normal build does not.
if [ "${LANYU_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
