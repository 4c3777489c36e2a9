#pragma once
// What the share of the root zone lost means under the drawing's standard,
// for the live figures and the report. The reading is information for the
// expert, not a verdict: it names the case the standard describes, and
// claims nothing that was not checked (an SRZ without the diameter above the
// root buttress, tier limits the expert has not set).
//
// Shares are the summed area of the damage areas over a base, in %: the zone
// as the standard calculates it (the standards' base and the default) or the
// zone as it stands in the drawing (trimmed, enlarged, or the expert's own
// TPZ); the drawing's shareBase chooses the one the reading uses.

#include "TreeGeometry.h"

#include <optional>
#include <vector>

enum class ZoneReading {
    None,                          // crown-and-margin rule: the standards' limits do not apply
    NoEncroachment,                // the standards: no area is lost
    MinorEncroachment,             // AS 4970: below the minor limit (10 % in 2009) and outside the SRZ
    ModerateEncroachment,          // AS 4970:2025: below the moderate limit, outside the SRZ
    MajorEncroachment,             // AS 4970: beyond the limits, or reaching into the SRZ
    StructuralRootZoneNotChecked,  // AS 4970: below major by share, but no SRZ to check (tierByShare)
    TierLimitsNotSet,              // AS 4970:2025 without the expert's tier limits: share and SRZ only
    BelowHardSurfacingShare,       // BS 5837:2012: new hard surfacing below the 20 % given for it
    AtOrAboveHardSurfacingShare,
    ShareOnly,                     // BS 5837:2012 without new hard surfacing: the share alone
};

// The limits of AS 4970:2025's tiers by share of the NRZ, in %: a share
// below `minor` is minor, below `moderate` moderate, any other major. Set by
// the expert in the options; none by default.
struct ZoneTierLimits {
    std::optional<double> minor;
    std::optional<double> moderate;
    bool complete() const { return minor.has_value() && moderate.has_value(); }
};

struct ZoneAssessment {
    RootZoneRule rule = RootZoneRule::CrownMargin;
    double zoneRadius = 0.0;       // m, the rule's circle as calculated (RPA, TPZ, NRZ); 0 for the default rule
    double tpzRadius = 0.0;        // m, AS 4970:2025: the circle the TPZ was built as (the expert's or the NRZ's)
    double stemDiameter = 0.0;     // m, the (combined) diameter the radius follows from
    double standardArea = 0.0;     // m², the zone's area by the standard (protectionZoneArea)
    double zoneArea = 0.0;         // m², area of the root zone as it stands
    bool zoneAsDrawnDiffers = false;  // the zone was trimmed or is the expert's own TPZ
    double rootLoss = 0.0;         // m², summed area of the damage areas
    double shareOfCalculatedZone = 0.0;  // %, rootLoss / standardArea * 100
    double shareOfZoneAsDrawn = 0.0;     // %, rootLoss / zoneArea * 100
    ShareBase shareBase = ShareBase::CalculatedZone;
    double lossShare = 0.0;        // %, the share of the base the reading uses; 0 for a base without area
    bool hasHardSurfacing = false; // BS 5837: some damage area is new hard surfacing
    double hardSurfacingShare = 0.0;  // %, those areas' share of the base
    double structuralRootZoneRadius = 0.0;  // m, AS 4970 with a buttress diameter; else 0
    bool reachesStructuralRootZone = false; // a damage area reaches into or touches the SRZ
    ZoneReading tierByShare = ZoneReading::None;  // AS 4970: the tier the share alone gives, when known
    ZoneReading reading = ZoneReading::None;
    // The limits the reading sets the share beside, in % (for the figures'
    // rounding next to them).
    std::vector<double> thresholds;
};

ZoneAssessment assessRootZone(const TreeGeometry& drawing, const ZoneTierLimits& tiers = {});

// True when some part of the polygon (outline or inside) lies within
// `radius` of the trunk centre, the circle's own line included: the polygon
// reaches into or touches the disc. False for an empty polygon.
bool polygonReachesDisc(const PolygonF& polygon, double radius);
