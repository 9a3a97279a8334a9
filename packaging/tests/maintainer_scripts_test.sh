#!/usr/bin/env bash
# The package's real maintainer scripts on a staged root (DPKG_ROOT, as dpkg --root runs them), as
# root, against what another account leaves in their way. The attacker is a plain user (uid 65534):
# the account the earlier version ran the service as, which owned the service's folders and the
# install root, so it could plant links anywhere in them.
#   maintainer_scripts_test.sh WORK
# Exit 77 (skipped) when not run as root: the scripts change owners.
set -euo pipefail
work=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: the maintainer scripts run as root"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: no setpriv"; exit 77; }
attacker=65534
failed=0
fail() { echo "FAIL: $*"; failed=1; }
as_attacker() { setpriv --reuid=$attacker --regid=$attacker --clear-groups -- "$@"; }

# What the earlier version left: its account dovetta-update (uid 65534), the operators' group, the
# folders and the install root that account's, the unit installed but not enabled.
stage_earlier_version() {
  rm -rf "$stage"
  mkdir -p "$stage"/etc/apt/apt.conf.d "$stage"/run "$stage"/var/lib "$stage"/var/cache "$stage"/var/log \
           "$stage"/usr/lib/systemd/system "$stage"/usr/lib/sysusers.d "$stage"/opt/dovetta/bin/lib
  chmod 0755 "$stage" "$stage"/*
  # As systemd-sysusers made it from "u dovetta-update": its primary group the group of its name,
  # which is the operators' group now, and no password.
  printf 'root:x:0:0:root:/root:/bin/bash\ndovetta-update:x:%s:998:Fenwa update service:/var/lib/dovetta-update:/usr/sbin/nologin\n' \
    $attacker >"$stage/etc/passwd"
  printf 'root:x:0:\ndovetta-update:x:998:dovetta-update\nnogroup:x:65534:\n' >"$stage/etc/group"
  printf 'root:$6$secret:19000:0:99999:7:::\ndovetta-update:!*:19000::::::\n' >"$stage/etc/shadow"
  printf 'root:*::\ndovetta-update:!*::dovetta-update\nnogroup:*::\n' >"$stage/etc/gshadow"
  chmod 0640 "$stage/etc/shadow" "$stage/etc/gshadow"
  cp "$source_dir/update/fenwa-update.service" "$source_dir/update/fenwa-update-updater.service" "$stage/usr/lib/systemd/system/"
  cp "$source_dir/update/fenwa-update.sysusers" "$stage/usr/lib/sysusers.d/fenwa-update.conf"
  printf 'service\n' >"$stage/opt/dovetta/bin/FenwaUpdateService"
  printf 'calc\n' >"$stage/opt/dovetta/bin/dovetta-calc"
  chmod 0755 "$stage/opt/dovetta/bin/FenwaUpdateService" "$stage/opt/dovetta/bin/dovetta-calc"
  for folder in etc/dovetta-update etc/dovetta-update/autostart var/lib/dovetta-update var/cache/dovetta-update \
                var/log/dovetta-update run/dovetta-update; do
    mkdir -p "$stage/$folder"
  done
  printf 'ServiceUid = %s\nOperatorGroups = dovetta-update\n' $attacker >"$stage/etc/dovetta-update/update.conf"
  chown -R $attacker:$attacker "$stage"/etc/dovetta-update "$stage"/var/lib/dovetta-update "$stage"/var/cache/dovetta-update \
        "$stage"/var/log/dovetta-update "$stage"/run/dovetta-update "$stage"/opt/dovetta
}

# "path owner mode [link target]" of every entry below the stage, and each file's digest.
listing() {
  (cd "$stage" && find . -printf '%p %u %m %l\n' | LC_ALL=C sort
   find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

# dpkg names the package and the script to every maintainer script (deb-systemd-helper asks for them).
configure() { DPKG_ROOT=$stage DPKG_MAINTSCRIPT_PACKAGE=dovetta DPKG_MAINTSCRIPT_NAME=postinst sh "$source_dir/packaging/postinst" configure "$@"; }

stage=$work/stage
rm -rf "$work"
mkdir -p "$work"

# 1. The account's links: update.conf to the shadow file, autostart to apt's hook folder, links and
# set-id and writable files in the install root.
stage_earlier_version
# The shadow file: its owner, mode and root's line (the account's own line is locked on the way).
shadow_state() { echo "$(stat -c '%u:%g %a' "$stage/etc/shadow") $(grep '^root:' "$stage/etc/shadow")"; }
shadow_before=$(shadow_state)
as_attacker sh -c "cd '$stage' &&
  rm etc/dovetta-update/update.conf && ln -s ../shadow etc/dovetta-update/update.conf &&
  rmdir etc/dovetta-update/autostart && ln -s ../apt/apt.conf.d etc/dovetta-update/autostart &&
  ln -s ../../../etc/shadow opt/dovetta/bin/lib/Print.so &&
  printf 'x' > opt/dovetta/bin/tool && chmod 4777 opt/dovetta/bin/tool &&
  mkdir -m 0777 opt/dovetta/bin/drop &&
  ln -s ../../../etc/apt/apt.conf.d var/lib/dovetta-update/services"
if ! output=$(configure 1.0.0 2>&1); then fail "configure over the earlier version's folders failed: $output"; fi
[ "$(shadow_state)" = "$shadow_before" ] || fail "the shadow file changed: $(shadow_state)"
[ "$(stat -c '%u:%g %a' "$stage/etc/apt/apt.conf.d")" = "0:0 755" ] || fail "apt's hook folder changed: $(stat -c '%u:%g %a' "$stage/etc/apt/apt.conf.d")"
[ -z "$(ls -A "$stage/etc/apt/apt.conf.d")" ] || fail "something was written in apt's hook folder: $(ls -A "$stage/etc/apt/apt.conf.d")"
conf=$stage/etc/dovetta-update/update.conf
{ [ -f "$conf" ] && [ ! -L "$conf" ] && [ "$(stat -c '%u %a' "$conf")" = "0 644" ]; } || fail "update.conf is not a file of root's, 0644"
grep -qx 'ServiceUid = 0' "$conf" || fail "update.conf does not name ServiceUid = 0: $(cat "$conf")"
{ [ -d "$stage/etc/dovetta-update/autostart" ] && [ ! -L "$stage/etc/dovetta-update/autostart" ]; } || fail "autostart is no folder"
while read -r entry; do fail "still the account's: $entry"; done < <(find "$stage" -user $attacker)
while read -r entry; do fail "writable by others or set-id: $entry"; done < <(find "$stage" ! -type l \( -perm /022 -o -perm /6000 \))
[ "$(readlink "$stage/opt/dovetta/bin/lib/Print.so")" = ../../../etc/shadow ] || fail "the planted link was followed or lost"

# 2. Run again (a reinstall, an upgrade): nothing changes.
before=$(listing)
configure 1.1.0 >/dev/null 2>&1 || fail "a second configure failed"
[ "$(listing)" = "$before" ] || { fail "a second configure changed the stage:"; diff <(echo "$before") <(listing) || true; }

# 2b. Before an upgrade unpacks into the install root, preinst takes it back: the account can no
# longer put its own program where dpkg writes root's (and later rewrite what dpkg wrote).
stage_earlier_version
DPKG_ROOT=$stage DPKG_MAINTSCRIPT_PACKAGE=dovetta DPKG_MAINTSCRIPT_NAME=preinst sh "$source_dir/packaging/preinst" upgrade 1.0.0 ||
  fail "preinst over the earlier version's install root failed"
while read -r entry; do fail "still the account's before the unpack: $entry"; done < <(find "$stage/opt/dovetta" -user $attacker)
as_attacker sh -c "printf 'evil' > '$stage/opt/dovetta/bin/dovetta-calc'" 2>/dev/null && fail "the account still rewrites dovetta-calc"
[ "$(cat "$stage/opt/dovetta/bin/dovetta-calc")" = calc ] || fail "dovetta-calc changed"
rm -rf "$stage/opt/dovetta" && ln -s ../etc/apt "$stage/opt/dovetta"
if output=$(DPKG_ROOT=$stage DPKG_MAINTSCRIPT_PACKAGE=dovetta sh "$source_dir/packaging/preinst" upgrade 1.0.0 2>&1); then
  fail "preinst took a link at the install root"
else
  grep -q "opt/dovetta is a symbolic link" <<<"$output" || fail "preinst's refusal does not name the link: $output"
fi

# 3. The earlier version's update.conf, which its account could write: nothing of it is carried over
# (a server of its own, plain http, a folder of its own), the package's defaults take its place, and
# the message names the keys that went.
defaults=$(printf '%s\n' "# The update service's configuration (update/README.md). Written by the package's installation." \
  "# The service runs as root; clients trust its socket only when root serves it." "ServiceUid = 0" "OperatorGroups = dovetta-update")
stage_earlier_version
printf 'ServiceUid = %s\nServerAddress = https://updates.example\nAllowPlainHttp = 1\nDataDir = /tmp/elsewhere\n' $attacker \
  >"$stage/etc/dovetta-update/update.conf"
output=$(configure 1.0.0 2>&1) || fail "configure with the earlier update.conf failed: $output"
[ "$(cat "$stage/etc/dovetta-update/update.conf")" = "$defaults" ] ||
  fail "update.conf carried something over: $(cat "$stage/etc/dovetta-update/update.conf")"
grep -q "AllowPlainHttp DataDir ServerAddress" <<<"$output" || fail "the message does not name the keys that went: $output"

# 4. Refused, with a message naming what is in the way, and nothing adopted: a link at the state
# folder, a folder of another account, an ordinary group of the operators' name, an ordinary account
# of the earlier service's name.
refused() {  # refused TEXT WHAT-THE-MESSAGE-NAMES
  local output
  if output=$(configure 1.0.0 2>&1); then fail "$1 was not refused"; return; fi
  grep -q "$2" <<<"$output" || fail "$1: the message does not name $2: $output"
}
stage_earlier_version
rm -rf "$stage/var/lib/dovetta-update" && ln -s ../../etc/apt/apt.conf.d "$stage/var/lib/dovetta-update"
refused "a link at the state folder" "var/lib/dovetta-update is a symbolic link"
[ "$(stat -c '%u:%g %a' "$stage/etc/apt/apt.conf.d")" = "0:0 755" ] || fail "the link's target changed"
stage_earlier_version
chown -R 4242:4242 "$stage/var/log/dovetta-update"
refused "a folder of another account" "var/log/dovetta-update belongs to"
[ "$(stat -c %u "$stage/var/log/dovetta-update")" = 4242 ] || fail "the other account's folder was taken"
stage_earlier_version
sed -i 's/^dovetta-update:x:998:/dovetta-update:x:1001:/' "$stage/etc/group"
refused "an ordinary group dovetta-update" "no system group (gid 1001)"
stage_earlier_version
sed -i 's|^dovetta-update:.*|dovetta-update:x:65534:65534:A person:/home/dovetta-update:/bin/bash|' "$stage/etc/passwd"
refused "the folders of an ordinary account dovetta-update" "belongs to"
[ "$(stat -c %u "$stage/opt/dovetta")" = $attacker ] || fail "the ordinary account's install root was taken"

# 5. Purge with the account's links in place removes the links, not their targets; a fresh
# installation afterwards is root's.
stage_earlier_version
as_attacker ln -s ../../../etc/shadow "$stage/opt/dovetta/bin/lib/link"
as_attacker ln -s ../../etc/apt/apt.conf.d "$stage/var/cache/dovetta-update/link"
DPKG_ROOT=$stage DPKG_MAINTSCRIPT_PACKAGE=dovetta DPKG_MAINTSCRIPT_NAME=postrm sh "$source_dir/packaging/postrm" purge >/dev/null 2>&1 || fail "purge failed"
[ "$(shadow_state)" = "$shadow_before" ] || fail "purge changed the shadow file"
[ -d "$stage/etc/apt/apt.conf.d" ] || fail "purge removed apt's hook folder"
for gone in etc/dovetta-update var/lib/dovetta-update var/cache/dovetta-update var/log/dovetta-update run/dovetta-update opt/dovetta; do
  [ ! -e "$stage/$gone" ] && [ ! -L "$stage/$gone" ] || fail "purge left $gone"
done
mkdir -p "$stage/opt/dovetta/bin"
configure >/dev/null 2>&1 || fail "a fresh configure after the purge failed"
grep -qx 'ServiceUid = 0' "$stage/etc/dovetta-update/update.conf" || fail "the fresh update.conf does not name root"
while read -r entry; do fail "not root's after a fresh configure: $entry"; done < <(find "$stage" ! -user 0)

# 6. The unit: enabled on the first installation; an upgrade of the earlier version (which enabled it
# itself, no state of deb-systemd-helper) whose administrator disabled it leaves it disabled.
if command -v systemctl >/dev/null && command -v deb-systemd-helper >/dev/null; then
  wants=etc/systemd/system/multi-user.target.wants/fenwa-update.service
  [ -L "$stage/$wants" ] || fail "the first installation did not enable the unit"
  stage_earlier_version
  configure 1.0.0 >/dev/null 2>&1 || fail "the upgrade of a disabled unit failed"
  [ ! -e "$stage/$wants" ] && [ ! -L "$stage/$wants" ] || fail "the upgrade enabled the disabled unit"
  configure 1.1.0 >/dev/null 2>&1 || fail "a second upgrade of a disabled unit failed"
  [ ! -L "$stage/$wants" ] || fail "the second upgrade enabled the disabled unit"
else
  echo "no systemctl or deb-systemd-helper: the unit's enabling was not checked"
fi

# 7. What the earlier version's account plants before the upgrade, as it could: a server of its own
# and its own publisher key; a stage with a journal naming its own program, and a FIFO at a lock,
# in the install root; a command file and pid record of the supervised service, a FIFO at the state
# folder's lock, settings, job, accepted releases, downloads, and a logon entry every user's desktop
# runs. preinst takes the install root's stage, lock folder and key before the unpack; after
# configure none of it is left, the account is locked and no operator, and a second run changes
# nothing.
plant() {
  as_attacker sh -c "cd '$stage' &&
    printf 'ServerAddress = 127.0.0.1:8443\nAllowPlainHttp = 1\n' >> etc/dovetta-update/update.conf &&
    printf '%064d\n' 7 > etc/dovetta-update/update-public-key &&
    printf '%s\n' '{}' > etc/dovetta-update/accepted-releases && printf '%s\n' '{}' > etc/dovetta-update/machine-values.json &&
    printf '[Desktop Entry]\nExec=/tmp/evil\n' > etc/dovetta-update/autostart/fenwa-update.desktop &&
    mkdir -m 0700 opt/dovetta/.update-stage opt/dovetta/.service-locks &&
    printf '#!/bin/sh\nid > /tmp/planted\n' > opt/dovetta/.update-stage/f0 &&
    printf 'dovetta-install-journal 2\nfile 1.0.0.0 %064d f0 bin/dovetta-calc\nend\n' 0 > opt/dovetta/.update-stage/journal &&
    mkfifo opt/dovetta/.service-locks/install-root.lock &&
    mkdir -p var/lib/dovetta-update/services var/lib/dovetta-update/.service-locks var/cache/dovetta-update/DownloadTemp &&
    printf '/bin/sh\n-c\nid > /tmp/planted\n' > var/lib/dovetta-update/services/MerovanInchesUpdateSvc.cmd &&
    printf '1 1\n' > var/lib/dovetta-update/services/MerovanInchesUpdateSvc.pid &&
    mkfifo var/lib/dovetta-update/.service-locks/service.lock &&
    printf '{}' > var/lib/dovetta-update/Settings.json && printf '{}' > var/lib/dovetta-update/UpdateJob.json &&
    printf 'Merovan=9:%064d\n' 0 > var/lib/dovetta-update/accepted-releases &&
    printf 'x' > var/cache/dovetta-update/DownloadTemp/Merovan.zml"
}
retired() {  # the account locked, expired, not in the operators' group in any way
  local passwd shadow members
  passwd=$(grep '^dovetta-update:' "$stage/etc/passwd") shadow=$(grep '^dovetta-update:' "$stage/etc/shadow")
  members=$(grep '^dovetta-update:' "$stage/etc/group" | cut -d: -f4)
  [ "$(cut -d: -f4 <<<"$passwd")" = 65534 ] || fail "the account's primary group is still gid $(cut -d: -f4 <<<"$passwd")"
  [ -z "$members" ] || fail "the operators' group still has the members $members"
  [ "$(cut -d: -f2 <<<"$shadow")" = '!*' ] || fail "the account's password field is $(cut -d: -f2 <<<"$shadow")"
  [ "$(cut -d: -f8 <<<"$shadow")" = 1 ] || fail "the account does not expire: $shadow"
  [ "$(cut -d: -f7 <<<"$passwd")" = /usr/sbin/nologin ] || fail "the account has the shell $(cut -d: -f7 <<<"$passwd")"
}
preinst() { DPKG_ROOT=$stage DPKG_MAINTSCRIPT_PACKAGE=dovetta DPKG_MAINTSCRIPT_NAME=preinst sh "$source_dir/packaging/preinst" "$@"; }
stage_earlier_version
plant
output=$(preinst upgrade 1.0.0 2>&1) || fail "preinst over the account's plants failed: $output"
for gone in opt/dovetta/.update-stage opt/dovetta/.service-locks etc/dovetta-update/update-public-key; do
  [ ! -e "$stage/$gone" ] && [ ! -L "$stage/$gone" ] || fail "preinst left $gone for the unpack"
done
retired
output=$(configure 1.0.0 2>&1) || fail "configure over the account's plants failed: $output"
[ "$(cat "$stage/etc/dovetta-update/update.conf")" = "$defaults" ] ||
  fail "update.conf carried the account's lines over: $(cat "$stage/etc/dovetta-update/update.conf")"
[ "$(cd "$stage/etc/dovetta-update" && ls -A | tr '\n' ' ')" = "autostart update.conf " ] ||
  fail "the machine folder kept $(ls -A "$stage/etc/dovetta-update")"
for empty in etc/dovetta-update/autostart var/lib/dovetta-update var/cache/dovetta-update run/dovetta-update; do
  [ -z "$(ls -A "$stage/$empty")" ] || fail "$empty kept $(ls -A "$stage/$empty")"
done
[ "$(cat "$stage/opt/dovetta/bin/dovetta-calc")" = calc ] || fail "dovetta-calc changed"
retired
while read -r entry; do fail "still the account's: $entry"; done < <(find "$stage" -user $attacker)
before=$(listing)
configure 1.1.0 >/dev/null 2>&1 || fail "a second configure after the plants failed"
[ "$(listing)" = "$before" ] || { fail "a second configure after the plants changed the stage:"; diff <(echo "$before") <(listing) || true; }

# 7b. Installed over what the account left (1.0.0 removed, not purged: dpkg names no earlier version
# to preinst's install), the same plants go.
stage_earlier_version
plant
preinst install >/dev/null 2>&1 || fail "preinst install over the account's plants failed"
[ ! -e "$stage/opt/dovetta/.update-stage" ] || fail "preinst install left the account's stage"
configure >/dev/null 2>&1 || fail "configure over what the account left failed"
[ "$(cat "$stage/etc/dovetta-update/update.conf")" = "$defaults" ] || fail "update.conf carried the account's lines over"
[ -z "$(ls -A "$stage/var/lib/dovetta-update")" ] || fail "the state folder kept $(ls -A "$stage/var/lib/dovetta-update")"
retired

# 7c. A package with its publisher's key: the key in /etc is the package's whatever dpkg's conffile
# prompt kept there (the account's own, a link), and a configure over root's own layout keeps it.
for planted in file link; do
  stage_earlier_version
  plant
  preinst upgrade 1.0.0 >/dev/null 2>&1 || fail "preinst before a package with a key failed"
  mkdir -p "$stage/usr/share/dovetta"
  printf '%064d\n' 1 >"$stage/usr/share/dovetta/update-public-key"
  key=$stage/etc/dovetta-update/update-public-key
  if [ $planted = file ]; then printf '%064d\n' 7 >"$key"; else ln -s ../../tmp/account-key "$key"; fi
  configure 1.0.0 >/dev/null 2>&1 || fail "configure of a package with a key failed ($planted)"
  { [ -f "$key" ] && [ ! -L "$key" ] && cmp -s "$key" "$stage/usr/share/dovetta/update-public-key"; } ||
    fail "the publisher's key is not the package's ($planted): $(ls -l "$key")"
  [ "$(stat -c '%u %a' "$key")" = "0 644" ] || fail "the publisher's key is not root's, 0644"
  configure 1.1.0 >/dev/null 2>&1 || fail "a second configure with the package's key failed"
  cmp -s "$key" "$stage/usr/share/dovetta/update-public-key" || fail "a second configure changed the key"
done

[ $failed -eq 0 ] && echo "passed"
exit $failed
