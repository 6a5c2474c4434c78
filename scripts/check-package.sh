#!/usr/bin/env bash
# Builds the Debian package in a configured and built build folder, unpacks
# it into a temporary root and checks what it installs and depends on.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/plometa_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

failed=0
need() {
    if [ -e "$root/$1" ]; then echo "ok: $1"; else echo "MISSING: $1"; failed=1; fi
}
need usr/bin/plometa
need usr/bin/plometa-solve
need usr/share/applications/plometa.desktop
need usr/share/mime/packages/plometa.xml
need usr/share/icons/hicolor/scalable/apps/plometa.svg

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    case "$depends" in
        *"$lib"*) echo "ok: depends on $lib" ;;
        *) echo "MISSING dependency: $lib"; failed=1 ;;
    esac
done
grep -q '^MimeType=.*text/x-plometa-cwd' "$root/usr/share/applications/plometa.desktop" \
    || { echo "MISSING: the .desktop file does not claim the CWD type"; failed=1; }

# The unpacked command-line solver runs.
if "$root/usr/bin/plometa-solve" >/dev/null; then echo "ok: packaged plometa-solve solves the built-in puzzle"
else echo "FAILED: packaged plometa-solve"; failed=1; fi

[ "$failed" -eq 0 ] && echo "package $(basename "$deb"): all checks passed"
exit "$failed"
