#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then builds Tessel' into build/.
# Safe to run again: installed packages are skipped and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

# fonts-noto-color-emoji: the status and deadline markers of the post-its
# (hourglass, chains, no entry) are in no font a minimal system has.
# syncthing: the sharing tests sync a planning between two real daemons.
# shared-mime-info, xdg-utils and libglib2.0-bin: the install's MIME type as
# the desktop resolves it; dbus-daemon and dbus-bin: the private session bus
# of the end-to-end tests; python3-dbus and python3-gi: the stand-in for the
# desktop's settings portal on that bus; python3-gi and GTK's typelib: the
# file dragged onto the window by a test.
# lintian, devscripts (hardening-check) and man-db: the package's checks.
# poppler-utils: the end-to-end tests read the printed PDFs (pdftotext, pdfinfo).
paquets=(
  build-essential cmake pkg-config git
  libglib2.0-dev libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev fonts-noto-color-emoji
  libgtest-dev googletest
  xvfb xauth webkit2gtk-driver python3-xlib chromium chromium-driver
  librsvg2-bin desktop-file-utils appstream dpkg-dev file poppler-utils
  shared-mime-info xdg-utils libglib2.0-bin dbus-daemon dbus-bin python3-dbus python3-gi gir1.2-gtk-3.0
  lintian devscripts man-db
  libreoffice-calc-nogui locales
  syncthing
)
command -v node >/dev/null 2>&1 || paquets+=(nodejs)
command -v npm >/dev/null 2>&1 || paquets+=(npm)

sudo_si_besoin=()
[ "$(id -u)" -eq 0 ] || sudo_si_besoin=(sudo)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if ((${#manquants[@]})); then
  "${sudo_si_besoin[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

# The end-to-end tests run the application with the system's locale in French
# as well as C.UTF-8 (dates must not follow it): a fresh machine generates only
# the latter.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  "${sudo_si_besoin[@]}" localedef -i fr_FR -c -f UTF-8 -A /usr/share/locale/locale.alias fr_FR.UTF-8
fi

if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
