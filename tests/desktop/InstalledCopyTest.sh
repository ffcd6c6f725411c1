#!/usr/bin/env bash
# Installs the built program into a temporary prefix, makes the prefix read-only and starts
# the installed copy once with a fresh home: its settings, lists and log must appear in the
# per-user folders, nothing may be written under the prefix, and the menu entry must be valid.
# Usage: InstalledCopyTest.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/mirel share/mirel/mirel.html share/applications/mirel.desktop \
            share/icons/hicolor/scalable/apps/mirel.svg; do
  [[ -f $prefix/$file ]] || fail "cmake --install left out $file"
done
entry=$prefix/share/applications/mirel.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the menu entry is not valid"
fi
for line in 'Exec=mirel %f' 'Icon=mirel' 'Categories=Utility;TextEditor;' 'MimeType=text/plain;'; do
  grep -qxF "$line" "$entry" || fail "the menu entry lacks $line"
done

chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(listing)

mkdir "$work/home"
status=0
HOME=$work/home XDG_CONFIG_HOME=$work/xdg/config XDG_DATA_HOME=$work/xdg/data \
  MIREL_QUIT_AFTER_START=1 QT_QPA_PLATFORM=offscreen timeout 90 "$prefix/bin/mirel" || status=$?
[[ $status -eq 0 ]] || fail "the installed copy ended with status $status"

[[ "$(listing)" == "$before" ]] || fail "the installed copy wrote under its prefix: $(diff <(echo "$before") <(listing))"

config=$work/xdg/config/mirel
data=$work/xdg/data/mirel
for file in mirel.ini "Documents and Notes.pth" "System Files.pth" "Source Code.pth" pattern.lis myXTN.txt; do
  [[ -s $config/$file ]] || fail "no $file in $config"
done
[[ -s $data/mirel.log ]] || fail "no mirel.log in $data"
grep -q '^\[general\]' "$config/mirel.ini" || fail "mirel.ini holds no settings"
! grep -qF "$prefix" "$config/Documents and Notes.pth" "$config/Source Code.pth" ||
  fail "a default path list names the program's read-only folder"
[[ ! -e $config/mirel.log && ! -e $data/mirel.ini ]] || fail "a file went to the wrong per-user folder"
echo "installed copy: settings in $config, log in $data, prefix untouched"
