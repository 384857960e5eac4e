#!/bin/sh
# Builds the Debian package feston_VERSION_ARCH.deb from a build configured
# for /usr (make deb does that): installs the build into a staging tree,
# compresses the manual pages, strips the programs, adds the copyright and
# changelog, works out the dependencies from the programs with
# dpkg-shlibdeps, and packs it with dpkg-deb.
#
#   scripts/make-deb.sh BUILD
set -eu
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck disable=SC1091
. "$build/packaging/package.env"
arch=$(dpkg --print-architecture)
deb="$build/feston_${FESTON_VERSION}_${arch}.deb"
stage="$build/deb-stage"
rm -rf "$stage" "$deb"
DESTDIR="$stage" cmake --install "$build" >/dev/null

doc="$stage/usr/share/doc/feston"
gzip -9n "$stage"/usr/share/man/man1/*.1
cp "$top/packaging/copyright" "$doc/copyright"
# A changelog dated by the last commit, so that the same tree packs the same.
date=$(git -C "$top" log -1 --format=%cD 2>/dev/null || date -R)
sed -e "s|@FESTON_VERSION@|$FESTON_VERSION|" -e "s|@FESTON_MAINTAINER@|$FESTON_MAINTAINER|" \
  -e "s|@FESTON_PACKAGE_DATE@|$date|" "$top/packaging/changelog.in" | gzip -9n > "$doc/changelog.gz"
for program in "$stage"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"
done
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage"/usr/bin/*

# dpkg-shlibdeps wants a source package's control file to read.
shlibs="$build/deb-shlibs"
rm -rf "$shlibs"
mkdir -p "$shlibs/debian"
printf 'Source: feston\n\nPackage: feston\nArchitecture: any\n' > "$shlibs/debian/control"
# It warns that the programs are not yet where a package build puts them.
if ! (cd "$shlibs" && dpkg-shlibdeps -O "$stage"/usr/bin/*) >"$shlibs/out" 2>"$shlibs/err"; then
  cat "$shlibs/err" >&2
  exit 1
fi
depends=$(sed -n 's/^shlibs:Depends=//p' "$shlibs/out")
rm -rf "$shlibs"
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$stage/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<CONTROL
Package: feston
Version: $FESTON_VERSION
Architecture: $arch
Maintainer: $FESTON_MAINTAINER
Installed-Size: $size
Depends: $depends
Section: comm
Priority: optional
Description: holiday screens for a bulletin board system
 feston runs once a day in a bulletin board's directory: it finds the
 holidays that fall today in the board's holiday database (FESTON.DAT) and
 installs their prepared ANSI and ASCII screens over the board's own screen
 files, unpacking them from a zip archive when one is configured; on other
 days it rotates a default screen. feston -LIST lists the year's holidays.
 .
 feston-dat builds the database from a rule file written by hand and checks
 a board before a nightly run does. The package holds a sample board, the
 holiday sets of several countries, and systemd units that run feston every
 day for a board: systemctl enable --now feston@srv-bbs.timer for /srv/bbs.
CONTROL
(cd "$stage" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
  xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
rm -rf "$stage"
echo "$deb"
