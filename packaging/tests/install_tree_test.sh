#!/usr/bin/env bash
# The installation against packaging/install_manifest.txt:
#   install_tree_test.sh layout BUILD STAGE   installs BUILD into STAGE (cmake --install --prefix) and
#       checks every file's place and mode, the links, the folders, that the unit files, the desktop
#       entry and the polkit rule name what is installed, and that the staged dovetta-calc designs a
#       sample from where it was installed; the unit files go through systemd-analyze verify where
#       that exists.
#   install_tree_test.sh package BUILD WORK   builds the Debian package with cpack into WORK and checks
#       its files (place, mode, owner root), its control fields and its maintainer scripts.
set -euo pipefail
mode=$1 build=$(cd "$2" && pwd) work=$3
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
manifest=$source_dir/packaging/install_manifest.txt
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A build given the publisher's key installs the "?key" lines too.
with_key() { grep -q '^DOVETTA_UPDATE_PUBLIC_KEY:FILEPATH=.' "$build/CMakeCache.txt"; }
keyed() { if with_key; then sed 's/^?key //'; else grep -v '^?key '; fi; }
expected() {
  grep -v '^\s*#' "$manifest" | grep -v '^\s*$' | keyed | tr -s ' \t' ' ' | sed 's/ $//' | LC_ALL=C sort
}

compare_with_manifest() {  # $1: the actual list, one "mode path[ -> target]" a line
  local differences
  if ! differences=$(diff <(expected) <(LC_ALL=C sort "$1")); then
    fail "the installed files differ from $manifest (< expected, > installed):"
    echo "$differences"
  fi
}

