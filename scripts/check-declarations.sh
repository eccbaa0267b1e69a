#!/usr/bin/env bash
# Each header declares only what its own folder defines: every function declared at
# namespace scope in a header under src/F/ must be defined in src/F/ (in one of its .cpp
# files, or inline in one of its headers). A declaration inside a .cpp file is held to the
# same rule, so that no file reaches another folder's function past its headers. Fails, naming both places, on a function declared
# in one folder and defined in another, and on one declared but defined nowhere.
# Reads the sources with universal-ctags (scripts/install-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."

command -v ctags >/dev/null || { echo "check-declarations: ctags (universal-ctags) is missing"; exit 1; }

mapfile -t files < <(git ls-files -co --exclude-standard 'src/*.h' 'src/*.cpp')
ctags -f - --language-force=C++ --kinds-C++=pf --fields=+sKz "${files[@]}" | awk -F'\t' '
  {
    name = $1; file = $2; kind = ""; scope = ""; scoped = 0
    for (i = 3; i <= NF; i++) {
      if ($i ~ /^kind:/) kind = substr($i, 6)
      else if ($i ~ /^namespace:/) scope = substr($i, 11)
      else if ($i ~ /^(class|struct|union|enum):/) scoped = 1
    }
    if (scoped || scope ~ /__anon/ || name ~ /^operator/) next  # members and file-local helpers
    split(file, part, "/")
    folder = part[2]
    key = (scope == "" ? "" : scope "::") name
    if (kind == "prototype") {
      if (!((key, folder) in declared)) { declared[key, folder] = file; decls[++n] = key SUBSEP folder }
    } else if (kind == "function") {
      defined[key, folder] = file
      seen = (key in where) ? where[key] ", " : ""
      where[key] = seen file
    }
  }
  END {
    bad = 0
    for (d = 1; d <= n; d++) {
      split(decls[d], kf, SUBSEP)
      key = kf[1]; folder = kf[2]
      if ((key, folder) in defined) continue
      if (key in where)
        printf "%s declares %s, defined in another folder: %s\n", declared[key, folder], key, where[key]
      else
        printf "%s declares %s, which is defined nowhere\n", declared[key, folder], key
      bad = 1
    }
    if (!bad) print "check-declarations: every header declares only what its own folder defines"
    exit bad
  }'
