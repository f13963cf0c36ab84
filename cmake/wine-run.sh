#!/bin/sh
# Runs one Windows program of the build under Wine, as CMake's cross-compiling emulator.
# - LC_ALL=zh_CN.UTF-8: Wine takes its ANSI and OEM code pages from the locale's name (936,
#   the Chinese console CLIB's users have); the name is parsed by Wine itself, so the glibc
#   locale need not be generated.
# - The Wine prefix lives in the build tree (CLIB_WINEPREFIX or <build>/wine-prefix), so a
#   build never touches ~/.wine; it is created on first use.
# - One wineserver is kept alive (-p) across the programs of a test run: every program start
#   otherwise pays for a new server.
set -eu

build_dir=${CLIB_WINE_BUILD_DIR:-}
if [ -z "$build_dir" ]; then
  # The program's folder is inside the build tree; climb to the folder holding CMakeCache.txt.
  dir=$(cd "$(dirname "$1")" 2>/dev/null && pwd || pwd)
  while [ "$dir" != "/" ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  # A program outside any build tree gets a folder of its own user, never the working folder
  # (which may be the source tree).
  if [ -f "$dir/CMakeCache.txt" ]; then build_dir=$dir; else build_dir="${TMPDIR:-/tmp}/clib-wine-$(id -u)"; fi
  mkdir -p "$build_dir"
fi

export WINEPREFIX="${CLIB_WINEPREFIX:-$build_dir/wine-prefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export LC_ALL=zh_CN.UTF-8
unset DISPLAY

wine=
for candidate in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null 2>&1; then wine=$candidate; break; fi
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 or wine found (Debian: apt-get install wine)" >&2
  exit 127
fi
wineserver=wineserver
for candidate in wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
  if command -v "$candidate" >/dev/null 2>&1; then wineserver=$candidate; break; fi
done

# Creating the prefix is done once, under a lock, so parallel tests do not race on it.
mkdir -p "$WINEPREFIX"
# Drive B: of the prefix is a folder of the build tree, so that CLIB's default debug log
# ("B:\debug_CLIB.txt") can be written and read back. The link is made under the same lock,
# once, and never replaced: a program of a parallel test must never find B: missing.
if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -e "$WINEPREFIX/dosdevices/b:" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot -i >/dev/null 2>&1 || true
      "$wineserver" -w || true
    fi
    if [ ! -e "$WINEPREFIX/dosdevices/b:" ] && [ -d "$WINEPREFIX/dosdevices" ]; then
      mkdir -p "$build_dir/drive-b"
      ln -s "$build_dir/drive-b" "$WINEPREFIX/dosdevices/b:" 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi

# Wine names Unix files in the character set of the glibc locale: without a zh_CN.UTF-8
# locale that is ASCII, and no Windows path with Chinese characters can be created. Where the
# system lacks the locale it is generated once into the build tree.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\{0,1\}8' && command -v localedef >/dev/null 2>&1; then
  locales="$build_dir/locales"
  if [ ! -d "$locales/zh_CN.UTF-8" ]; then
    mkdir -p "$locales"
    (
      flock 9
      if [ ! -d "$locales/zh_CN.UTF-8" ]; then
        rm -rf "$locales/partial"
        localedef -i zh_CN -f UTF-8 "$locales/partial" >/dev/null 2>&1 &&
          mv "$locales/partial" "$locales/zh_CN.UTF-8" || true
      fi
    ) 9>"$locales.lock"
  fi
  if [ -d "$locales/zh_CN.UTF-8" ]; then export LOCPATH="$locales"; fi
fi

# A persistent server: it stays up when the last program ends (here 60 s), so the next test
# reuses it. Starting it when one already runs is harmless.
"$wineserver" -p60 >/dev/null 2>&1 || true

# Wine starts its service processes from the first program of a server, and they inherit
# that program's standard streams: were those CTest's pipes, CTest would wait for the services
# to end (the server's whole persistence). The program writes into files instead, which are
# then copied to the real streams.
streams=$(mktemp -d "${TMPDIR:-/tmp}/clib-wine-run.XXXXXX")
trap 'rm -rf "$streams"' EXIT
# A program that ends with a failure before writing anything never started (every test
# program writes its first line at once): it is started once more.
status=0
"$wine" "$@" >"$streams/out" 2>"$streams/err" </dev/null || status=$?
if [ "$status" -ne 0 ] && [ ! -s "$streams/out" ] && [ ! -s "$streams/err" ]; then
  status=0
  "$wine" "$@" >"$streams/out" 2>"$streams/err" </dev/null || status=$?
fi
case " $* " in
  # CMake reads the test list line by line; the runtime's CR LF line ends would stay in names.
  *" --gtest_list_tests "*) tr -d '\r' <"$streams/out" ;;
  *) cat "$streams/out" ;;
esac
cat "$streams/err" >&2
exit "$status"
