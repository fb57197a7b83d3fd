#!/usr/bin/env bash
# The installed package as an ordinary user meets it: a new user starts `quorvin` from their
# home folder, reaches the menu and makes a player, whose file lands in their own
# ~/.local/share/quorvin/Players; the editor opens a level of theirs. Run as root, on a machine
# (or a root made by tools/check-on-debian.sh) where the package is installed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
user=quorvin-player
[ "$(id -u)" -eq 0 ] || { echo "check-installed: needs root (to make the user)" >&2; exit 1; }
[ -x /usr/games/quorvin ] || { echo "check-installed: the package is not installed" >&2; exit 1; }
id -u "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
rm -rf "$home/.local/share/quorvin"

# What the check reads of the repository, where the user can read it.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/tests" "$copy/Levels"
cp -r "$repo/tests/smoke" "$repo/tests/packaging" "$copy/tests/"
cp "$repo/Levels/level2.lvl" "$copy/Levels/"
chmod -R a+rX "$copy"
version=$(/usr/games/quorvin --version | awk '{print $NF}')

runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games \
  LANG=C.UTF-8 bash -c 'cd "$HOME" && exec bash "$1/tests/packaging/installed_smoke.sh" --system "$1" "$2"' _ "$copy" "$version"
player=$home/.local/share/quorvin/Players/SMOKE.sco
[ -f "$player" ] || { echo "check-installed: no player file at $player" >&2; exit 1; }
echo "check-installed: passed ($player, $(stat -c %s "$player") bytes)"
