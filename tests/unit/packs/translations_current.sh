#!/usr/bin/env bash
# The bundled packs' translation sources hold every tr() text of the program, each one
# translated: lupdate run over the sources on copies of them finds nothing to add or drop,
# and no entry is left unfinished.
#   translations_current.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$source_dir"/packs/language/*/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  (cd "$source_dir" && "$lupdate" -silent -no-obsolete -locations none src -ts "$copy")
  if ! cmp -s "$ts" "$copy"; then
    echo "FAIL: $ts is behind the program's texts (cmake --build build --target qv_language_update):"
    diff "$ts" "$copy" | head -n 20
    status=1
  fi
  if grep -q 'type="unfinished"' "$ts"; then
    echo "FAIL: $ts has unfinished entries:"
    grep -B2 'type="unfinished"' "$ts" | grep '<source>' | head -n 20
    status=1
  fi
done
[ "$status" = 0 ] && echo ok
exit "$status"