if [ "$mode" = layout ]; then
  rm -rf "$work"
  cmake --install "$build" --prefix "$work" >/dev/null
  find "$work" \( -type f -printf '%m %P\n' \) -o \( -type l -printf '%m %P -> %l\n' \) >"$work.list"
  compare_with_manifest "$work.list"
  # Only the key is kept from others; no folder is.
  while read -r folder; do fail "folder $folder is not 0755"; done \
    < <(find "$work" -mindepth 1 -type d ! -perm 0755 -printf '%P\n')

  # What the other installed files name must be installed.
  for unit in fenwa-update.service fenwa-update-updater.service; do
    exe=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$work/usr/lib/systemd/system/$unit")
    [ -x "$work$exe" ] || fail "$unit starts $exe, which is not installed"
    ! grep -q '^User=' "$work/usr/lib/systemd/system/$unit" || fail "$unit runs as an account of its own, not as root"
  done
  # The operators' group the polkit rule names is the one sysusers makes.
  for group in $(grep -o 'isInGroup("[^"]*")' "$work/usr/share/polkit-1/rules.d/50-fenwa-update.rules" | cut -d'"' -f2); do
    grep -q "^g $group " "$work/usr/lib/sysusers.d/fenwa-update.conf" || fail "the group $group is not made by sysusers"
  done
  for unit in $(grep -o '"[A-Za-z.-]*\.service"' "$work/usr/share/polkit-1/rules.d/50-fenwa-update.rules" | tr -d '"'); do
    [ -f "$work/usr/lib/systemd/system/$unit" ] || grep -q "^Alias=$unit\$" "$work"/usr/lib/systemd/system/*.service \
      || fail "the polkit rule names $unit, which no installed unit is"
  done
  desktop_exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$work/usr/share/applications/dovetta.desktop")
  [ -x "$work/usr/bin/$desktop_exe" ] || fail "the desktop entry starts $desktop_exe, which is not on the search path"
  tray_exe=$(sed -n 's/^Exec="\?\([^" ]*\).*/\1/p' "$source_dir/update/tray/fenwa-update.desktop")
  [ -x "$work$tray_exe" ] || fail "the tray client's logon entry starts $tray_exe, which is not installed"

  # The installed command finds its libraries, catalogue and key from its installed place, also
  # started through its link on the search path.
  if ! output=$(env -u DOVETTA_CATALOGUE_KEY_FILE "$work/usr/bin/dovetta-calc" \
                  "$work/opt/dovetta/bin/data/projects/mechanical_edge.json" 2>&1) ||
     ! grep -Pzq 'Position 3 \(ACI 318-14\)\n  [^\n]* \| calculated \| passed \| ' <<<"$output"; then
    fail "the staged dovetta-calc did not design the sample:"
    echo "$output" | tail -20
  fi

  if command -v systemd-analyze >/dev/null 2>&1; then
    # verify reads the units as systemd would load them, with their executables below the stage; the
    # targets and slices they are ordered against come from this machine.
    rm -rf "$work.verify"
    cp -al "$work" "$work.verify"
    cp -a /usr/lib/systemd/system/*.target /usr/lib/systemd/system/*.slice "$work.verify/usr/lib/systemd/system/" 2>/dev/null || true
    if ! verified=$(systemd-analyze verify --root="$work.verify" \
                      /usr/lib/systemd/system/fenwa-update.service /usr/lib/systemd/system/fenwa-update-updater.service \
                      /usr/lib/systemd/system/fenwa-update-updater.path 2>&1) ||
       [ -n "$verified" ]; then
      fail "systemd-analyze verify:"
      echo "$verified"
    fi
  else
    echo "systemd-analyze is not installed: the unit files were not verified"
  fi
elif [ "$mode" = package ]; then
  rm -rf "$work"
  mkdir -p "$work"
  cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
  deb=$(ls "$work"/dovetta_*.deb)
  dpkg-deb -c "$deb" >"$work/contents"
  # "-rwxr-xr-x root/root 123 2026-01-01 00:00 ./opt/…" → "755 opt/…"
  awk '{
         p = substr($1, 2); m = 0
         for (i = 0; i < 9; i++) m = m * 2 + (substr(p, i + 1, 1) != "-")
         if (substr($1, 1, 1) == "d") next
         path = $6; sub(/^\.\//, "", path)
         line = sprintf("%o %s", m, path)
         if ($7 == "->") line = line " -> " $8
         print line
       }' "$work/contents" >"$work/contents.list"
  compare_with_manifest "$work/contents.list"
  while read -r entry; do fail "not root's: $entry"; done < <(awk '$2 != "root/root"' "$work/contents")

  dpkg-deb -I "$deb" >"$work/info"
  for field in 'Package: dovetta' 'Architecture: amd64'; do
    grep -q "^ $field\$" "$work/info" || fail "control has no '$field'"
  done
  depends=$(sed -n 's/^ Depends: //p' "$work/info")
  # The libraries the programs link (found by dpkg-shlibdeps) and what they load without linking it.
  for package in libqt6gui6 libqt6widgets6 libsqlcipher0 libcurl4 libegl-mesa0 fonts-liberation; do
    grep -qE "(^|, )$package( |,|\$)" <<<"$depends" || fail "Depends lacks $package: $depends"
  done
  mkdir -p "$work/control"
  dpkg-deb -e "$deb" "$work/control"
  for script in preinst postinst prerm postrm; do
    [ -x "$work/control/$script" ] || { fail "no executable $script"; continue; }
    sh -n "$work/control/$script" || fail "$script is no valid shell script"
  done
  # A file below /etc is the administrator's to change: a conffile.
  if with_key; then
    [ "$(cat "$work/control/conffiles" 2>/dev/null)" = /etc/dovetta-update/update-public-key ] ||
      fail "the publisher's key is no conffile"
  else
    [ ! -e "$work/control/conffiles" ] || fail "conffiles without a publisher's key: $(cat "$work/control/conffiles")"
  fi
  grep -q "^ Version: $(sed -n '1s/^dovetta (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")\$" "$work/info" ||
    fail "the package's version is not the changelog's: $(grep Version "$work/info")"
  # The programs and libraries come without their symbols.
  mkdir -p "$work/tree"
  dpkg-deb -x "$deb" "$work/tree"
  while read -r elf; do
    readelf -S "$elf" 2>/dev/null | grep -q '\.symtab' && fail "not stripped: ${elf#"$work/tree"}"
  done < <(find "$work/tree" -type f \( -path '*/bin/*' -o -name '*.so' \) -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
  # Built with the distribution's hardening: every relocation resolved at start and read-only after it
  # (RELRO and BIND_NOW, lintian's hardening-no-bindnow otherwise), and the programs calling the C
  # library's checked functions (_FORTIFY_SOURCE).
  # (readelf's whole answer is taken first: grep -q ending early would fail the pipe.)
  while read -r elf; do
    segments=$(readelf -lW "$elf") dynamic=$(readelf -dW "$elf")
    grep -q GNU_RELRO <<<"$segments" || fail "no RELRO: ${elf#"$work/tree"}"
    grep -Eq '\(BIND_NOW\)|\(FLAGS(_1)?\).*[[:space:]]NOW' <<<"$dynamic" || fail "not bound at start (-z now): ${elf#"$work/tree"}"
  done < <(find "$work/tree" -type f \( -path '*/bin/*' -o -name '*.so' \) -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
  for program in FenwaUpdateService FenwaUpdateUpdater dovetta-calc; do
    symbols=$(readelf -sW --dyn-syms "$work/tree/opt/dovetta/bin/$program")
    grep -Eq '__[a-z_]+_chk@' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
      fail "$program calls none of the C library's checked functions (_FORTIFY_SOURCE)"
  done
  if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" || fail "lintian reports errors"
  fi
else
  echo "usage: $0 layout|package BUILD WORK"; exit 2
fi
[ $failed -eq 0 ] && echo "passed"
exit $failed
