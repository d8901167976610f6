#!/bin/bash
# Installs everything a build and a test run need on a Debian 12 machine (as root),
# and cross-builds FFmpeg into a cache outside the work tree. Safe to run again:
# every step that is already done costs nothing.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${ORV_CACHE:-/var/cache/orvelantrix}"
mkdir -p "$CACHE"

SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

PKGS=(
  mingw-w64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  libz-mingw-w64-dev cmake make nasm pkg-config ninja-build
  xvfb xauth imagemagick googletest dpkg-dev
  libdvdread-dev libdvdnav-dev lsdvd ffmpeg genisoimage xorriso udftools
  gcc g++ python3 python3-pil fonts-dejavu-core
  # Wine's DirectShow decodes through 32-bit GStreamer: without these plugins every
  # RenderFile of the preview player fails; -bad has the MPEG program-stream demuxer.
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  gstreamer1.0-plugins-bad:i386 gstreamer1.0-libav:i386
)

need_pkgs() {
  for p in "${PKGS[@]}" wine wine32:i386; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 0
  done
  return 1
}

if need_pkgs; then
  echo "setup: installing packages"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${PKGS[@]}" wine wine32:i386 wine64
fi

# ---- FFmpeg, cross-built once per version and option set -------------------
FF_OPTS=(
  --arch=x86 --target-os=mingw32 --cross-prefix=i686-w64-mingw32-
  --enable-static --disable-shared --disable-programs --disable-doc
  --disable-network --disable-autodetect --enable-w32threads --enable-gpl
  --enable-zlib
  --disable-encoders
  --enable-encoder=mpeg2video,ac3,mp2,pcm_s16be,pcm_s16le,bmp,mjpeg,png
  --disable-muxers
  --enable-muxer=mpeg1system,mpeg2vob,mpeg2dvd,image2
  --disable-protocols --enable-protocol=file,pipe
  --disable-devices
)
# FFmpeg keeps its own float code generation: with -mfpmath=sse, GCC 12 runs out of
# registers for the 32-bit CABAC inline assembly.

FF_SRC_VER=""
ff_source_version() {
  apt-cache showsrc ffmpeg 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -n1 || true
}

if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  $SUDO apt-get update -q
fi
FF_SRC_VER="$(ff_source_version)"
[ -n "$FF_SRC_VER" ] || { $SUDO apt-get update -q; FF_SRC_VER="$(ff_source_version)"; }
[ -n "$FF_SRC_VER" ] || { echo "setup: no ffmpeg source package found" >&2; exit 1; }

KEY="$(printf '%s\n' "$FF_SRC_VER" "${FF_OPTS[@]}" | sha1sum | cut -c1-12)"
FF_PREFIX="$CACHE/ffmpeg-${FF_SRC_VER//[:~]/_}-$KEY"
if [ ! -f "$FF_PREFIX/.done" ]; then
  T0=$(date +%s)
  WORK="$CACHE/ffmpeg-build-$KEY"
  rm -rf "$WORK" && mkdir -p "$WORK"
  (cd "$WORK" && apt-get source --download-only "ffmpeg=$FF_SRC_VER" >/dev/null)
  TARBALL="$(ls "$WORK"/ffmpeg_*.orig.tar.* | head -n1)"
  mkdir -p "$WORK/src" && tar -xf "$TARBALL" -C "$WORK/src" --strip-components=1
  (cd "$WORK/src" && ./configure --prefix="$FF_PREFIX" "${FF_OPTS[@]}" >"$WORK/configure.log" 2>&1) \
    || { tail -n 40 "$WORK/config.log" 2>/dev/null || true; tail -n 40 "$WORK/src/ffbuild/config.log"; exit 1; }
  make -C "$WORK/src" -j"$(nproc)" >"$WORK/make.log" 2>&1 || { tail -n 60 "$WORK/make.log"; exit 1; }
  make -C "$WORK/src" install >"$WORK/install.log" 2>&1
  touch "$FF_PREFIX/.done"
  rm -rf "$WORK"
  echo "setup: FFmpeg $FF_SRC_VER built in $(( $(date +%s) - T0 )) s into $FF_PREFIX"
else
  echo "setup: FFmpeg $FF_SRC_VER cached in $FF_PREFIX (0 s)"
fi
ln -sfn "$FF_PREFIX" "$CACHE/ffmpeg-current"

# ---- Wine prefix -------------------------------------------------------------
export WINEPREFIX="${WINEPREFIX:-$CACHE/wine}"
export WINEARCH=win32 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/.orv-ready" ]; then
  echo "setup: creating Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  # The first program run in a new prefix finishes its set-up; do it here, not in a test.
  timeout 300 wine cmd.exe /c exit >/dev/null 2>&1 || true
  wineserver -w || true
  touch "$WINEPREFIX/.orv-ready"
fi
# Windows are left unmanaged: there is no window manager on the test displays, and with
# one expected Wine waits two seconds for it whenever an active window closes.
if [ ! -f "$WINEPREFIX/.orv-unmanaged" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  touch "$WINEPREFIX/.orv-unmanaged"
fi
echo "setup: done"
