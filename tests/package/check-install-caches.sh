#!/usr/bin/env bash
# cmake --install brings the desktop's caches of the installed folder up to
# date where the tools are installed (the MIME database, the icon theme's
# cache, the handlers of each type), and leaves them alone under DESTDIR,
# whose files another step (a package) puts in place.
#
#   check-install-caches.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
export PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
share=$work/prefix/share
check() {
  local tool=$1 cache=$2
  command -v "$tool" >/dev/null || { echo "($tool not installed: $cache not checked)"; return; }
  if [[ -f $cache ]]; then echo "ok: $cache"; else echo "FAIL: no $cache after the install"; failures=$((failures + 1)); fi
}
check update-mime-database "$share/mime/mime.cache"
check gtk-update-icon-cache "$share/icons/hicolor/icon-theme.cache"
check update-desktop-database "$share/applications/mimeinfo.cache"
if [[ -f $share/mime/mime.cache ]] && ! grep -q 'application/x-quercula' "$share/mime/types"; then
  echo "FAIL: the MIME database does not know application/x-quercula"
  failures=$((failures + 1))
fi

DESTDIR="$work/staging" "$cmake" --install "$build" --prefix /usr/local >"$work/staging.log" 2>&1 || { cat "$work/staging.log"; exit 1; }
for cache in mime/mime.cache icons/hicolor/icon-theme.cache applications/mimeinfo.cache; do
  if [[ -e $work/staging/usr/local/share/$cache ]]; then
    echo "FAIL: the install under DESTDIR wrote share/$cache"
    failures=$((failures + 1))
  fi
done
((failures == 0)) || exit 1
echo "The install updates the caches, and leaves them alone under DESTDIR."
