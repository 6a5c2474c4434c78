#!/usr/bin/env bash
# Builds the Debian package in a configured and built build folder, unpacks
# it into a temporary root and checks what it installs and depends on; the
# package must be lintian-clean (no error, no warning), the AppStream
# metadata and the desktop entry must validate, and the manual pages render
# without a warning.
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
need usr/share/doc/plometa/copyright
need usr/share/doc/plometa/changelog.gz
need usr/share/man/man1/plometa.1.gz
need usr/share/man/man1/plometa-solve.1.gz
metainfo=usr/share/metainfo/invalid.noreply.users.plometa.metainfo.xml
need "$metainfo"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    case "$depends" in
        *"$lib"*) echo "ok: depends on $lib" ;;
        *) echo "MISSING dependency: $lib"; failed=1 ;;
    esac
done
for type in cwd non nin; do
    grep -q "^MimeType=.*text/x-plometa-$type;" "$root/usr/share/applications/plometa.desktop" \
        || { echo "MISSING: the .desktop file does not claim the $type type"; failed=1; }
    grep -q "<mime-type type=\"text/x-plometa-$type\">" "$root/usr/share/mime/packages/plometa.xml" \
        || { echo "MISSING: the file type text/x-plometa-$type"; failed=1; }
done

# The unpacked command-line solver runs.
if "$root/usr/bin/plometa-solve" >/dev/null; then echo "ok: packaged plometa-solve solves the built-in puzzle"
else echo "FAILED: packaged plometa-solve"; failed=1; fi

# lintian: errors and warnings fail (information and pedantic notes do not).
if report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1); then
    echo "ok: lintian (no error, no warning)"
else
    echo "FAILED: lintian"
    failed=1
fi
printf '%s\n' "$report" | grep -v 'root privileges' || true

# AppStream metadata (no network: the check must not depend on one).
if appstreamcli validate --no-net "$root/$metainfo"; then echo "ok: appstreamcli validate"
else echo "FAILED: appstreamcli validate"; failed=1; fi
for lang in en ru; do
    if [ "$lang" = en ]; then pattern='<summary>[^<]'; else pattern='<summary xml:lang="ru">[^<]'; fi
    grep -q "$pattern" "$root/$metainfo" || { echo "MISSING: the $lang summary in the metainfo"; failed=1; }
done

# The desktop entry, where the validator is installed.
if command -v desktop-file-validate >/dev/null; then
    if desktop-file-validate "$root/usr/share/applications/plometa.desktop"; then echo "ok: desktop-file-validate"
    else echo "FAILED: desktop-file-validate"; failed=1; fi
fi

# The manual pages render, with their NAME section and without a warning.
for page in plometa plometa-solve; do
    file="$root/usr/share/man/man1/$page.1.gz"
    [ -e "$file" ] || continue
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$file" 2>/dev/null | col -bx)
    if [ -z "$warnings" ] && printf '%s\n' "$text" | grep -q "^NAME" \
        && printf '%s\n' "$text" | grep -Eq "^ *$page +- "; then
        echo "ok: man -l $page.1.gz"
    else
        echo "FAILED: man -l $page.1.gz"
        printf '%s\n' "$warnings"
        failed=1
    fi
done

[ "$failed" -eq 0 ] && echo "package $(basename "$deb"): all checks passed"
exit "$failed"
