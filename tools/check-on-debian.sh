#!/usr/bin/env bash
# Runs the README's Test command, set-up included, in a fresh Debian root of the given suite, as a
# new user on that release would: `tools/check-on-debian.sh trixie` (or bookworm, testing, ...).
# The root is made with debootstrap from the mirror this machine's apt already uses, and holds a
# clone of the commit checked out here (HEAD), not the work tree's uncommitted changes.
#
#   -r DIR     make (or reuse) the root in DIR instead of a scratch folder; kept afterwards
#   -s STAGE   prepare: make the root and give it the set-up that the Play and Install commands
#              share (`.ci/install-deps`), which must bring no test tool; test: run the README's
#              Test command in a root that is prepared; all (the default): both
#   -i         first the README's Install command, on that set-up alone (it too must bring no
#              test tool); then the Test command, and after it the installed game started by an
#              ordinary user from their home folder (tools/check-installed.sh) and the package
#              checked (tools/check-package.sh)
#
# Needs root (debootstrap, mount, chroot). Whatever it mounts is unmounted when it ends, also
# when it fails or is interrupted.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
root="" stage=all install=0
while getopts "r:s:i" opt; do
  case $opt in
    r) root=$OPTARG ;;
    s) stage=$OPTARG ;;
    i) install=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { echo "usage: $0 [-r DIR] [-s prepare|test|all] [-i] SUITE" >&2; exit 2; }
suite=$1
case $stage in prepare|test|all) ;; *) echo "check-on-debian: no stage '$stage'" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "check-on-debian: needs root (debootstrap, mount, chroot)" >&2; exit 1; }

say() { echo "check-on-debian[$suite]: $*"; }

# What only the tests, CI and the package's checks use (.ci/install-deps --test): none of it may
# reach a machine that only builds, plays or installs the game.
test_tools=(clang lintian xvfb xdotool openbox imagemagick pulseaudio wmctrl appstream devscripts
            googletest libgtest-dev libgmock-dev libbenchmark-dev)
installed_packages() { in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Installed-Size}\n' | awk '$1 == "ii" { print $2, $3 }'; }
# Fails when a step added one of them: the packages it added, given what was installed before it.
no_test_tool_added() {
  local step=$1 before=$2 found
  found=$(installed_packages | awk 'NR == FNR { had[$1] = 1; next } !($1 in had) { print $1 }' <(echo "$before") - |
          grep -xF -f <(printf '%s\n' "${test_tools[@]}") | tr '\n' ' ' || true)
  [ -z "$found" ] || { echo "check-on-debian: $step installed test tools: $found" >&2; exit 1; }
}

# The Debian archive this machine's apt reads, from either format of its sources (not the
# security archive, which has no base system).
mirror() {
  local uri
  uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *//p' | tr ' ' '\n' |
        grep -v -- '-security' | head -n 1 || true)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
                         awk '{print $2}' | grep -v -- '-security' | head -n 1 || true)
  [ -n "$uri" ] || { echo "check-on-debian: no Debian mirror in this machine's apt sources" >&2; exit 1; }
  echo "$uri"
}

if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/quorvin-root.XXXXXX)
  # The folder becomes the root's "/": others must be able to pass through it, as on any system
  # (the tests that give up root's rights run as "nobody").
  chmod 755 "$root"
  scratch=1
else
  mkdir -p "$root"
  root=$(cd "$root" && pwd)
  scratch=0
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
finish() {
  local status=$?
  unmount_all
  if [ "$scratch" -eq 1 ] && ! grep -qs " $root/" /proc/mounts; then rm -rf "$root"; fi
  exit $status
}
trap finish EXIT
trap 'exit 130' INT TERM

mount_root() {
  mount -t proc proc "$root/proc" && mounted+=("$root/proc")
  mount -t sysfs sys "$root/sys" && mounted+=("$root/sys")
  mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
  mount -t tmpfs -o mode=1777 tmp "$root/tmp" && mounted+=("$root/tmp")
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# A command in the root with a clean environment, as a fresh login would have it.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive "$@"
}

# The first indented line after the README's paragraph that starts with the given word.
readme_command() {
  awk -v word="$1" '$0 ~ "^(## )?" word {found = 1} found && /^    [^ ]/ {sub(/^    /, ""); print; exit}' "$repo/README.md"
}

if [ "$stage" != test ]; then
  if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || { apt-get update -qq && apt-get install -y -qq debootstrap >/dev/null; }
    say "debootstrap from $(mirror)"
    # A suite newer than this debootstrap (a code name it has no script for) is made as sid is.
    script=()
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=(/usr/share/debootstrap/scripts/sid)
    debootstrap --variant=minbase "$suite" "$root" "$(mirror)" "${script[@]}" >"$root.debootstrap.log" 2>&1 ||
      { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
    rm -f "$root.debootstrap.log"
  fi
  # The archive's copy of a suite that moves (testing) can be past its Valid-Until date; that is
  # allowed in this scratch root alone.
  echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99quorvin-check"
  rm -rf "$root/root/quorvin"
  git -C "$repo" rev-parse HEAD >/dev/null
  git clone -q --no-hardlinks "$repo" "$root/root/quorvin"
  git -C "$root/root/quorvin" checkout -q "$(git -C "$repo" rev-parse HEAD)"
  mount_root
  say "the set-up of the Play and Install commands"
  before=$(installed_packages)
  in_root bash -c 'cd /root/quorvin && bash .ci/install-deps'
  # What it added, counted as apt's summary counts it (installed sizes, in decimal megabytes).
  say "$(installed_packages | awk 'NR == FNR { had[$1] = 1; next } !($1 in had) { n++; kb += $2 }
         END { printf "it added %d packages, %d MB", n, kb * 1024 / 1e6 }' <(echo "$before") -)"
  no_test_tool_added "the set-up" "$before"
  unmount_all
fi

if [ "$stage" != prepare ]; then
  [ -d "$root/root/quorvin" ] || { echo "check-on-debian: $root is not prepared" >&2; exit 1; }
  test_command=$(readme_command Test)
  [ -n "$test_command" ] || { echo "check-on-debian: no Test command in the README" >&2; exit 1; }
  mount_root
  say "versions: $(in_root bash -c '. /etc/os-release; echo "$PRETTY_NAME"'), $(in_root dpkg-query -W -f='gcc ${Version}, ' gcc) $(in_root dpkg-query -W -f='SDL ${Version}, ' libsdl2-dev) $(in_root dpkg-query -W -f='ImGui ${Version}' libimgui-dev)"
  if [ "$install" -eq 1 ]; then
    install_command=$(readme_command Install)
    [ -n "$install_command" ] || { echo "check-on-debian: no Install command in the README" >&2; exit 1; }
    say "$install_command"
    before=$(installed_packages)
    in_root bash -c "cd /root/quorvin && $install_command"
    no_test_tool_added "the Install command" "$before"
  fi
  say "$test_command"
  in_root bash -c "cd /root/quorvin && $test_command"
  if [ "$install" -eq 1 ]; then
    # With the test tools there now: the installed game started in an X server of its own, and
    # the package checked by this release's own lintian and hardening-check.
    in_root bash /root/quorvin/tools/check-installed.sh
    in_root bash -c "cd /root/quorvin && bash tools/check-package.sh build"
  fi
  unmount_all
  say "passed"
fi
say "$stage took $SECONDS s"
