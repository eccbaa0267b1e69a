#!/usr/bin/env bash
# Checks every #include of the source tree against the folder table of the README's
# architecture section (the table headed "| folder | may use | holds |"). A folder may
# include itself, the folders its row names, and what those may include in turn. The check
# fails on a cycle in the table, on a folder of src/ that the table does not list, and on
# any include of a folder the including file's folder may not use. It also fails when code
# of src/ above the platform reaches files itself (streams, std::filesystem, fopen, fcntl.h,
# dirent.h) instead of through the station directory's whole-file operations.
#
#   src/F/...       is folder F
#   app/main.cpp    is the top folder, app
#   tests/F/...     is F when F is a folder of the table (a test includes what it tests or
#                   lower); tests/*.h, the helpers every test uses, are core; tests/tncsim
#                   is link (tncsim is built on the link library); the other test folders
#                   (e2e, mapgen, datagen) include no folder of src/
#   bench/, fuzz/   drive the whole station and may include any folder
set -euo pipefail
cd "$(dirname "$0")/.."

table=$(awk '
  BEGIN { FS = "|" }
  # The table: rows after the header "| folder | may use | holds |" until the first line that
  # is not a table row.
  /^\| *folder *\| *may use *\| *holds *\|/ { intable = 1; next }
  intable && !/^\|/ { intable = 0 }
  intable && /^\|[ -]*\|/ { next }
  intable {
    f = $2; gsub(/[` ]/, "", f)
    if (f == "") next
    known[f] = 1
    order[++n] = f
    uses = $3; gsub(/[` ]/, "", uses)
    k = split(uses, u, ",")
    for (i = 1; i <= k; i++) if (u[i] != "") { edge[f, u[i]] = 1; named[++m] = f SUBSEP u[i] }
    next
  }
  END {
    if (n == 0) { print "check-layers: no folder table in README.md"; exit 1 }
    for (i = 1; i <= m; i++) {
      split(named[i], e, SUBSEP)
      if (!(e[2] in known)) {
        printf "check-layers: %s uses %s, which the table does not list\n", e[1], e[2]
        bad = 1
      }
    }
    # The transitive closure (Warshall), then no folder may reach itself.
    for (k = 1; k <= n; k++) for (a = 1; a <= n; a++) if (edge[order[a], order[k]])
      for (b = 1; b <= n; b++) if (edge[order[k], order[b]]) edge[order[a], order[b]] = 1
    for (a = 1; a <= n; a++) if (edge[order[a], order[a]]) {
      printf "check-layers: the table has a cycle through %s\n", order[a]
      bad = 1
    }
    for (a = 1; a <= n; a++) {
      line = order[a] ":" order[a]
      for (b = 1; b <= n; b++) if (edge[order[a], order[b]]) line = line "," order[b]
      print line
    }
    exit bad
  }
' README.md) || { echo "$table" | grep '^check-layers' >&2; exit 1; }

declare -A allowed known
while IFS=: read -r folder list; do
  known[$folder]=1
  allowed[$folder]=",$list,"
done <<< "$table"
allowed[anything]=",${!known[*]},"
allowed[anything]="${allowed[anything]// /,}"

status=0
for d in src/*/; do
  f=$(basename "$d")
  if [[ -z "${known[$f]:-}" ]]; then
    echo "check-layers: src/$f is not in the README's folder table"
    status=1
  fi
done

# The folder a file belongs to for the check: a table folder, "anything", or "none" (may use
# no folder of src/).
folder_of() {
  local path=$1 top second
  top=${path%%/*}
  second=${path#*/}
  second=${second%%/*}
  case $top in
    src) echo "$second" ;;
    app) echo app ;;
    bench | fuzz) echo anything ;;
    tests)
      if [[ $path == tests/*/* ]]; then
        if [[ -n "${known[$second]:-}" ]]; then echo "$second"
        elif [[ $second == tncsim ]]; then echo link  # tncsim speaks through the link library
        else echo none; fi
      else
        echo core
      fi
      ;;
    *) echo none ;;
  esac
}

while IFS= read -r file; do
  owner=$(folder_of "$file")
  while IFS=: read -r lineno inc; do
    target=${inc%%/*}
    [[ $inc == */* ]] || continue
    # Only folders of src/ are layered; a test's own helpers ("e2e/process.h") are not.
    [[ -d src/$target ]] || continue
    if [[ $owner == none || ${allowed[$owner]} != *",$target,"* ]]; then
      echo "$file:$lineno: $owner may not include $inc"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(git ls-files -co --exclude-standard 'src/*' 'app/*' 'tests/*' 'bench/*' 'fuzz/*' | grep -E '\.(h|hpp|cpp|cc)$')

# Files and folders are reached through the platform's station directory only.
while IFS= read -r hit; do
  echo "$hit: files are reached through the station directory (platform/stationdir.h)"
  status=1
done < <(git ls-files -co --exclude-standard 'src/*' | grep -v '^src/platform/' | grep -E '\.(h|hpp|cpp|cc)$' |
  xargs -r grep -Hn -E 'fstream|std::filesystem|<filesystem>|\bfopen\b|<fcntl\.h>|<dirent\.h>' || true)

if [[ $status -eq 0 ]]; then
  echo "check-layers: every include follows the folder table, and files go through the platform"
fi
exit $status
