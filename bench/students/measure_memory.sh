#!/usr/bin/env bash
# The peak memory (maximum resident size, by /usr/bin/time -v) and the time
# of each reader of the command-line tools on a big working folder: a names
# file of 5,000 students and a scores file of RECORDS records (4,000,000 by
# default: 228 MB), made by this script in a folder of its own and removed
# afterwards. Every reader should stay under 64 MB.
#
# Usage: bench/students/measure_memory.sh [BUILD] [RECORDS]
#   BUILD    the build folder with bin/verbanto-scores and bin/verbanto-lib
#            (default build-rel, a Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build-rel}
records=${2:-4000000}
limit_kb=$((64 * 1024))
scores_tool=$build/bin/verbanto-scores
lib_tool=$build/bin/verbanto-lib
for t in "$scores_tool" "$lib_tool" /usr/bin/time; do
  [ -x "$t" ] || { echo "missing: $t" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/folder
out=$work/out
mkdir -p "$folder" "$out"

# The folder of the students benchmark: record k belongs to student
# (k * 7919) mod 5000, with k mod 100 right and k mod 13 wrong answers.
python3 - "$folder" "$records" <<'EOF'
import sys
folder, records = sys.argv[1], int(sys.argv[2])
students = 5000
names = [b"Student %04d" % i for i in range(students)]
with open(folder + "/NAMES.VBT", "wb") as f:
    f.write(b"NAMES.VBT" + b"".join(n + b"\x02" for n in names))
fields = [n.ljust(30) + b"12/16/26" + b"SPANISH".ljust(8) + b"NMSE" for n in names]
with open(folder + "/SCORES.VBT", "wb") as f:
    f.write(b"SCORES.VBT")
    chunk = []
    for k in range(records):
        chunk.append(fields[(k * 7919) % students] + str(k % 100).encode().ljust(3)
                     + str(k % 13).encode().ljust(3) + b"\x02")
        if len(chunk) == 100000:
            f.write(b"".join(chunk))
            chunk = []
    f.write(b"".join(chunk))
EOF
"$lib_tool" new "$folder/WEEK7.DAT" Spanish

# measure NAME COMMAND...: the peak memory and the time of one run, output
# thrown away.
failed=0
measure() {
  local name=$1
  shift
  local report=$work/time.txt
  /usr/bin/time -v -o "$report" "$@" >/dev/null
  local kb seconds
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report")
  local verdict=ok
  if [ "$kb" -ge "$limit_kb" ]; then
    verdict=OVER
    failed=1
  fi
  printf '%-28s %8d KB %10s  %s\n' "$name" "$kb" "$seconds" "$verdict"
}

echo "SCORES.VBT: $records records, $(stat -c %s "$folder/SCORES.VBT") bytes"
measure "cat (the yardstick)" cat "$folder/SCORES.VBT"
measure "verbanto-scores --version" "$scores_tool" --version
measure "list" "$scores_tool" list "Student 0007" --folder "$folder"
measure "export (standard output)" "$scores_tool" export --folder "$folder"
measure "export FILE" "$scores_tool" export --folder "$folder" "$out/scores.csv"
measure "top-ten" "$scores_tool" top-ten --folder "$folder"
measure "verbanto-lib export" "$lib_tool" export "$folder/WEEK7.DAT" nouns
exit $failed
