#!/usr/bin/env bash
# The desktop integration files pass their validators, agree with each other, and an install
# into a staging prefix puts them (and the rest of the shipped data) where desktops look, with
# the programs stripped.
# Usage: desktop_files_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
packaging=$source_dir/packaging
id=io.github.velmora.Q7Pro

desktop-file-validate "$packaging/$id.desktop"
appstreamcli validate --no-net "$packaging/$id.metainfo.xml"

fail() { echo "$*" >&2; exit 1; }
grep -qx "Icon=$id" "$packaging/$id.desktop" || fail "the launcher names another icon"
# Docks and taskbars match the program's windows to the launcher by their class (X11) or
# application id (Wayland); the program sets both to its desktop id.
grep -qx "StartupWMClass=$id" "$packaging/$id.desktop" \
  || fail "the launcher expects another window class"
grep -q "kDesktopId = \"$id\"" "$source_dir/src/app/app_identity.h" \
  || fail "the program names its windows other than its launcher"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$packaging/$id.metainfo.xml" \
  || fail "the metainfo launches another desktop file"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$packaging/$id.desktop")
grep -q "<binary>$exec_name</binary>" "$packaging/$id.metainfo.xml" \
  || fail "the launcher starts $exec_name, which the metainfo does not provide"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# The Makefile's install, as `make install` runs it once the release build is done; not
# steered by a make that runs the tests.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
  make -C "$source_dir" --no-print-directory install-from FROM="$build_dir" PREFIX="$stage" \
  >/dev/null
for file in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg lib/udev/rules.d/70-velmora-q7-pro.rules \
            bin/velmora-q7-pro bin/velmora-updater bin/velmora-audio-record \
            bin/SDK/linux/libosConfLib.so \
            share/velmora-q7-pro/DefaultData/keyboard.Json \
            share/velmora-q7-pro/skin/XML/DeviceXml/keyboarddevice.xml; do
  [ -f "$stage/$file" ] || fail "not installed: $file"
done
# The programs and the audio library beside them are installed without their debugging
# information and symbol table.
mapfile -t programs < <(find "$stage/bin" -type f | sort)
[ -e "${programs[0]}" ] || fail "no program installed in bin"
for program in "${programs[@]}"; do
  sections=$(readelf -S -W "$program") || fail "$program is no ELF file"
  ! grep -Eq '\.(debug_info|symtab) ' <<<"$sections" || fail "$program is installed unstripped"
done
echo "desktop files valid and installed, ${#programs[@]} programs stripped"
