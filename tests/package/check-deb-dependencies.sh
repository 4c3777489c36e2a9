#!/usr/bin/env bash
# Builds the Debian package of a build tree once (cpack -G DEB, into a
# temporary folder) and checks its dependencies against what the installed
# files need:
#  - every library that an ELF file of the package names as NEEDED
#    (readelf -d) belongs to an installed package that the .deb depends on,
#    directly or through the dependencies of the packages it names, or is
#    the package's own (the core library in the modules' private folder,
#    which the file's RUNPATH names relative to the file);
#  - so does every part of Qt that the program loads at run time without
#    naming it (the list below).
# The libraries are looked up on this machine, which built the package, so
# it has them all.
#  - lintian, Debian's package checker, finds no error and no warning, and
#    no note but the ones explained below.
#
#   check-deb-dependencies.sh CPACK BUILD_DIR   packs BUILD_DIR, then checks
#   check-deb-dependencies.sh --deb FILE.deb     checks a package made before
#                                                (CI runs it as a normal user)
set -euo pipefail
if [[ ${1:-} == --deb ]]; then
  deb=$2
else
  cpack=$1
  build=$2
fi
# ldconfig and the like live in the sbin folders, which a normal user's PATH
# on Debian does not name.
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"

# Loaded at run time: the X11 platform plugin, the print system's plugin,
# the web engine's page process and its resources, and the data GDAL reads
# for the CAD and GIS export (the DXF header template, the coordinate
# systems). (The program's modules are part of the package and checked as
# ELF files of it.)
runtime_files=(
  '*/qt6/plugins/platforms/libqxcb.so'
  '*/qt6/plugins/printsupport/libcupsprintersupport.so'
  '*/qt6/libexec/QtWebEngineProcess'
  '*/qt6/resources/qtwebengine_resources.pak'
  '*/gdal/header.dxf'
  '*/proj/proj.db'
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -z ${deb:-} ]]; then
  "$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    echo "cpack failed" >&2
    exit 1
  }
  deb=$(find "$work/out" -maxdepth 1 -name '*.deb' | head -n 1)
  [[ -n $deb ]] || { echo "cpack made no .deb" >&2; exit 1; }
fi
dpkg-deb -x "$deb" "$work/root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

# Package names of a Depends-like field: alternatives and versions dropped,
# architecture qualifiers (":any") too.
names_of() {
  tr ',|' '\n\n' <<<"$1" | sed -e 's/(.*)//' -e 's/:.*//' -e 's/[[:space:]]//g' | grep -v '^$' || true
}

# Installed packages that provide a virtual name, as "virtual package" lines.
dpkg-query -W -f='${Package}\t${Provides}\n' | while IFS=$'\t' read -r package provides; do
  for virtual in $(names_of "$provides"); do
    echo "$virtual $package"
  done
done >"$work/provides"

