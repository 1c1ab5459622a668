#!/usr/bin/env bash
# Checks the layering of the code from what the compiler itself read: the dependency lists
# that ninja keeps of every object file of the build (ninja -t deps), so that every kind of
# include counts (relative paths, <...> paths, headers reached through other headers).
# - platform -> settings -> model -> windows -> app: no folder reaches one of a layer above,
#   and nothing below windows/ reaches a Qt Widgets or Print Support header.
# - No folders reach each other in a cycle, of two folders or more (model/core,
#   model/document, ... count as folders: every folder of the tree that holds code).
# - Every header of platform/, settings/, model/ and windows/ is compiled alone with its
#   layer's flags (the *_headers targets), so that each header has a dependency list of its
#   own and is checked as a file of its folder, also when only code of another folder
#   includes it.
# - No header path is found under both include roots model/ and windows/.
# - What the libraries link, from their symbols (nm): every symbol that the library of
#   platform/, settings/ or model/ uses and does not define is defined in a library of its
#   layer or below, or in a shared library of the system or of Qt other than Qt Widgets and
#   Qt Print Support; so code below the windows that declares a window function itself and
#   calls it is caught, although it compiles.
# It brings the checked targets of the build up to date first (the build directory is the
# first argument, build/ by default); a build that fails fails the check. Prints the folder graph with -v.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=build
verbose=
for arg in "$@"; do
  case $arg in
    -v) verbose=-v ;;
    *) build=$arg ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  echo "layers: $build/ is not a Ninja build; run scripts/build.sh first" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/build.log
# The checked folders' own targets: the libraries, the program, the benchmark, and the
# headers of the layers, each alone.
if ! ninja -C "$build" vandrel_platform vandrel_settings vandrel_model vandrel_windows Vandrel vandrel_bench \
    vandrel_platform_headers vandrel_settings_headers vandrel_model_headers vandrel_windows_headers >"$log" 2>&1; then
  # The failing objects and the compiler's first errors of each.
  grep -E '^FAILED|error:' "$log" | grep -v '^/usr/include' | head -20 >&2 || true
  echo "layers: the build fails (a widget header below windows/, or a header that does not compile alone)" >&2
  exit 1
fi

# Every folder that holds code, from the tree as it is.
folders=$(find platform settings model windows app bench -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%h\n' |
  sort -u | tr '\n' ' ')

