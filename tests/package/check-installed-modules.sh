#!/usr/bin/env bash
# The installed program loads each of its modules from the installed layout
# (cmake --install into a temporary prefix): the program in bin/, the core
# library and the modules in <libdir>/quercula, found by RUNPATHs relative
# to the files themselves (no path of the build tree). Run without a window:
#  - --plan plan.svg            the plan devices (Qt SVG);
#  - --export tree.geojson      the CAD and GIS export (GDAL), and the
#                               exports read back by read_back_exports.py;
#  - a PDF site plan, --strict  the PDF plan module, in the plan helper's
#                               process of the installed program;
#  - --pdf                      the report view (the web engine).
# With --strict a site plan that cannot be read fails the run, so a PDF plan
# module that does not load cannot pass unseen.
#
#   check-installed-modules.sh CMAKE BUILD_DIR SAMPLES_DIR [PYTHON3 READ_BACK_SCRIPT]
set -euo pipefail
cmake=$1
build=$2
samples=$3
python=${4:-}
read_back=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
program=$work/prefix/bin/quercula
modules=$(find "$work/prefix" -type d -path '*/lib*/quercula' | head -n 1)
[[ -x $program ]] || { echo "FAIL: no bin/quercula after the install"; exit 1; }
[[ -n $modules ]] || { echo "FAIL: no module folder <libdir>/quercula after the install"; exit 1; }
echo "Modules in ${modules#"$work/prefix/"}"
for file in libquercula_core.so libquercula_reportview.so libquercula_planpdf.so libquercula_gisexport.so \
            libquercula_plandevices.so; do
  [[ -f $modules/$file ]] || fail "$file is not installed in the module folder"
done
# The build tree appears in no RUNPATH (the installed files would find their
# libraries there and not in the installation); every one is relative to
# the file ($ORIGIN).
while IFS= read -r -d '' file; do
  readelf -h "$file" >/dev/null 2>&1 || continue
  runpath=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  if [[ -n $runpath && $runpath != '$ORIGIN'* ]]; then
    fail "${file#"$work/prefix/"} has the search path $runpath"
  fi
done < <(find "$work/prefix" -type f -print0)
if readelf -d "$program" | grep -q 'libquercula_core.so'; then
  [[ $(readelf -d "$program") == *'$ORIGIN'* ]] || fail "bin/quercula has no RUNPATH to its core library"
fi

# The program and the modules resolve every symbol against the installed
# core library, none against the program's own (it exports nothing).
for file in "$modules"/libquercula_*.so; do
  if ldd -r "$file" 2>&1 | grep -q 'undefined symbol'; then
    fail "$(basename "$file") has symbols the installed files do not define:"
    ldd -r "$file" 2>&1 | grep 'undefined symbol' | head -n 5
  fi
done
core=$(ldd "$program" | sed -n 's/.*libquercula_core\.so => \(.*\) (0x.*/\1/p')
if [[ -z $core || $(realpath "$core") != $(realpath "$modules/libquercula_core.so") ]]; then
  fail "the installed program does not take its core library from the module folder: ${core:-not found}"
fi

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QUERCULA_NO_REGISTRATION=1 HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
run() {
  local what=$1
  shift
  if ! "$program" --lang en "$@" >"$work/out.log" 2>"$work/err.log"; then
    fail "$what: quercula --lang en $*"
    cat "$work/err.log"
    return 1
  fi
}

drawing=$work/tree.qlf
cp "$samples/oak-beside-trench.qlf" "$drawing"
# A site plan in PDF, written by the program itself (the plan at scale of
# the sample), under the drawing.
run "the plan at scale as PDF" --plan "$work/site.pdf" "$drawing" || true
printf '[Underlay]\r\nFile=site.pdf\r\nMetresPerUnit=0.01\r\nTrunkX=10\r\nTrunkY=10\r\n' >>"$drawing"

if run "the plan as SVG and the export over a PDF site plan" --strict --plan "$work/plan.svg" \
     --export "$work/tree.geojson" "$drawing"; then
  grep -q '<svg' "$work/plan.svg" || fail "plan.svg is no SVG"
  grep -q '"FeatureCollection"' "$work/tree.geojson" || fail "tree.geojson is no GeoJSON"
fi
if QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-dev-shm-usage" \
     run "the report as PDF" --strict --pdf "$drawing"; then
  [[ $(head -c 5 "$work/tree.pdf") == %PDF- ]] || fail "tree.pdf is no PDF"
fi

# The exports read back by independent readers, from the installed program.
if [[ -n $python && -n $read_back ]]; then
  "$python" "$read_back" "$program" "$samples" || fail "the installed program's exports do not read back"
fi

((failures == 0)) || { echo "$failures failures"; exit 1; }
echo "The installed program loads each of its modules from the installed layout."
