#!/usr/bin/env bash
# Builds the Debian source package of debian/ and its .deb, as a distribution would, from a
# copy of the working tree in build-deb/, and checks them: lintian with no errors or
# warnings (its informational tags shown), every hardening feature in the programs, the
# AppStream metainfo and the desktop entry valid, the manual pages readable and the
# programs answering --version.
#   scripts/package.sh            build (the test suite runs in the build) and check
#   DEB_BUILD_OPTIONS=nocheck     build without running the test suite
#   BOTLAB_JOBS=N                 cap the build's jobs (the processor count by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --build-only dpkg-dev debhelper fakeroot devscripts lintian appstream \
  desktop-file-utils man-db libgtest-dev
jobs=${BOTLAB_JOBS:-$(nproc)}
version=$(cat VERSION)

out=build-deb
rm -rf "$out"
mkdir -p "$out/botlab-$version"
# The files git knows or would add, as they are in the working tree: what a commit of them
# would ship (the build folders and everything else .gitignore names stay out).
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
done | tar --null -T - -c | tar -x -C "$out/botlab-$version"
(
  cd "$out/botlab-$version"
  dpkg-checkbuilddeps
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc
)
changes=$(ls "$out"/botlab_"$version"_*.changes)
deb=$(ls "$out"/botlab_"$version"_*.deb)

echo "== lintian $changes"
lintian --fail-on error,warning --display-info "$changes"

root=$out/unpacked
dpkg-deb -x "$deb" "$root"
# Every feature of Debian 12's hardening=+all: PIE, the stack protector, fortified functions,
# read-only relocations and immediate binding. Its flags have no control-flow protection
# (the features of later releases), so that one is not asked for.
echo "== hardening-check"
hardening-check --nocfprotection "$root"/usr/games/botlab "$root"/usr/games/botlab-sim
echo "== appstreamcli validate, desktop-file-validate"
appstreamcli validate --no-net --strict "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/*.desktop
for page in "$root"/usr/share/man/man6/*.6.gz; do
  man --warnings -l "$page" >/dev/null
done
"$root"/usr/games/botlab --version
"$root"/usr/games/botlab-sim --version
echo "== $deb passes"
