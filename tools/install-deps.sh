#!/usr/bin/env bash
# Installs what building and running Nimivakka needs on Debian 12; with
# --test also what its tests need. Does nothing when everything is there.
#
#   tools/install-deps.sh          build and run (./run.sh)
#   tools/install-deps.sh --test   also the tests' CUPS server, its PDF printer
#                                  and the tools that read PDFs back (./test.sh)
set -euo pipefail
packages=(
  # building
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev libcups2-dev
  # running: fonts, Qt's own texts in Finnish
  fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
)
if [ "${1:-}" = "--test" ]; then
  packages+=(cups cups-client printer-driver-cups-pdf poppler-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
