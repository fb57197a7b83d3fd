#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder and checks it:
#   tools/check-package.sh <build-folder>
# Lists its files, checks that its Depends were found from the programs' libraries (SDL and
# SDL_mixer of the release in use), its fields and its layout, that the game's own code is
# built hardened (its objects, and hardening-check on the packaged programs), and runs lintian,
# which must report no errors (its warnings are shown).
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "check-package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "check-package: $tool not found, package not checked"; exit 77; }
done

rm -f "$build"/quorvin_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack failed"
debs=("$build"/quorvin_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single quorvin_*.deb in $build"
deb=${debs[0]}
echo "check-package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "quorvin_${version}_${arch}.deb" ] || fail "file name is not quorvin_${version}_${arch}.deb"
[ "$(field Package)" = quorvin ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
echo "Depends: $depends"
grep -qE '(^|, )libsdl2-2\.0-0( |,|$)|(^|, )libsdl2[-0-9.a-z]*( |,|$)' <<<"$depends" || fail "Depends names no SDL 2 library"
grep -qE '(^|, )libsdl2-mixer[-0-9.a-z]*( |,|$)' <<<"$depends" || fail "Depends names no SDL_mixer library"
grep -qw zenity <<<"$(field Recommends)" || fail "Recommends does not name zenity"

listing=$(dpkg-deb -c "$deb")
echo "$listing"
paths=$(awk '{ print $NF }' <<<"$listing" | sed 's#^\./#/#')
for path in /usr/games/quorvin /usr/games/quorvin-editor /usr/share/quorvin/Levels/level1.lvl \
            /usr/share/applications/quorvin.desktop /usr/share/applications/quorvin-editor.desktop \
            /usr/share/icons/hicolor/256x256/apps/quorvin.png /usr/share/metainfo/quorvin.metainfo.xml \
            /usr/share/man/man6/quorvin.6.gz /usr/share/man/man6/quorvin-editor.6.gz \
            /usr/share/doc/quorvin/copyright /usr/share/doc/quorvin/changelog.gz; do
  grep -qxF "$path" <<<"$paths" || fail "$path is not in the package"
done
grep -v '^/usr/' <<<"$paths" | grep -vx '/' | grep -q . && fail "files outside /usr: $(grep -v '^/usr/' <<<"$paths" | grep -vx '/')"

# The programs go in stripped.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for program in quorvin quorvin-editor; do
  file "$scratch/usr/games/$program" 2>/dev/null | grep -q 'not stripped' && fail "$program is not stripped"
  readelf -S "$scratch/usr/games/$program" | grep -q '\.debug_info' && fail "$program carries debugging information"
done

# The game's own code is built hardened (cmake/Hardening.cmake): most of its objects call the
# stack protector, and some the fortified functions, where the compiler could not prove an access
# in bounds.
objects=$(find "$build/CMakeFiles" -path '*.dir/src/*' -name '*.o' | sort)
[ -n "$objects" ] || fail "no objects of the game's own code in $build/CMakeFiles"
total=0 protected=0 fortified=0
while read -r object; do
  calls=$(nm -u "$object" | awk '{ print $NF }')
  total=$((total + 1))
  grep -qx '__stack_chk_fail' <<<"$calls" && protected=$((protected + 1))
  grep -v '^__stack_chk_fail$' <<<"$calls" | grep -qE '^__[a-z0-9_]+_chk$' && fortified=$((fortified + 1))
done <<<"$objects"
echo "check-package: of the game's $total objects, $protected call the stack protector, $fortified fortified functions"
[ $((protected * 2)) -ge "$total" ] || fail "fewer than half the game's objects call the stack protector"
[ "$fortified" -gt 0 ] || fail "none of the game's objects calls a fortified function"
if command -v hardening-check >/dev/null; then
  # A program is marked for control-flow protection only where everything it links is. On a
  # release whose own packages are built without it (dpkg-buildflags gives no -fcf-protection,
  # Debian 12), its static libraries are not, and that check is left out, as for those packages.
  skip=()
  dpkg-buildflags --get CFLAGS | grep -q -- '-fcf-protection' || skip=(--nocfprotection)
  hardening-check "${skip[@]}" "$scratch/usr/games/quorvin" "$scratch/usr/games/quorvin-editor" ||
    fail "hardening-check finds the programs unprotected"
else
  echo "check-package: hardening-check (devscripts) not found, not run"
fi

if command -v lintian >/dev/null; then
  report=$(lintian --allow-root --pedantic --display-info "$deb" 2>&1 || true)
  echo "lintian:"
  echo "${report:-  (nothing to report)}"
  grep -q '^E: ' <<<"$report" && fail "lintian reports errors"
else
  echo "check-package: lintian not found, not run"
fi
echo "check-package: passed"
