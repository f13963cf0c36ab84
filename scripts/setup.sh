#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, as scripts/packages.txt lists them:
#
#   scripts/setup.sh PURPOSE...     (demo, suite, windows, blender, clang, format, or all)
#
# Packages already installed are left alone. The rest are installed with apt-get when this runs
# as root, else with sudo where it needs no password (sudo -n: a build never waits at a prompt).
# Where neither is possible it prints the one command that installs them and fails, so that
# nothing is built without them.
set -euo pipefail

list="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/packages.txt"

names=() uses=() about=()
while read -r name purposes description; do
  case "$name" in '' | '#'*) continue ;; esac
  names+=("$name") uses+=(",$purposes,") about+=("$description")
done <"$list"

known=$(printf '%s\n' "${uses[@]}" | tr ',' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ')
if [ $# -eq 0 ]; then
  echo "usage: $0 PURPOSE... (purposes: ${known}all)" >&2
  exit 2
fi
for purpose in "$@"; do
  case " ${known}all " in
    *" $purpose "*) ;;
    *)
      echo "$0: no package serves '$purpose' (purposes: ${known}all)" >&2
      exit 2
      ;;
  esac
done

wanted=()
for i in "${!names[@]}"; do
  for purpose in "$@"; do
    if [ "$purpose" = all ] || [[ "${uses[$i]}" == *",$purpose,"* ]]; then
      wanted+=("$i")
      break
    fi
  done
done

if ! command -v dpkg-query >/dev/null; then
  echo "setup: not a Debian system (no dpkg-query); this needs the equivalents of:" >&2
  for i in "${wanted[@]}"; do printf '  %-22s %s\n' "${names[$i]}" "${about[$i]}" >&2; done
  exit 0
fi

missing=()
for i in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "${names[$i]}" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$i")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: the Debian packages for $* are installed"
  exit 0
fi

missing_names=()
echo "setup: these Debian packages are missing:"
for i in "${missing[@]}"; do
  printf '  %-22s %s\n' "${names[$i]}" "${about[$i]}"
  missing_names+=("${names[$i]}")
done

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "setup: installing them needs root, and sudo is not available without a password." >&2
  echo "Install them with" >&2
  echo "    sudo apt-get install ${missing_names[*]}" >&2
  echo "and run this command again." >&2
  exit 1
fi

echo "setup: installing them with ${as_root[*]:+${as_root[*]} }apt-get"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
  echo "setup: apt-get update failed; trying with the package lists at hand" >&2
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing_names[@]}"; then
  echo "setup: apt-get could not install ${missing_names[*]}" >&2
  exit 1
fi
