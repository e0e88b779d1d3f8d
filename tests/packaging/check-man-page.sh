#!/usr/bin/env bash
# Checks a manual page as man and lintian read it, and against the program's
# own --help and --version.
# Usage: check-man-page.sh PAGE NAME VERSION [PROGRAM]
#   PAGE     the roff source of the page
#   NAME     the program's name, as the page's NAME line starts
#   VERSION  the project's version, in the page's heading and in --version
#   PROGRAM  the built program; without it only the page itself is checked
# The page must list exactly the options of --help (long and short), and every
# usage line of --help ("  NAME command ...") must stand in it as written.
set -euo pipefail
page=$1 name=$2 version=$3 program=${4:-}
failures=0
fail() {
  echo "FAIL: $name.1: $*" >&2
  failures=$((failures + 1))
}

# man's warnings, as lintian asks for them.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
           man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "man warns: $warnings"

# The page as text, one paragraph a line, without bold or underlining.
text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null | col -bx)
[ -n "$text" ] || fail "renders to nothing"
grep -Eq "^\.TH $(tr '[:lower:]' '[:upper:]' <<<"$name") 1 [0-9-]+ \"Verbanto $version\"" "$page" ||
  fail "the heading is not .TH ${name^^} 1 DATE \"Verbanto $version\""
grep -Eq "^ +$name - [a-z]" <<<"$text" || fail "the NAME line is not \"$name - what it does\""

# Options: a dash or two after a blank, a bracket, a bar or a comma.
options() {
  grep -oE '(^|[][ ,|(])--?[a-zA-Z?][-a-zA-Z]*' | sed -E 's/^[][ ,|(]//' | sort -u
}
# The usage lines of a program with commands, blanks squeezed.
usage_lines() {
  grep -E "^ +$name( |$)" | sed -E 's/^ +//; s/ +/ /g' | sort -u
}

if [ -n "$program" ]; then
  help=$("$program" --help) || fail "--help exits with $?"
  [ -n "$help" ] || fail "--help prints nothing"
  in_help=$(options <<<"$help")
  in_page=$(options <<<"$text")
  missing=$(comm -23 <(echo "$in_help") <(echo "$in_page"))
  extra=$(comm -13 <(echo "$in_help") <(echo "$in_page"))
  [ -z "$missing" ] || fail "options of --help missing from the page:" $missing
  [ -z "$extra" ] || fail "options in the page that --help does not list:" $extra
  text_lines=$(sed -E 's/^ +//; s/ +/ /g' <<<"$text")
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    grep -qxF -- "$line" <<<"$text_lines" || fail "usage line of --help missing: $line"
  done < <(usage_lines <<<"$help")

  got=$("$program" --version) || fail "--version exits with $?"
  [ "$got" = "$name $version" ] || fail "--version prints \"$got\", not \"$name $version\""
  [ "$failures" -gt 0 ] ||
    echo "$name.1: $(wc -l <<<"$in_help") options and $(usage_lines <<<"$help" | grep -c . || true) usage lines of --help match"
else
  echo "$name.1: checked as a page only: there is no $name program in this build"
fi

[ "$failures" -eq 0 ]
