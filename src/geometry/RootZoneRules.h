#pragma once
// The root protection zones of the three zone rules (RootZoneRule in
// TreeGeometry.h): the sizes the two standards give for a stem diameter, the
// zone's circle, the structural root zone of AS 4970-2009 and the extent of
// the zone from the trunk centre in the four directions.
//
// Diameters and radii are metres, areas square metres. A circle is sampled
// like the trunk circle of buildTreeOutlines: `points` vertices, vertex i at
// i * 360 / points degrees counted counter-clockwise from +X.

#include "GeometryTypes.h"
#include "TreeGeometry.h"

#include <vector>

// BS 5837:2012, 4.6.1 and Annex D: the stem diameter is measured at 1.5 m
// above ground; the root protection area (RPA) is the area of a circle of
// radius 12 times the stem diameter, capped at 707 m² (a radius of about
// 15 m).
namespace Bs5837 {
inline constexpr double measuringHeight = 1.5;        // m above ground
inline constexpr double radiusPerDiameter = 12.0;
inline constexpr double maxArea = 707.0;              // m²
// 7.4: new permanent hard surfacing should not exceed 20 % of the existing
// unsurfaced ground within the RPA. The report sets the share of the RPA
// lost beside it, for the expert's information.
inline constexpr double hardSurfacingShare = 20.0;    // %
}

// AS 4970-2009, 3.2 and 3.3.5: the tree protection zone (TPZ) has a radius of
// 12 times the diameter at breast height (1.4 m above ground), at least 2 m
// and at most 15 m; the structural root zone (SRZ) has a radius of
// (D * 50)^0.42 * 0.64, D being the trunk diameter just above the root
// buttress, and at least 1.5 m. An encroachment of less than 10 % of the TPZ
// area that stays outside the SRZ is minor (3.3.2), any other major (3.3.3).
namespace As4970 {
inline constexpr double measuringHeight = 1.4;        // m above ground
inline constexpr double radiusPerDiameter = 12.0;
inline constexpr double minTreeProtectionRadius = 2.0;
inline constexpr double maxTreeProtectionRadius = 15.0;
inline constexpr double minStructuralRootZoneRadius = 1.5;
inline constexpr double minorEncroachmentShare = 10.0;  // %, the share a minor encroachment stays below
}

// AS 4970:2025: the notional root zone (NRZ) has the radius of the 2009
// edition's TPZ, 12 times the diameter at 1.4 m (DSH), at least 2 m and at
// most 15 m; for palms, cycads and tree ferns at least 2 m. The tree
// protection zone is the one the expert determines from it. Encroachment is
// read in three tiers (minor, moderate, major), any intrusion into the SRZ
// (as in 2009) being major; the limits of the tiers by share are the
// expert's settings (ZoneTierLimits), as no public summary states them.
namespace As4970Of2025 {
inline constexpr double measuringHeight = 1.4;        // m above ground
inline constexpr double radiusPerDiameter = 12.0;
inline constexpr double minNotionalRootRadius = 2.0;
inline constexpr double maxNotionalRootRadius = 15.0;
}

// The combined stem diameter of BS 5837:2012, 4.6.1: for two to five stems
// sqrt(d1² + ... + dn²), for more than five sqrt(mean diameter² * number of
// stems). One stem gives its own diameter, none 0.
double bs5837CombinedStemDiameter(const std::vector<double>& stems);

// The RPA of a stem diameter: pi * (12 d)², at most 707 m².
double bs5837RootProtectionArea(double stemDiameter);

// The radius of the circle of that area: 12 d, or sqrt(707 / pi) beyond the cap.
double bs5837RootProtectionRadius(double stemDiameter);

// The diameter at breast height of a tree with several stems, as AS 4970-2009
// (Appendix A) takes it: sqrt(d1² + d2² + ...), whatever the number of stems.
double as4970CombinedStemDiameter(const std::vector<double>& stems);

// The TPZ radius: 12 DBH within 2 .. 15 m.
double as4970TreeProtectionRadius(double dbh);

// The SRZ radius: (D * 50)^0.42 * 0.64, at least 1.5 m.
double as4970StructuralRootZoneRadius(double buttressDiameter);

// The NRZ radius of AS 4970:2025: 12 DSH within 2 .. 15 m, for a palm,
// cycad or tree fern at least 2 m.
double as4970Of2025NotionalRootRadius(double dsh, bool palmGroup);

