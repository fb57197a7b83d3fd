#!/usr/bin/env bash
# Builds the Debian package from a configured and built build folder and checks it:
#   tools/check-package.sh <build-folder>
# Lists its files, checks that its Depends were found from the programs' libraries (SDL and
# SDL_mixer of the release in use), its fields and its layout, the notices of what is linked in
# statically, that the game's own code is built hardened (its objects, and hardening-check on
# the packaged programs), runs lintian, which must report no errors (its warnings are shown),
# and builds the package a second time, which must give the same bytes.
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
# The game draws its own box where SDL's cannot show, so zenity may be suggested, no more.
grep -qw zenity <<<"$(field Recommends 2>/dev/null || true)" && fail "Recommends names zenity"
grep -qw zenity <<<"$(field Suggests)" || fail "Suggests does not name zenity"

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

# Every library linked into the programs whole (a static archive of the system's on their link
# line) is named in Static-Built-Using with the version of its Debian source, and the package's
# copyright file carries its notices: each holder its own copyright file names outside debian/,
# and the full text of each of their licences.
words() { grep -vx ' *\. *' | tr -s '[:space:]' ' '; }
notices=$(words <"$scratch/usr/share/doc/quorvin/copyright")
static=$(field Static-Built-Using || true)
echo "Static-Built-Using: ${static:-(none)}"
for program in quorvin quorvin-editor; do
  link=$build/CMakeFiles/$program.dir/link.txt
  [ -f "$link" ] || fail "no $link: the check reads the link line of a Makefile build"
  tr ' ' '\n' <"$link" | grep -E '^/.*\.a$' | grep -v "^$build/" || true
done | sort -u >"$scratch/static-libraries"
while read -r library; do
  [ -n "$library" ] || continue
  owner=$(dpkg-query -S "$library" 2>/dev/null | sed 's/:.*//' | head -n 1)
  [ -n "$owner" ] || fail "$library, linked into the programs, belongs to no installed package"
  source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$owner")
  grep -qF "$source" <<<"$static" || fail "Static-Built-Using does not name $source ($library)"
  their=/usr/share/doc/$owner/copyright
  [ -f "$their" ] || fail "$owner has no copyright file to take $library's notices from"
  # The machine-readable copyright file: holders and licence names of the Files paragraphs that
  # are not the packaging's, then the text of each of those licences.
  awk -v RS= '/^Files:/ && !/^Files: *debian\// {
      n = split($0, lines, "\n"); field = ""
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^[A-Za-z-]+:/) { field = lines[i]; sub(/:.*/, "", field); value = lines[i]; sub(/^[^:]*: */, "", value) }
        else { value = lines[i] }
        if (field == "Copyright") { print "holder", value }
        if (field == "License" && lines[i] ~ /^License:/) {
          m = split(value, names, / or /); for (j = 1; j <= m; j++) print "licence", names[j]
        }
      }
    }' "$their" | sed -E 's/^(holder) [0-9, -]*(\([cC]\))? */\1 /; s/ *<[^>]*>//' >"$scratch/their-notices"
  while read -r kind what; do
    case $kind in
      holder) grep -qiF "$what" <<<"$notices" || fail "the copyright file does not name $what ($library)" ;;
      licence)
        text=$(awk -v RS= -v name="$what" '$0 ~ "^License: *" name "[ \t]*\n" { sub(/^[^\n]*\n/, ""); print }' "$their" | words)
        [ -n "$text" ] || fail "$their has no text of the $what licence"
        grep -qF -- "$text" <<<"$notices" || fail "the copyright file lacks the full $what licence of $library" ;;
    esac
  done < <(sort -u "$scratch/their-notices")
  echo "check-package: $library ($source): its holders and licences are in the copyright file"
done <"$scratch/static-libraries"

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
  # The programs must have what the release's own have. A program is marked for control-flow
  # protection only where everything it links is, and Debian's C start-up files are not (on 12
  # and 13 no program of the release has the mark); newer hardening-checks also ask for ARM's
  # branch protection on any processor. A check that the release's own dpkg fails is left out.
  reference=$(hardening-check "$(command -v dpkg)" 2>&1 || true)
  skip=()
  grep -q 'Control flow integrity: no' <<<"$reference" && skip+=(--nocfprotection)
  grep -q 'Branch Protection: no' <<<"$reference" && skip+=(--nobranchprotection)
  echo "check-package: hardening-check ${skip[*]} (what dpkg of this release lacks is left out)"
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
# The same bytes from a second build of the same commit: configured alike in a folder of its
# own (elsewhere, so the build's folder must not show in the programs either), built and
# packaged again. Tests and benchmarks do not go into the package and are left out of it. The
# folder is inside the first one, on its file system: CPack counts the folders' own sizes into
# Installed-Size as the file system has them, and tmpfs has other sizes than ext4.
second="$build/second-package-build"
rm -rf "$second"
trap 'rm -rf "$scratch" "$second"' EXIT
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -n 1; }
options=(-G "$(cache CMAKE_GENERATOR)" -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)"
         -DCMAKE_C_COMPILER="$(cache CMAKE_C_COMPILER)" -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)"
         -DCMAKE_C_FLAGS="$(cache CMAKE_C_FLAGS)" -DCMAKE_CXX_FLAGS="$(cache CMAKE_CXX_FLAGS)"
         -DCMAKE_EXE_LINKER_FLAGS="$(cache CMAKE_EXE_LINKER_FLAGS)")
while IFS= read -r option; do options+=("-D$option"); done < <(grep -E '^QUORVIN_[A-Z_]+:(BOOL|STRING)=' "$build/CMakeCache.txt")
options+=(-DQUORVIN_TESTS=OFF -DQUORVIN_BENCH=OFF)
source_dir=$(cache CMAKE_HOME_DIRECTORY)
echo "check-package: building it again in a folder of its own"
cmake -S "$source_dir" -B "$second" "${options[@]}" >"$scratch/second.log" 2>&1 &&
  cmake --build "$second" -j"$(nproc)" --target quorvin quorvin-editor >>"$scratch/second.log" 2>&1 &&
  (cd "$second" && cpack -G DEB >>"$scratch/second.log" 2>&1) ||
  { tail -n 30 "$scratch/second.log" >&2; fail "the second build failed"; }
again=("$second"/quorvin_*.deb)
cmp "$deb" "${again[0]}" || fail "the second build's package differs from the first's"
echo "check-package: the second build's package is the same, byte for byte"
echo "check-package: passed"
