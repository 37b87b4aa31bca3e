#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Orvide.
# Idempotent: packages already present are skipped, minizip is built once
# into the build folder.
set -euo pipefail

BUILD_DIR="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"

PACKAGES=(
  make cmake dpkg-dev
  g++-mingw-w64-x86-64 mingw-w64 libz-mingw-w64-dev
  wine wine64 xvfb xauth fonts-wine fonts-liberation fonts-wqy-microhei
  googletest clang-format
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# minizip for mingw, built from the contrib folder of Debian's zlib sources.
MINIZIP_DIR="$BUILD_DIR/deps/minizip"
if [ ! -f "$MINIZIP_DIR/lib/libminizip.a" ]; then
  echo "setup: building minizip for mingw"
  SRC_DIR="$BUILD_DIR/deps/src"
  mkdir -p "$SRC_DIR"
  if ! ls -d "$SRC_DIR"/zlib-*/contrib/minizip >/dev/null 2>&1; then
    SRCLIST=/etc/apt/sources.list.d/orvide-zlib-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      # Same archive as the binary entries, for sources only; removed again below.
      awk 'BEGIN{RS="";ORS="\n\n"} /debian-security/ {next} {sub(/Types: deb/,"Types: deb-src"); print; exit}' \
        /etc/apt/sources.list.d/debian.sources | $SUDO tee "$SRCLIST" >/dev/null
    else
      grep -E '^deb ' /etc/apt/sources.list | grep -v security | head -n1 | sed 's/^deb /deb-src /' \
        | $SUDO tee /etc/apt/sources.list.d/orvide-zlib-src.list >/dev/null
      SRCLIST=/etc/apt/sources.list.d/orvide-zlib-src.list
    fi
    trap '$SUDO rm -f "$SRCLIST"; $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq || true' EXIT
    $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
    (cd "$SRC_DIR" && apt-get source -qq --download-only zlib >/dev/null && dpkg-source -x zlib_*.dsc >/dev/null)
    $SUDO rm -f "$SRCLIST"
    trap - EXIT
    $SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq || true
  fi
  MZ_SRC="$(ls -d "$SRC_DIR"/zlib-*/contrib/minizip | head -n1)"
  mkdir -p "$MINIZIP_DIR/lib" "$MINIZIP_DIR/include/minizip" "$MINIZIP_DIR/obj"
  for f in ioapi zip unzip iowin32; do
    x86_64-w64-mingw32-gcc-posix -O2 -w -DNOCRYPT -c "$MZ_SRC/$f.c" -o "$MINIZIP_DIR/obj/$f.o"
  done
  x86_64-w64-mingw32-ar rcs "$MINIZIP_DIR/lib/libminizip.a" "$MINIZIP_DIR"/obj/*.o
  cp "$MZ_SRC"/{ioapi,zip,unzip,iowin32}.h "$MINIZIP_DIR/include/minizip/"
fi
echo "setup: done"
