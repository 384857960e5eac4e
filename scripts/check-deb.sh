#!/bin/sh
# Checks the Debian package that make deb built in BUILD: lintian finds no
# error, systemd-analyze accepts the units for a board, and the packaged
# programs, unpacked into a temporary root, work on a copy of the packaged
# sample board, run the way the service runs them (as the board's owner).
#
#   scripts/check-deb.sh BUILD
set -eu
build=$(cd "$1" && pwd)
# shellcheck disable=SC1091
. "$build/packaging/package.env"
deb="$build/feston_${FESTON_VERSION}_$(dpkg --print-architecture).deb"
work=$(mktemp -d "${TMPDIR:-/tmp}/feston-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
  echo "check-deb: $*" >&2
  exit 1
}

echo "check-deb: lintian $deb"
lintian --fail-on error "$deb" ||
  fail "lintian found errors"
dpkg-deb -f "$deb" Depends | grep -q "libc6 (>= " || fail "the package has no dependencies worked out from its programs"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for path in usr/bin/feston usr/bin/feston-dat usr/share/man/man1/feston.1.gz \
  usr/share/man/man1/feston-dat.1.gz usr/share/doc/feston/README.md \
  usr/share/doc/feston/copyright usr/share/feston/board/FESTON.INI \
  usr/share/feston/board/FESTON.DAT usr/share/feston/board/screens/HOLIDAYS.ZIP \
  lib/systemd/system/feston@.service lib/systemd/system/feston@.timer; do
  [ -e "$root/$path" ] || fail "the package has no $path"
done
ls "$root"/usr/share/feston/holidays/*.rules >/dev/null 2>&1 || fail "the package has no holiday sets"
grep -qx "License: Expat" "$root/usr/share/doc/feston/copyright" ||
  fail "the copyright file does not give the Expat (MIT) licence"

# The manual pages and the README name the package's own paths, and the
# files they name are in it.
docs="$work/docs"
mkdir "$docs"
for page in feston feston-dat; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" >"$docs/$page.1"
done
cp "$root/usr/share/doc/feston/README.md" "$docs/"
if grep -n "/usr/local/bin/feston\|/usr/local/share/feston" "$docs"/*; then
  fail "the packaged manual pages or README name paths the package does not install"
fi
grep -q "cd /srv/bbs && /usr/bin/feston" "$docs/feston.1" ||
  fail "feston(1) does not give the packaged program in its cron line"
# (XX.rules stands for any country.)
for named in $(grep -oh "/usr/share/feston/holidays/[A-Z][A-Z]\.rules" "$docs"/* | grep -v /XX |
  sort -u); do
  [ -e "$root$named" ] || fail "the documentation names $named, which the package does not hold"
done

# The units as systemd reads them for the board in /srv/bbs, with the
# package's manual pages for their Documentation= lines. Any remark fails.
units="$work/units"
mkdir "$units"
cp "$root"/lib/systemd/system/feston@.service "$root"/lib/systemd/system/feston@.timer "$units/"
ln -s feston@.service "$units/feston@srv-bbs.service"
ln -s feston@.timer "$units/feston@srv-bbs.timer"
echo "check-deb: systemd-analyze verify feston@srv-bbs.service feston@srv-bbs.timer"
said=$(MANPATH="$root/usr/share/man" systemd-analyze verify \
  "$units/feston@srv-bbs.service" "$units/feston@srv-bbs.timer" 2>&1) ||
  fail "systemd-analyze rejects the units: $said"
[ -z "$said" ] || fail "systemd-analyze remarks on the units: $said"
[ "$(systemd-escape --path /srv/bbs)" = srv-bbs ] || fail "the instance name is not srv-bbs"

"$root/usr/bin/feston" --version | grep -qx "feston $FESTON_VERSION" ||
  fail "the packaged feston does not say its version"

# A board made from the sample, on Christmas Day (through libfaketime where
# it is installed): the packaged database and archive install the tree.
board="$work/srv/bbs"
mkdir -p "$work/srv"
cp -R "$root/usr/share/feston/board" "$board"
(cd "$board" && "$root/usr/bin/feston-dat" check FESTON.DAT FESTON.INI >/dev/null) ||
  fail "the packaged feston-dat finds fault with the packaged board"
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1 || true)
program="$root/usr/bin/feston"
if [ -n "$faketime_lib" ]; then
  # Preloaded into feston alone: libfaketime in the shell, as root, would
  # keep state that feston, as the owner, may not open.
  program="$work/feston-on-christmas"
  printf '#!/bin/sh\nLD_PRELOAD=%s FAKETIME="@2026-12-25 12:00:00" exec %s "$@"\n' \
    "$faketime_lib" "$root/usr/bin/feston" >"$program"
  chmod 0755 "$program"
fi
# The service's own command line, pointed at the unpacked program.
command=$(sed -n 's/^ExecStart=//p' "$units/feston@.service" | sed -e 's/\$\$/$/g' -e 's/%%/%/g' \
  -e "s|/usr/bin/feston|$program|g")
case $command in
  "/bin/sh -c '"*"'") command=${command#"/bin/sh -c '"}; command=${command%"'"} ;;
  *) fail "unexpected ExecStart: $command" ;;
esac
# Runs the service's command on a fresh copy of the sample board owned by
# `owner` (a user name or a bare uid) and checks what it installed.
run_service() {
  owner=$1
  rm -rf "$board"
  cp -R "$root/usr/share/feston/board" "$board"
  if [ "$owner" != root ]; then
    chown -R "$owner:$2" "$board"
  fi
  echo "check-deb: the service's command on a copy of the sample board, owned by $owner"
  (cd "$board" && sh -c "$command") >"$work/out" 2>&1 ||
    fail "the packaged feston failed for $owner: $(cat "$work/out")"
  if [ -n "$faketime_lib" ]; then
    cmp -s "$board/bbs/WELCOME.ans" "$board/screens/XMAS.ANS" ||
      fail "the packaged feston did not install the Christmas screen"
  fi
  [ "$(stat -c %u:%g "$board/bbs/WELCOME.asc")" = "$(stat -c %u:%g "$board")" ] ||
    fail "the installed screen does not belong to the board's owner $owner"
}
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  # Run as root, the service takes the identity of the board's owner: one
  # with an account, and a bare uid that has none.
  chmod 0755 "$work" "$work/srv" "$root" "$root/usr" "$root/usr/bin"
  run_service nobody "$(id -g nobody)"
  uid=4242
  while getent passwd "$uid" >/dev/null; do uid=$((uid + 1)); done
  run_service "$uid" "$uid"
else
  run_service root root
fi
echo "check-deb: $deb is good"
