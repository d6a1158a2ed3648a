#!/usr/bin/env bash
# The source folders are layers: a file may include headers of its own folder
# and of the folders below it, never of one above.  Prints every include that
# goes upward and exits 1 when there is one.
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../src" && pwd)}"
layers=(platform core data persist ui level screens app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
while IFS= read -r file; do
  folder="${file#"$src"/}"
  folder="${folder%%/*}"
  if [ -z "${rank[$folder]+x}" ]; then
    echo "$file: folder '$folder' is not a known layer"
    status=1
    continue
  fi
  while IFS= read -r inc; do
    [ -n "$inc" ] || continue
    if [ -z "${rank[$inc]+x}" ]; then continue; fi
    if [ "${rank[$inc]}" -gt "${rank[$folder]}" ]; then
      echo "$file includes $inc/, a layer above $folder/"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u)
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)
[ "$status" -eq 0 ] && echo "layers: no include goes upward (${layers[*]})"
exit "$status"
