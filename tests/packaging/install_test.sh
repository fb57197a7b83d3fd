#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR with the prefix /usr, as the Debian package holds it,
# and checks what lands where: the programs in games, their data under share, each desktop entry
# with its icon and window class, the AppStream metainfo with the project's version, and the
# manual pages; the desktop and AppStream files pass their validators.
set -euo pipefail
root=$1 build=$2 version=$3
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
cd "$dest"

# Exactly these files, and no others.
expected=(usr/games/quorvin usr/games/quorvin-editor
          usr/share/applications/quorvin.desktop usr/share/applications/quorvin-editor.desktop
          usr/share/metainfo/quorvin.metainfo.xml
          usr/share/man/man6/quorvin.6.gz usr/share/man/man6/quorvin-editor.6.gz
          usr/share/doc/quorvin/copyright usr/share/doc/quorvin/changelog.gz)
for size in 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quorvin.png"
             "usr/share/icons/hicolor/${size}x${size}/apps/quorvin-editor.png")
done
for level in "$root"/Levels/level*.lvl; do
  expected+=("usr/share/quorvin/Levels/$(basename "$level")")
done
missing=$(comm -23 <(printf '%s\n' "${expected[@]}" | sort) <(find usr -type f | sort))
extra=$(comm -13 <(printf '%s\n' "${expected[@]}" | sort) <(find usr -type f | sort))
[ -z "$missing" ] || fail "not installed: $missing"
[ -z "$extra" ] || fail "installed but not expected: $extra"
[ "$(ls usr/share/quorvin/Levels | wc -l)" -ge 15 ] || fail "fewer than 15 shipped levels"
# An installed program finds its levels at <its folder>/../share/quorvin/Levels.
[ -d usr/games/../share/quorvin/Levels ] || fail "no share/quorvin/Levels beside the programs' folder"
for program in quorvin quorvin-editor; do
  [ -x "usr/games/$program" ] || fail "$program is not executable"
done
cmp -s "usr/share/quorvin/Levels/level1.lvl" "$root/Levels/level1.lvl" || fail "level1.lvl changed on the way"

# Each desktop entry starts its program, shows its icon, and names the window class the
# program's window has, so that the desktop puts the running window under the entry.
for program in quorvin quorvin-editor; do
  entry=usr/share/applications/$program.desktop
  key() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(key Exec)" = "$program" ] || fail "$entry: Exec is '$(key Exec)'"
  [ "$(key Icon)" = "$program" ] || fail "$entry: Icon is '$(key Icon)'"
  [ "$(key StartupWMClass)" = "$program" ] || fail "$entry: StartupWMClass is '$(key StartupWMClass)'"
  cmp -s "usr/share/icons/hicolor/48x48/apps/$program.png" "$root/assets/icons/$program-48.png" ||
    fail "the 48 px icon of $program is not the committed one"
done
cmp -s usr/share/icons/hicolor/48x48/apps/quorvin.png usr/share/icons/hicolor/48x48/apps/quorvin-editor.png &&
  fail "the game and the editor have the same icon"

metainfo=usr/share/metainfo/quorvin.metainfo.xml
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" "$metainfo" ||
  fail "the metainfo's release is not version $version with a date"
grep -q '<launchable type="desktop-id">quorvin.desktop</launchable>' "$metainfo" || fail "no launchable"
zcat usr/share/doc/quorvin/changelog.gz | head -n1 | grep -q "^quorvin ($version) " ||
  fail "the changelog's first entry is not version $version"
for page in quorvin quorvin-editor; do
  zcat "usr/share/man/man6/$page.6.gz" | grep -q '^\.SH NAME' || fail "$page.6 has no NAME section"
  gzip -t "usr/share/man/man6/$page.6.gz" || fail "$page.6.gz is not a gzip file"
done

skipped=""
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate usr/share/applications/quorvin.desktop usr/share/applications/quorvin-editor.desktop ||
    fail "desktop-file-validate"
else
  skipped+=" desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  # The project has no domain of its own and no home page yet: an id in reverse-DNS form and a
  # home page URL cannot be given, and those are the only issues allowed.
  report=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1 || true)
  issues=$(grep -E '^[EW]: ' <<<"$report" | grep -vE ' (cid-desktopapp-is-not-rdns|url-homepage-missing)( |$)' || true)
  [ -z "$issues" ] || fail "appstreamcli: $issues"
  grep -qE '^E: ' <<<"$report" && fail "appstreamcli: $report"
else
  skipped+=" appstreamcli"
fi
if command -v man >/dev/null; then
  for page in quorvin quorvin-editor; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$page.6: $warnings"
  done
else
  skipped+=" man"
fi
[ -z "$skipped" ] || echo "install test: not found, so not run:$skipped"
echo "install test: passed"
