#!/usr/bin/env bash
# Fetches Debian's source packages of the C/C++ libraries the desktop build links, for the web
# build. Uses a private apt state under the build folder (its own sources list and lists
# directory), so the system's apt configuration is never touched. Unpacks each package with its
# Debian patches applied. Usage: fetch-sources.sh OUT_DIR
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
apt_dir=$out/apt
src_dir=$out/src
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir"

. /etc/os-release
codename=${VERSION_CODENAME:-bookworm}
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
  > "$apt_dir/sources.list"
opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
      -o "APT::Sandbox::User=root" -q)

# Source package -> the binary package the desktop build links: fetch exactly its version.
declare -A binary=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [recastnavigation]=librecast-dev
                   [imgui]=libimgui-dev [sqlite3]=libsqlite3-dev)
need_update=1
for pkg in "${!binary[@]}"; do
  if [ -f "$src_dir/$pkg.done" ]; then continue; fi
  if [ $need_update = 1 ]; then apt-get "${opts[@]}" update; need_update=0; fi
  version=$(dpkg-query -W -f='${source:Version}' "${binary[$pkg]}" 2>/dev/null || true)
  spec=$pkg
  if [ -n "$version" ]; then spec="$pkg=$version"; fi
  work=$src_dir/$pkg.tmp
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get "${opts[@]}" source --download-only "$spec")
  dsc=$(ls "$work"/*.dsc | head -n1)
  (cd "$work" && dpkg-source --no-check -x "$(basename "$dsc")" tree >/dev/null)
  rm -rf "$src_dir/$pkg" && mv "$work/tree" "$src_dir/$pkg"
  rm -rf "$work"
  echo "$spec" > "$src_dir/$pkg.done"
  echo "web: source of $spec in $src_dir/$pkg"
done