status=0
# One line per object file and file it read: "<source> <dependency>", both relative to the
# project root. The compiler writes a path relative to the build folder where it was given
# one (ccache with CCACHE_BASEDIR gives it such paths), and may leave "dir/../" in a path.
# A header compiled alone (build/headers-alone/<header>.cpp) counts as the header itself.
ninja -C "$build" -t deps | awk -v root="$root/" -v build="$(cd "$build" && pwd)/" '
  function absolute(path,   n, part, kept, i, k) {
    if (substr(path, 1, 1) != "/") path = build path
    n = split(path, part, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (part[i] == "" || part[i] == ".") continue
      if (part[i] == "..") { if (k > 0) k--; continue }
      kept[++k] = part[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path "/" kept[i]
    return path
  }
  /^[^ ]/ { source = ""; first = 1; next }
  /^    / {
    path = absolute(substr($0, 5))
    if (first) {
      first = 0
      alone = build "headers-alone/"
      if (index(path, alone) == 1) source = substr(path, length(alone) + 1, length(path) - length(alone) - 4)
      else if (index(path, root) == 1 && index(path, build) != 1) source = substr(path, length(root) + 1)
      next
    }
    if (source == "") next
    if (index(path, root) == 1 && index(path, build) != 1) print source, substr(path, length(root) + 1)
    else if (path ~ /\/qt6\/Qt(Widgets|PrintSupport)\//) print source, "Qt:" path
  }' | sort -u | awk -v verbose="$verbose" -v folders="$folders" '
  function folder(path) {
    sub(/\/[^\/]*$/, "", path)
    return path
  }
  function layer(f) {
    if (f ~ /^platform(\/|$)/) return 1
    if (f ~ /^settings(\/|$)/) return 2
    if (f ~ /^model(\/|$)/) return 3
    if (f ~ /^windows(\/|$)/ || f ~ /^Qt:/) return 4
    return 5
  }
  BEGIN {
    split(folders, list, " ")
    for (i in list) node[list[i]] = 1
  }
  {
    from = folder($1)
    if (!(from in node)) next
    if ($2 ~ /^Qt:/) { to = "Qt:"; what = substr($2, 4) } else { to = folder($2); what = $2 }
    if (to == from) next
    if (layer(to) > layer(from) && !((from SUBSEP what) in told)) {
      told[from, what] = 1
      printf "layer: %s reaches %s (a layer above)\n", $1, what > "/dev/stderr"
      bad = 1
    }
    if (to in node && !((from, to) in edge)) {
      edge[from, to] = 1
      via[from, to] = $1 " -> " $2
    }
  }
  END {
    for (a in node) for (b in node) reach[a, b] = ((a, b) in edge)
    for (k in node) for (a in node) if (reach[a, k]) for (b in node) if (reach[k, b]) reach[a, b] = 1
    for (a in node) {
      if (!reach[a, a] || (a in done)) continue
      members = ""
      for (b in node) if (reach[a, b] && reach[b, a]) { done[b] = 1; members = members " " b }
      printf "cycle: these folders reach each other:%s\n", members > "/dev/stderr"
      for (b in node) for (c in node)
        if (((b, c) in edge) && reach[a, b] && reach[b, a] && reach[a, c] && reach[c, a])
          printf "  %s\n", via[b, c] > "/dev/stderr"
      bad = 1
    }
    if (verbose == "-v") for (e in edge) { split(e, p, SUBSEP); print p[1] " -> " p[2] | "sort" }
    exit bad
  }' || status=1

while IFS= read -r header; do
  if [ -f "windows/$header" ]; then
    echo "name: $header is both model/$header and windows/$header" >&2
    status=1
  fi
done < <(cd model && find . -name '*.h' | sed 's|^\./||')

# The symbols. Names stay mangled for comparing (an overload is another symbol) and are
# demangled for the message. Weak undefined symbols need no definition and are left out.
for name in platform settings model windows; do
  nm -g --defined-only -P "$build/$name/libvandrel_$name.a" | awk 'NF >= 2 { print $1 }' | sort -u >"$work/$name.defined"
done
# The shared libraries that the program loads, but Qt Widgets and Qt Print Support.
ldd "$build/program/Vandrel" | awk '$2 == "=>" && $3 ~ /^\// { print $3 } $1 ~ /^\// { print $1 }' >"$work/shared"
grep -Ev '/libQt6(Widgets|PrintSupport)\.' "$work/shared" | xargs nm -D --defined-only -P --without-symbol-versions |
  awk 'NF >= 2 { print $1 }' | sort -u >"$work/system.defined"
grep -E '/libQt6(Widgets|PrintSupport)\.' "$work/shared" | xargs nm -D --defined-only -P --without-symbol-versions |
  awk 'NF >= 2 { print $1 }' | sort -u >"$work/widgets.defined"
# Defined by the linker, the start files, or the static parts of the C and compiler libraries.
printf '%s\n' _GLOBAL_OFFSET_TABLE_ __dso_handle >>"$work/system.defined"
for archive in "$(c++ -print-file-name=libc_nonshared.a)" "$(c++ -print-libgcc-file-name)"; do
  [ ! -f "$archive" ] || nm -g --defined-only -P "$archive" 2>/dev/null | awk 'NF >= 2 { print $1 }' >>"$work/system.defined"
done
below=()
for name in platform settings model; do
  below+=("$work/$name.defined")
  # "<source> <symbol>" for every symbol that an object uses and nothing allowed defines.
  nm -g --undefined-only -P -A "$build/$name/libvandrel_$name.a" |
    awk '$3 == "U" { sub(/^.*\[/, "", $1); sub(/\.o\]:$/, "", $1); print $1, $2 }' >"$work/$name.used"
  cat "${below[@]}" "$work/system.defined" |
    awk 'FILENAME == "-" { allowed[$1] = 1; next } !($2 in allowed)' - "$work/$name.used" >"$work/$name.missing"
  while read -r source symbol; do
    if grep -qxF "$symbol" "$work/windows.defined"; then where="only in vandrel_windows"
    elif grep -qxF "$symbol" "$work/widgets.defined"; then where="in Qt Widgets or Qt Print Support"
    else where="in no library of $name/ or below"; fi
    file=$(find "$name" -name "$source" | head -n1)
    echo "symbol: ${file:-$source} (vandrel_$name) uses $(c++filt "$symbol"), which is defined $where" >&2
    status=1
  done <"$work/$name.missing"
done

[ $status -eq 0 ] && echo "layers: no folder reaches a layer above, no folders reach each other in a cycle," \
  "no library below the windows uses a symbol of a layer above"
exit $status
