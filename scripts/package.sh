#!/usr/bin/env bash
# Builds the Debian package in build-deb/ (the README's recipe) and checks it as a
# distribution would: lintian with no errors or warnings, the AppStream metainfo it installs
# valid, its manual pages readable and its programs answering --version.
#   scripts/package.sh            build and check
#   BOTLAB_JOBS=N                 cap the build's jobs (the processor count by default)
set -euo pipefail
cd "$(dirname "$0")/.."
# file: CPack reads the type of each installed file with it to find the shared-library needs.
scripts/install-deps.sh --build-only lintian appstream man-db file
jobs=${BOTLAB_JOBS:-$(nproc)}
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBOTLAB_TESTS=OFF -DBOTLAB_BENCHMARKS=OFF
cmake --build build-deb -j "$jobs"
rm -f build-deb/botlab_*.deb
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/botlab_*.deb)

echo "== lintian $deb"
lintian --fail-on error,warning --display-info "$deb"

root=build-deb/unpacked
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
echo "== appstreamcli validate"
appstreamcli validate --no-net --strict "$root"/usr/share/metainfo/*.metainfo.xml
for page in "$root"/usr/share/man/man6/*.6.gz; do
  man --warnings -l "$page" >/dev/null
done
"$root"/usr/games/botlab --version
"$root"/usr/games/botlab-sim --version
echo "== $deb passes"