# The closure of the dependencies over the installed packages.
declare -A closure=()
queue=$(names_of "$depends")
while [[ -n $queue ]]; do
  next=()
  for name in $queue; do
    [[ -n ${closure[$name]:-} ]] && continue
    closure[$name]=1
    while read -r _ provider; do
      next+=("$provider")
    done < <(grep "^$name " "$work/provides" || true)
    if fields=$(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$name" 2>/dev/null); then
      next+=($(names_of "$fields"))
    fi
  done
  queue="${next[*]:-}"
done
echo "The dependencies reach ${#closure[@]} packages."

# The package names of dpkg -S lines ("libqt6pdf6:amd64: /usr/lib/...",
# "a:amd64, b:amd64: /path"); diversion lines are left out.
owner_names() {
  sed -e '/^diversion/d' -e 's/: \/.*//' | tr ',' '\n' | sed -e 's/:.*//' -e 's/[[:space:]]//g' -e '/^$/d' | sort -u
}

# The packages that own a file: by its path, also in the other spelling of
# a merged /usr (the package database may hold either).
owners_of() {
  local path=$1 alternative
  if [[ $path == /usr/* ]]; then alternative=${path#/usr}; else alternative=/usr$path; fi
  { dpkg -S "$path" 2>/dev/null || dpkg -S "$alternative" 2>/dev/null || true; } | owner_names
}

failures=0
reached() {
  local what=$1 owners=$2 owner
  if [[ -z $owners ]]; then
    echo "FAIL: $what belongs to no installed package"
    failures=$((failures + 1))
    return
  fi
  for owner in $owners; do
    [[ -n ${closure[$owner]:-} ]] && return
  done
  echo "FAIL: $what is in $(echo $owners), which the package does not depend on"
  failures=$((failures + 1))
}

ldconfig -p >"$work/ldcache"
elf_files=0
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  elf_files=$((elf_files + 1))
  relative=${file#"$work/root"}
  # The folders of the file's RUNPATH that lie in the package ($ORIGIN, the
  # file's own folder): the program's core library, which the package
  # brings itself, is found there.
  own_folders=()
  runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  IFS=: read -r -a entries <<<"$runpath"
  for entry in "${entries[@]}"; do
    [[ $entry == '$ORIGIN'* ]] && own_folders+=("$(dirname "$file")${entry#'$ORIGIN'}")
  done
  for library in $(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    own=""
    for folder in "${own_folders[@]}"; do
      [[ -f $folder/$library ]] && own=$folder/$library
    done
    if [[ -n $own ]]; then
      own=$(realpath "$own")
      echo "$library (needed by $relative) is the package's own ${own#"$work/root"}"
      continue
    fi
    path=$(awk -v lib="$library" '$1 == lib && /x86-64|AArch64|aarch64/ { print $NF; exit }' "$work/ldcache")
    [[ -n $path ]] || path=$(awk -v lib="$library" '$1 == lib { print $NF; exit }' "$work/ldcache")
    if [[ -z $path ]]; then
      echo "FAIL: $library (needed by $relative) is not on this machine"
      failures=$((failures + 1))
      continue
    fi
    reached "$library (needed by $relative)" "$(owners_of "$path")"
  done
done < <(find "$work/root" -type f -print0)
echo "Checked $elf_files ELF files."
[[ $elf_files -ge 2 ]] || { echo "FAIL: the program and its report view module should be in the package"; failures=$((failures + 1)); }

for pattern in "${runtime_files[@]}"; do
  owners=$({ dpkg -S "$pattern" 2>/dev/null || true; } | owner_names)
  reached "$pattern (loaded at run time)" "$owners"
done

if ((failures)); then
  echo "$failures missing dependencies"
  exit 1
fi
echo "Every library and run-time part comes from a dependency."

# lintian's notes (I:) that stay, and why:
explained=(
  # The build's own flags (a cmake build, not dpkg-buildflags): no -z now,
  # no _FORTIFY_SOURCE; strip leaves the compiler's .comment note.
  hardening-no-bindnow
  hardening-no-fortify-functions
  binary-has-unneeded-section
  # The desktop entry is the one the program registers per user, named and
  # described in three languages; it has no search words.
  desktop-entry-lacks-keywords-entry
  # German and French words of the language table ("Programm", "exemple",
  # "informations") and the damage list's trace line, whose text is kept
  # as it stands ("conatins").
  spelling-error-in-binary
)
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/setup installs it)"; exit 1; }
# Exit code 1 is a finding (listed below), anything above a lintian that
# could not check the package. As root it says that it would rather not
# run as root; that line is no finding.
status=0
lintian --info --pedantic "$deb" >"$work/lintian" 2>&1 || status=$?
if ((status > 1)); then
  cat "$work/lintian"
  echo "FAIL: lintian could not check the package (exit code $status)"
  exit 1
fi
findings=0
while IFS= read -r line; do
  [[ $line =~ ^([EWIPX]):\ [^:]+:\ ([a-z0-9-]+) ]] || continue
  kind=${BASH_REMATCH[1]}
  tag=${BASH_REMATCH[2]}
  if [[ $kind == [IPX] ]] && printf '%s\n' "${explained[@]}" | grep -qx "$tag"; then
    continue
  fi
  echo "FAIL: lintian: $line"
  findings=$((findings + 1))
done <"$work/lintian"
if ((findings)); then
  echo "$findings lintian findings"
  exit 1
fi
echo "lintian: nothing but the notes explained."
