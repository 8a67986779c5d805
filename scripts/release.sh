#!/usr/bin/env bash
# Writes a release of the commit checked out into release/: the source tarball, the Debian
# package built from it, the web site as a zip, and SHA256SUMS of the three.
#   scripts/release.sh        from a clean checkout (uncommitted changes to tracked files are
#                             refused: a release is what its commit holds)
#   BOTLAB_JOBS=N             cap the build's jobs (the processor count by default)
# Two runs on the same commit write the same bytes, in any folder and at any time: every
# timestamp is the last commit's, every archive's entries are sorted and owned by root, the
# compressors store no name or time, and the builds keep no path of the folder they ran in
# (Debian's flags map it away, -ffile-prefix-map). So anyone can rebuild a release and
# compare its SHA256SUMS with the published one. SOURCE_DATE_EPOCH, the last commit's time,
# is the time Debian's tools give the .deb's files too.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: the working tree has uncommitted changes; commit them or use a clean checkout" >&2
  exit 1
fi
scripts/install-deps.sh --build-only dpkg-dev debhelper fakeroot libgtest-dev zip emscripten \
  python3
jobs=${BOTLAB_JOBS:-$(nproc)}
version=$(cat VERSION)
name=botlab-$version
epoch=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH=$epoch TZ=UTC LC_ALL=C.UTF-8
umask 022

work=$(mktemp -d "${TMPDIR:-/tmp}/botlab-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/out" "$work/tree"
out=$work/out

# The source tarball: the commit's files under botlab-VERSION/.
echo "== $name.tar.gz"
git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$work/tree"
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode=u+w,go-w \
  -C "$work/tree" -cf - "$name" | gzip -9n >"$out/$name.tar.gz"

# Each build starts from the tarball, unpacked afresh.
unpack() {
  mkdir -p "$1"
  tar -xzf "$out/$name.tar.gz" -C "$1"
}

# The Debian package, built from the source package as a distribution builds it.
echo "== the .deb"
unpack "$work/deb"
(
  cd "$work/deb/$name"
  dpkg-checkbuilddeps
  DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b
)
deb=$(cd "$work/deb" && ls botlab_"$version"_*.deb)
cp "$work/deb/$deb" "$out/$deb"

# The web site: the page built from the tarball, with the licence and the copyrights beside
# it, in a folder of its own in the zip.
echo "== $name-web.zip"
unpack "$work/web"
(
  cd "$work/web/$name"
  # The native build only makes the glyphs and the data files the page builds in.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBOTLAB_TESTS=OFF -DBOTLAB_BENCHMARKS=OFF \
    >/dev/null
  BOTLAB_JOBS=$jobs scripts/web.sh --build-only
)
site=$work/site/$name-web
mkdir -p "$site"
cp "$work/web/$name"/build-web/site/* "$site"/
cp "$work/web/$name"/LICENSE "$site"/LICENSE
cp -L "$work/web/$name"/debian/copyright "$site"/copyright
# The runtime and libraries the compiler builds into the page, and their licences.
cp /usr/share/doc/emscripten/copyright "$site"/copyright-emscripten
chmod 0644 "$site"/*
touch -d "@$epoch" "$site" "$site"/*
(cd "$work/site" && find "$name-web" -type f | sort | zip -X -D -9 -q "$out/$name-web.zip" -@)

echo "== SHA256SUMS"
(cd "$out" && sha256sum "$name.tar.gz" "$deb" "$name-web.zip" >SHA256SUMS)

# release/ is replaced whole: written beside it, then put in its place.
rm -rf release.new
cp -r "$out" release.new
rm -rf release
mv release.new release
ls -l release
cat release/SHA256SUMS
