"""The site's overlay beside shapely's: for random sites written by
site_oracle, each tree's loss to the works - a straight cut line takes the
side of the zone without the trunk; the zone less the area works and the
cut falls apart, the piece holding the trunk stays, the rest is lost (all
of it for a trunk inside the area works) - recomputed here, within
1e-6 m2."""

import json
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union


def works_shape(item):
    if item["form"] == "strip":
        # Flat ends, mitred corners, as the site's strips.
        return LineString(item["points"]).buffer(item["width"] / 2.0, cap_style=2, join_style=2, mitre_limit=5.0)
    return Polygon(item["points"])


def cut_piece(zone, trunk, line):
    """What a straight cut line takes of a zone it crosses: the side of the
    line without the trunk."""
    (x0, y0), (x1, y1) = line["points"]
    if not zone.intersects(LineString(line["points"])):
        return Polygon()
    dx, dy = x1 - x0, y1 - y0
    side = dx * (trunk.y - y0) - dy * (trunk.x - x0)
    # The half plane away from the trunk, as a large polygon beside the line.
    nx, ny = (-dy, dx) if side < 0 else (dy, -dx)
    far = 1000.0 / (dx * dx + dy * dy) ** 0.5
    half = Polygon([(x0, y0), (x1, y1), (x1 + nx * far, y1 + ny * far), (x0 + nx * far, y0 + ny * far)])
    return zone.intersection(half)


def loss_of(zone, trunk, works, lines):
    cuts = unary_union([cut_piece(zone, trunk, line) for line in lines] or [Polygon()])
    if works.covers(trunk):
        return zone.area
    rest = zone.difference(works).difference(cuts)
    pieces = list(getattr(rest, "geoms", [rest]))
    pieces = [p for p in pieces if p.area > 0.0]
    if not pieces:
        return zone.area
    kept = min(pieces, key=lambda p: p.distance(trunk))
    return zone.area - kept.area


def main():
    output = subprocess.run([sys.argv[1], "60"], check=True, capture_output=True, text=True).stdout
    failures = 0
    trees = 0
    lossy = 0
    for number, line in enumerate(output.splitlines()):
        site = json.loads(line)
        works = unary_union([works_shape(w) for w in site["works"] if w["form"] != "line"])
        lines = [w for w in site["works"] if w["form"] == "line"]
        for t, tree in enumerate(site["trees"]):
            zone = Polygon(tree["zone"])
            expected = loss_of(zone, Point(tree["trunk"]), works, lines)
            trees += 1
            lossy += expected > 0.0
            if abs(expected - tree["loss"]) > 1e-6:
                failures += 1
                print(f"site {number} tree {t}: loss {tree['loss']!r}, shapely {expected!r}")
    print(f"{trees} trees, {lossy} with a loss, {failures} beyond 1e-6 m2")
    if lossy < trees // 4:
        print("too few trees lose anything: the sites test nothing")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
