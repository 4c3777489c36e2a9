#!/usr/bin/env bash
# Renders the program icon quercula.svg into the PNG sizes the desktop uses
# and the Windows icon file. Run by hand after changing the SVG; the results
# are committed, so the build needs none of these tools.
# Needs: librsvg2-bin (rsvg-convert), imagemagick (convert, for the .ico).
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 24 32 48 64 128 256)
for s in "${sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" quercula.svg -o "quercula-$s.png"
done
convert quercula-16.png quercula-24.png quercula-32.png quercula-48.png quercula-256.png quercula.ico
