#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop sees: the
# desktop entry and the AppStream metadata pass their validators without a
# word, the icons have their sizes, the manual page documents every option of
# `--help` and of the README, and the installed game, started from another
# working directory, finds its data and plays a level.
#
#   tests/install/check_install.sh BUILD_DIR SOURCE_DIR
set -u
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
app_id=io.github.fleecewick.fleecewick
work="$build/test-tmp/install"
prefix="$work/prefix"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (Debian packages desktop-file-utils and appstream; tools/setup.sh installs them)"
    exit 1
  fi
done

rm -rf "$work"
mkdir -p "$work"
# `cmake --install` writes the list of installed files into the build folder:
# keep the one of a real installation, which is what uninstalls it.
manifest="$build/install_manifest.txt"
if [ -f "$manifest" ]; then cp "$manifest" "$work/kept_manifest.txt"; fi
restore_manifest() {
  if [ -f "$work/kept_manifest.txt" ]; then cp "$work/kept_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
trap restore_manifest EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

share="$prefix/share"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"
manpage="$share/man/man6/fleecewick.6"
game="$prefix/bin/fleecewick"
for f in "$game" "$share/fleecewick/files.xml" "$share/fleecewick/Data/messages.xml" \
         "$desktop" "$metainfo" "$manpage"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
[ -x "$game" ] || fail "the installed game is not executable"

# The validators must have nothing to say, not even pedantic hints.
out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"
ok_line="✔ Validation was successful."
out="$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1)" ||
  fail "appstreamcli validate failed"
[ "$(echo "$out" | sed '/^$/d')" = "$ok_line" ] || fail "appstreamcli validate: $out"
# The tree check ties the metadata to the desktop entry it names.
out="$(appstreamcli validate-tree --no-net --pedantic --no-color "$prefix" 2>&1)" ||
  fail "appstreamcli validate-tree failed"
[ "$(echo "$out" | sed '/^$/d')" = "$ok_line" ] || fail "appstreamcli validate-tree: $out"

grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=fleecewick" "$desktop" || fail "the desktop entry starts another program"
version="$("$game" --version)"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$version" = "Fleecewick $release" ] ||
  fail "the newest release in the metadata is '$release', the game says '$version'"

# PNG width and height: big-endian words at bytes 16 and 20.
for size in 32 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  if [ ! -f "$icon" ]; then
    fail "no icon of $size pixels"
    continue
  fi
  read -r -a b < <(od -An -tu1 -j16 -N8 "$icon")
  w=$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
  h=$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "icon ${size}x${size} is ${w}x${h}"
done

# Every option `--help` and the README's table list is in the manual page.
if command -v groff >/dev/null; then
  out="$(groff -man -ww -z "$manpage" 2>&1)"
  [ -z "$out" ] || fail "groff: $out"
fi
man_text="$(sed 's/\\-/-/g' "$manpage")"
help_options="$("$game" --help | grep -oE '^ +-[-a-z]+' | sort -u)"
readme_options="$(grep -E '^\| `-' "$source/README.md" | grep -oE '`-[-a-z]+' | tr -d '`')"
[ -n "$help_options" ] && [ -n "$readme_options" ] || fail "no options found in --help or the README"
for option in $(printf "%s\n" $help_options $readme_options | sort -u); do
  grep -qE -- "(^|[^-a-z])$option([^-a-z]|\$)" <<<"$man_text" ||
    fail "the manual page does not document $option"
done

# The installed game from elsewhere: it must find the data beside its own
# folder, show the title screen and play the first level through.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
out="$("$game" --headless --frames 300 --home "$work/home" 2>&1)"
status=$?
[ "$status" = 0 ] || fail "the installed game ended with status $status: $out"
[ "$out" = "Fleecewick headless: 300 frames presented" ] || fail "the installed game printed: $out"
if grep -qiE "error|not valid|invalid" "$work/home/Fleecewick/Fleecewick.log" 2>/dev/null; then
  fail "the installed game's log: $(cat "$work/home/Fleecewick/Fleecewick.log")"
fi
out="$("$game" --headless --autoplay --frames 20000 --home "$work/home" \
  --level "$share/fleecewick/Data/Levels/Clover1.xml" 2>&1)"
status=$?
[ "$status" = 0 ] || fail "the installed game's level run ended with status $status: $out"
grep -q '^Fleecewick level: name="First Steps" result=won' <<<"$out" ||
  fail "the installed game did not win the first level: $out"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working directory"

if [ "$failures" -gt 0 ]; then
  echo "$failures install checks failed"
  exit 1
fi
echo "installed into $prefix: validators silent, 4 icons, manual page complete, game ran"
