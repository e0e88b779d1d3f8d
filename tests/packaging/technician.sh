#!/usr/bin/env bash
# Builds the Debian package and checks it as a school's technician would meet
# it: what dpkg says of it, every file it must hold (and nothing else), the
# installed programs run from the installed paths, the menu and software-centre
# entries, the manual pages, lintian, and an install and purge with dpkg into a
# throw-away root that leaves no file behind.
# Usage: tests/packaging/technician.sh   (from scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."

version=$(sed -nE 's/^project\(Verbanto VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
bash scripts/package.sh
deb=build-package/verbanto_${version}_$arch.deb
programs=$(cat build-package/packaging/programs.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0 failed=0
check() { # check DESCRIPTION COMMAND...
  local description=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $description"
    [ -z "$out" ] || sed 's/^/  /' <<<"$out"
  fi
}
equal() { [ "$1" = "$2" ] || { printf 'got:      %s\nexpected: %s\n' "$1" "$2"; return 1; }; }
contains() { grep -qE -- "$2" <<<"$1" || { printf '%s\nhas no match for %s\n' "$1" "$2"; return 1; }; }
lacks() { ! grep -E -- "$2" <<<"$1"; }

if [ ! -f "$deb" ]; then
  echo "FAIL: scripts/package.sh made no $deb"
  echo "technician: 0 passed, 1 failed"
  exit 1
fi
echo "Package: $deb, $(stat -c %s "$deb") bytes"
for tool in verbanto-lib verbanto-scores; do
  grep -qx "$tool" <<<"$programs" || echo "NOTE: $tool is not built yet: the package holds neither it nor its manual page"
done

# What dpkg says of the package.
info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
echo "$info"
check "Package is verbanto" equal "$(field Package)" verbanto
check "Version is the project's" equal "$(field Version)" "$version"
check "Architecture is the build machine's" equal "$(field Architecture)" "$arch"
check "Section is education" equal "$(field Section)" education
check "the maintainer has a name and an address" contains "$(field Maintainer)" '^[^<]+ <[^@>]+@[^>]+>$'
description=$(field Description)
check "the description's summary is one short line" contains "$(head -n1 <<<"$description")" '^[a-z].{10,78}$'
check "the description has a body of lines that fit" lacks "$(tail -n +2 <<<"$description" | grep -c . || true)" '^0$'
check "no line of the description is longer than 80" lacks "$description" '^.{81}'
depends=$(field Depends)
for library in libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libfontconfig1 libqt6texttospeech6; do
  check "Depends names $library" contains "$depends" "(^|, )$library( |,|$)"
done
check "Depends names no development package" lacks "$depends" '-dev( |,|$)'
check "Depends gives versions found by dpkg-shlibdeps" contains "$depends" 'libqt6core6 \(>= 6'
recommends=$(field Recommends)
for package in speech-dispatcher speech-dispatcher-espeak-ng qt6-speech-speechd-plugin; do
  check "Recommends names $package" contains "$recommends" "(^|, )$package(,|$)"
done
check "the speech service is only recommended" lacks "$depends" 'speech-dispatcher|speechd'
contents=$(dpkg-deb --contents "$deb")
check "every file and folder belongs to root" equal "$(awk '$2 != "root/root"' <<<"$contents")" ""
check "nothing is writable by group or others" lacks "$contents" '^.....w|^........w'

# Every file the package must hold, and nothing else.
root=$work/root
dpkg -x "$deb" "$root"
expected=(
  usr/bin/verbanto
  usr/lib/verbanto/verbanto
  usr/lib/verbanto/verblang.hlp
  usr/lib/verbanto/SPANISH.DAT usr/lib/verbanto/FRENCH.DAT
  usr/lib/verbanto/GERMAN.DAT usr/lib/verbanto/ITALIAN.DAT
  usr/share/applications/verbanto.desktop
  usr/share/metainfo/io.github.verbanto.Tutor.metainfo.xml
  usr/share/doc/verbanto/copyright usr/share/doc/verbanto/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/verbanto.png")
done
for program in $programs; do
  expected+=("usr/share/man/man1/$program.1.gz")
  [ "$program" = verbanto ] || expected+=("usr/bin/$program")
done
held=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
check "the package holds exactly the expected files" \
  equal "$held" "$(printf '%s\n' "${expected[@]}" | sort)"
for program in $programs; do
  check "$program on the PATH is executable" test -x "$root/usr/bin/$program"
done
for size in 16 32 48 64 128 256; do
  check "the ${size}px icon is ${size}x$size" contains \
    "$(file "$root/usr/share/icons/hicolor/${size}x$size/apps/verbanto.png")" "PNG image data, $size x $size,"
done

# The programs, run from the installed paths without a display, for a user
# with an empty home.
export HOME=$work/home QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME VERBANTO_FOLDER
mkdir -p "$HOME"
for program in $programs; do
  check "$program --version prints $version" equal "$("$root/usr/bin/$program" --version 2>&1)" "$program $version"
done
folder=$HOME/.local/share/verbanto
check "the launcher gives the user a working folder with the sample libraries" \
  test -w "$folder/SPANISH.DAT" -a -w "$folder/FRENCH.DAT" -a -w "$folder/GERMAN.DAT" -a -w "$folder/ITALIAN.DAT"
check "the installed tutor starts, loads a sample library and draws its window" \
  "$root/usr/bin/verbanto" --load "$folder/GERMAN.DAT" --screenshot "$work/window.png"
check "the window's picture was saved" contains "$(file "$work/window.png")" 'PNG image data'
sample_info=$("$root/usr/bin/verbanto-lib" info "$root/usr/lib/verbanto/SPANISH.DAT" 2>&1 || true)
check "verbanto-lib info reads the language of an installed sample library" contains "$sample_info" '^Language: Spanish$'
check "verbanto-lib info counts the entries of an installed sample library" contains "$sample_info" '^Total: [1-9][0-9]*$'

# The menu entry, the software-centre entry and the manual pages as installed.
desktop=$root/usr/share/applications/verbanto.desktop
check "desktop-file-validate passes the menu entry" equal "$(desktop-file-validate "$desktop" 2>&1)" ""
check "the menu entry starts the launcher" contains "$(grep '^Exec=' "$desktop")" '^Exec="?/usr/bin/verbanto"?$'
check "the menu entry is in Education" contains "$(grep '^Categories=' "$desktop")" '^Categories=Education;Languages;'
check "appstreamcli validate passes the software-centre entry" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.verbanto.Tutor.metainfo.xml"
for program in $programs; do
  check "man shows the page of $program" contains \
    "$(LC_ALL=C.UTF-8 MANWIDTH=1000 man --warnings -l "$root/usr/share/man/man1/$program.1.gz" 2>&1 | col -bx)" \
    "^ +$program - [a-z]"
done

# lintian, Debian's checker: no error. Its warnings are listed.
lint=$(lintian --display-level ">=info" "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "lintian:"
sed 's/^/  /' <<<"${lint:-(nothing to report)}"
check "lintian reports no error" lacks "$lint" '^E: '

# Installed and purged with dpkg in a root of its own: nothing remains.
target=$work/target
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/lib/dpkg/triggers"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$target" --force-depends --log=/dev/null)
# Without root the files are owned by root only in fakeroot's eyes.
[ "$(id -u)" -eq 0 ] || dpkg_root=(fakeroot "${dpkg_root[@]}" --force-not-root)
check "dpkg installs the package" "${dpkg_root[@]}" --install "$deb"
listed=$("${dpkg_root[@]}" --listfiles verbanto | sed "s|^|$target|" | while read -r path; do
  [ -d "$path" ] || echo "${path#"$target"}"
done | sort)
check "dpkg lists every file of the package" equal "$listed" "$(printf '/%s\n' "${expected[@]}" | sort)"
check "dpkg purges the package" "${dpkg_root[@]}" --purge verbanto
check "nothing of the package remains after the purge" \
  equal "$(cd "$target" && find . ! -path './var/lib/dpkg*' ! -type d)" ""

echo "technician: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
