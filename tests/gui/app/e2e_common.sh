# What the scripts that drive Orvelantrix.exe from outside and build its projects share
# (sourced by menu_step_e2e.sh and menu_dialogs_e2e.sh): the check that the programs of a
# build are there (skipped, 77, while one is missing), the work folder $W with a program
# folder holding what ships beside Orvelantrix (defs.dat, backgrounds\Default.jpg) and
# project_e2e.exe, and the build and disc check of one saved project.
: "${ORV_BIN:?}" "${ORV_TEST_BIN:?}" "${ORV_NATIVE_BIN:?}" "${ORV_WINE:?}" "${ORV_TEST_TMP:?}" "${ORV_SOURCE:?}"
export WINEDEBUG=-all
for program in Orvelantrix.exe builder.exe Ambrel.exe Lorim.exe Tessel.exe defs.dat backgrounds/Default.jpg; do
  [ -e "$ORV_BIN/$program" ] || { echo "skipped: $ORV_BIN/$program is not built yet"; exit 77; }
done
[ -x "$ORV_NATIVE_BIN/dvdcheck" ] || { echo "skipped: no dvdcheck"; exit 77; }
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's|/|\\|g')"; }
fail() { echo "FAIL: $*"; exit 1; }

W="$ORV_TEST_TMP/work"
rm -rf "$W"
mkdir -p "$W/prog/backgrounds"
cp "$ORV_TEST_BIN/project_e2e.exe" "$ORV_BIN/defs.dat" "$W/prog/"
cp "$ORV_BIN/backgrounds/Default.jpg" "$W/prog/backgrounds/"

# e2e_build FLOW MENUS: builds $W/FLOW/project.orvproj into $W/FLOW/out with builder.exe
# and the real workers, checks that it was built with menus (1) or without (0), and has
# the DVD checker find what the window test wrote into $W/FLOW/expect.txt (its report in
# $W/FLOW/check.log).
e2e_build() {
  local flow="$1" menus="$2"
  [ -f "$W/$flow/expect.txt" ] || fail "$flow: the window test wrote no expectations"
  if ! "$ORV_WINE" "$W/prog/project_e2e.exe" build "$(winpath "$W/$flow")" "$(winpath "$W/$flow/out")" \
      > "$W/$flow/build.log" 2>&1; then
    tr -d '\r' < "$W/$flow/build.log"
    fail "$flow: build"
  fi
  tr -d '\r' < "$W/$flow/build.log" | grep -E '^(opened|pictures|exit)' || true
  tr -d '\r' < "$W/$flow/build.log" | grep "^opened .*, menus $menus," >/dev/null || fail "$flow: not built with menus $menus"
  if ! "$ORV_NATIVE_BIN/dvdcheck" "$W/$flow/out" -f "$W/$flow/expect.txt" > "$W/$flow/check.log" 2>&1; then
    cat "$W/$flow/check.log"
    fail "$flow: dvdcheck"
  fi
}
