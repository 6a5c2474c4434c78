#!/usr/bin/env bash
# Installs the Debian 12 packages Plometa needs to build, run and test, when
# they are missing.  Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config
    # the XML puzzle reader and the exact solver's conflict-learning stage
    libpugixml-dev libcadical-dev zlib1g-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # the printed page's SVG export
    qt6-svg-dev
    # the X protocol's headers: the main window hears when X destroys it
    libxcb1-dev
    # Qt's Russian texts for the standard file dialogs
    qt6-translations-l10n
    # the guess of the Cyrillic encoding of a file name that is not UTF-8
    libenca-dev
    # tests, benchmarks, fuzzing
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev strace xz-utils
    # the exported pages read back: PDF (pdftoppm, pdftotext) and SVG (rsvg-convert)
    poppler-utils librsvg2-bin
    # fonts the windows fall back to
    fonts-liberation
    # a real X server and a window manager for the desktop tests and screenshots
    xvfb xauth xdotool x11-utils imagemagick python3 openbox
    # localedef and the locale sources, for a test in a locale of another encoding
    locales
    # the Debian package and its checks
    dpkg-dev file lintian appstream desktop-file-utils man-db bsdextrautils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
