#!/usr/bin/env bash
# The include rule of the floors: a source or header under src/ includes
# (with #include "...") only files of its own floor or of the floors below
# it, as cmake/layers.txt orders them. Prints every include that reaches up
# and fails when there is one. Usage: check-includes.sh [source folder]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$ROOT"

find src -name '*.h' -o -name '*.cpp' | sort | xargs grep -H -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
awk -v table=cmake/layers.txt '
  BEGIN {
    FS = ":"
    while ((getline line < table) > 0) {
      if (line ~ /^[[:space:]]*(#|$)/) continue
      n = split(line, f, /[[:space:]]+/)
      rank[f[1]] = floors++
      for (i = 4; i <= n; ++i) { paths[++count] = f[i]; floorOf[count] = f[1] }
    }
  }
  # The floor of a path under src/ (longest matching entry), or "".
  function floor(path,   i, best, length_) {
    best = ""; length_ = 0
    for (i = 1; i <= count; ++i)
      if (index(path, paths[i]) == 1 && length(paths[i]) > length_) { best = floorOf[i]; length_ = length(paths[i]) }
    return best
  }
  {
    file = $1; lineNo = $2
    text = substr($0, length($1) + length($2) + 3)
    match(text, /"[^"]*"/)
    target = substr(text, RSTART + 1, RLENGTH - 2)
    from = floor(substr(file, 5))
    to = floor(target)
    if (from == "" || to == "") next
    if (rank[to] > rank[from]) {
      printf "%s:%s: the %s floor includes \"%s\" of the %s floor above it\n", file, lineNo, from, target, to
      bad = 1
    }
  }
  END { exit bad }
'