// What the program knows of each zone rule beside its formulas, one entry
// per rule in the order the tree data dialog offers them (zoneRules): the
// code a drawing file stores, its name, the short names of the standard and
// of its zones, the legend's caption of its zone and its radius. Texts that
// are translated are given by their language key; the standards' own short
// names are not translated.
// The crown-and-margin rule's entry has no standard, zone names, caption or
// radius: its zone is the widened crown under the default caption.
struct ZoneRuleInfo {
    RootZoneRule rule;
    int fileCode;                 // RootZoneRule= in a drawing file
    const char* nameKey;          // the rule's name: the dialog's entry, the report's rule, messages
    const char* standard;         // before the reading in the status bar; empty: the rule gives no reading
    const char* calculatedZone;   // the zone the standard calculates: RPA, TPZ (2009), NRZ (2025)
    const char* drawnZone;        // the zone as drawn: RPA, TPZ (for 2025 the TPZ determined from the NRZ)
    const char* legendKey;        // the legend's caption of the zone; empty: the default caption
    double (*calculatedRadius)(const TreeGeometry&);  // the zone's radius by the standard; none: 0
};

extern const ZoneRuleInfo zoneRules[4];

// The entry of a rule.
const ZoneRuleInfo& zoneRuleInfo(RootZoneRule rule);

// The rule a drawing file's code stands for; none for a code the program
// does not know.
const ZoneRuleInfo* zoneRuleOfFileCode(int code);

// True for the two editions of AS 4970.
inline bool isAs4970(RootZoneRule rule)
{
    return rule == RootZoneRule::As4970 || rule == RootZoneRule::As4970Of2025;
}

// The stem diameter the drawing's rule works with: the combined diameter of
// stemDiameters when the tree has several stems (by the rule's own formula;
// the crown-and-margin rule takes that of BS 5837), else 2 * radiusTrunk.
double ruleStemDiameter(const TreeGeometry& drawing);

// A stem more than this many metres across is no tree's: a diameter typed
// in centimetres where metres are meant, most likely.
inline constexpr double maxStemDiameter = 5.0;

// Whether the diameters the drawing's rule works with are those of a tree:
// each of stemDiameters, or 2 * radiusTrunk without them, more than 0 and at
// most maxStemDiameter. The crown-and-margin rule takes none: true.
bool ruleStemDiametersPossible(const TreeGeometry& drawing);

// The radius of the zone's circle for the standards (the circle the zone is
// built as before any trim): the RPA, the TPZ of 2009, and for AS 4970:2025
// the TPZ the expert set (tpzRadius) or else the NRZ; 0 for the
// crown-and-margin rule, whose zone is no circle.
double protectionZoneRadius(const TreeGeometry& drawing);

// The radius of the zone as the standard calculates it: the RPA's, the TPZ's
// of 2009 and the NRZ's of 2025; 0 for the crown-and-margin rule.
double calculatedZoneRadius(const TreeGeometry& drawing);

// The area the standard gives the zone: the RPA of BS 5837:2012, the circle
// of the TPZ radius for AS 4970-2009 or of the NRZ radius for AS 4970:2025;
// 0 for the crown-and-margin rule. The sampled zone a drawing holds comes a
// little short of it.
double protectionZoneArea(const TreeGeometry& drawing);

// AS 4970:2025 with a TPZ of its own: the expert set a TPZ radius other than
// the NRZ's, or trimmed the zone. Then the NRZ is drawn beside it.
bool tpzDiffersFromNrz(const TreeGeometry& drawing);

// The NRZ of AS 4970:2025 as a sampled circle (InitialPoints vertices);
// empty for the other rules.
PolygonF notionalRootZoneOutline(const TreeGeometry& drawing);

// The radius of the structural root zone: for AS 4970 (both editions) with a
// diameter above the root buttress given; 0 otherwise (no SRZ is drawn or
// assessed).
double structuralRootZoneRadius(const TreeGeometry& drawing);

// A circle of the given radius around the trunk centre, sampled as described
// above; empty for points <= 0.
PolygonF sampledCircle(double radius, int points);

// The outline of the rule's zone before any trim, InitialPoints vertices:
// for the crown-and-margin rule the crown outline widened by RootOffset
// (vertex i the offset of crown vertex i, so crownPolygon must be built),
// for the standards their circle.
PolygonF ruleZoneOutline(const TreeGeometry& drawing);

// The structural root zone as a sampled circle (InitialPoints vertices);
// empty when structuralRootZoneRadius is 0.
PolygonF structuralRootZoneOutline(const TreeGeometry& drawing);

// How far the drawing reaches from the trunk centre towards +X, -X, +Y and
// -Y. For the crown-and-margin rule each crown radius plus RootOffset, as
// the picture has always been sized. For the standards their circle or the
// crown, whichever reaches further, and once the zone is the user's
// (RootCut) also its outline, which an enlargement after a barrier takes
// beyond the circle. The picture size and the metre scale follow these
// extents.
struct ZoneExtents {
    double east = 0.0;
    double west = 0.0;
    double north = 0.0;
    double south = 0.0;
};
ZoneExtents zoneExtents(const TreeGeometry& drawing);
