#!/usr/bin/env bash
# Installs what the Windows build and its tests need, and fetches the source packages it cross-builds. Everything
# fetched goes to the cache folder given as $1, never into the tree.
set -euo pipefail
cache=${1:?cache folder}

packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  nsis wine wine64 nasm ninja-build zip unzip dpkg-dev
)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The source packages come through an apt configuration of this build's own: the system's lists, turned into source
# lists, with their indexes in the cache, so the machine's apt set-up stays as it was.
sources=(qt6-base sqlite3 libjpeg-turbo yaml-cpp)
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$cache/src"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
need_fetch=0
for package in "${sources[@]}"; do
  [ -e "$cache/src/$package.done" ] || need_fetch=1
done
[ $need_fetch -eq 0 ] && exit 0

mkdir -p "$apt_dir/parts" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for list in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*$/Types: deb-src/' "$list" >"$apt_dir/parts/$(basename "$list")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
fi
apt-get "${apt_opts[@]}" update -qq
for package in "${sources[@]}"; do
  [ -e "$cache/src/$package.done" ] && continue
  rm -rf "$cache/src/$package"
  mkdir -p "$cache/src/$package"
  (cd "$cache/src/$package" && apt-get "${apt_opts[@]}" source --download-only "$package" &&
    dpkg-source --no-check -x ./*.dsc tree >/dev/null)
  touch "$cache/src/$package.done"
done
