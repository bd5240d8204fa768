#!/usr/bin/env bash
# Checks that everything a configured and built tree uses comes from a package that
# scripts/install-deps.sh installs (or from what they depend on, or the base system).
# A build that only works because some package was installed by hand fails here, not on
# the next fresh machine.
#
# Usage: scripts/check-deps.sh BUILD_DIR
# Looked at: the files configure found (BUILD_DIR/found-files.txt, written by CMakeLists.txt),
# every system header in the compilers' depfiles, every absolute path on a link line, and
# the outside tools the tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/check-deps.sh BUILD_DIR}
[[ -f $build/found-files.txt ]] || { echo "check-deps: $build is not a configured build" >&2; exit 2; }

# The packages install-deps.sh names.
mapfile -t wanted < <(sed -n '/^PKGS=(/,/^)/p' scripts/install-deps.sh | sed '1d;$d' | tr ' ' '\n' | sed '/^$/d')

# Allowed: those packages and everything they need (Depends, Pre-Depends, both sides of an
# alternative that is installed, providers of virtual packages), plus the base system.
allowed=$(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Provides}\t${Depends}, ${Pre-Depends}\n' |
  awk -F'\t' -v roots="${wanted[*]}" '
    function strip(n) { sub(/^[ ]+/, "", n); sub(/[ (].*$/, "", n); sub(/:.*$/, "", n); return n }
    $1 ~ /^ii/ {
      pkg = $2; inst[pkg] = 1; deps[pkg] = $6
      if ($3 == "yes" || $4 == "required") base[pkg] = 1
      np = split($5, pv, ","); for (i = 1; i <= np; i++) { v = strip(pv[i]); if (v != "") prov[v] = prov[v] " " pkg }
    }
    END {
      n = split(roots, r, " "); for (i = 1; i <= n; i++) queue[++qn] = r[i]
      for (p in base) queue[++qn] = p
      for (qi = 1; qi <= qn; qi++) {
        p = queue[qi]; if (p == "" || seen[p]) continue; seen[p] = 1
        if (p in prov) { m = split(prov[p], pp, " "); for (j = 1; j <= m; j++) queue[++qn] = pp[j] }
        if (!(p in inst)) continue
        nd = split(deps[p], d, ","); for (j = 1; j <= nd; j++) {
          na = split(d[j], alt, "|"); for (k = 1; k <= na; k++) { a = strip(alt[k]); if (a != "") queue[++qn] = a }
        }
      }
      for (p in seen) if (p in inst) print p
    }')

# The files the build uses.
files=$( {
  cat "$build/found-files.txt"
  find "$build" -name '*.d' -path '*CMakeFiles*' -exec cat {} + 2>/dev/null | tr ' \\' '\n\n'
  [[ -f $build/build.ninja ]] && ninja -C "$build" -t deps 2>/dev/null | sed 's/^ *//'
  find "$build" -name link.txt -exec cat {} + 2>/dev/null | tr ' ' '\n'
  for t in pdfinfo pdftotext qpdf tiffinfo tiffdump java javac; do command -v "$t" || echo "missing-tool:$t"; done
} | sed 's/:$//' | grep -E '^(/|missing-tool:)' | grep -v -e "^$(realpath "$build")/" -e "^$PWD/" | sort -u)

bad=0
if grep -q '^missing-tool:' <<<"$files"; then
  grep '^missing-tool:' <<<"$files" | sed 's/^missing-tool:/check-deps: tool not found: /'; bad=1
fi
declare -A owner_of=()
declare -A asked=()   # real path -> the path the build named
existing=()
while IFS= read -r f; do [[ -f $f ]] && existing+=("$f"); done < <(grep -v '^missing-tool:' <<<"$files")
mapfile -t reals < <(((${#existing[@]})) && printf '%s\0' "${existing[@]}" | xargs -0 realpath -e --)
for i in "${!existing[@]}"; do
  f=${existing[$i]}; real=${reals[$i]}
  case $real in /usr/local/*|/opt/*|/root/*|/home/*) echo "check-deps: $f lies outside the packages ($real)"; bad=1; continue ;; esac
  asked[$real]=$f
done
# One dpkg look-up for all; a file that belongs to no package (generated, alternatives) is skipped.
while IFS= read -r line; do
  pkgs=${line%%: /*}; path=${line#*: }
  [[ -n ${asked[$path]:-} ]] || continue
  for pkg in ${pkgs//,/ }; do owner_of[${pkg%%:*}]=${asked[$path]}; done
done < <(((${#asked[@]})) && dpkg -S "${!asked[@]}" 2>/dev/null || true)

for pkg in "${!owner_of[@]}"; do
  if ! grep -qxF "$pkg" <<<"$allowed"; then
    echo "check-deps: ${owner_of[$pkg]} comes from package $pkg, which scripts/install-deps.sh does not install"
    bad=1
  fi
done
((bad == 0)) && echo "check-deps: every file the build uses comes from the installed dependencies (${#owner_of[@]} packages)"
exit $bad
