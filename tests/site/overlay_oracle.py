"""The site's overlay beside shapely's: for random sites written by
site_oracle, each tree's loss to the area works - the zone less the works
falls apart, the piece holding the trunk stays, the rest is lost (all of
it for a trunk inside the works) - recomputed here, within 1e-6 m2."""

import json
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union


def works_shape(item):
    if item["strip"]:
        # Flat ends, mitred corners, as the site's strips.
        return LineString(item["points"]).buffer(item["width"] / 2.0, cap_style=2, join_style=2, mitre_limit=5.0)
    return Polygon(item["points"])


def loss_of(zone, trunk, works):
    if works.covers(trunk):
        return zone.area
    rest = zone.difference(works)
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
        works = unary_union([works_shape(w) for w in site["works"]])
        for t, tree in enumerate(site["trees"]):
            zone = Polygon(tree["zone"])
            expected = loss_of(zone, Point(tree["trunk"]), works)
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
