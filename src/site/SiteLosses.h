#pragma once
// What each tree of a site loses to the works, and the tree as the drawing
// it would be.
//
// For one tree, in its own frame (trunk at 0, 0):
//  1. the zone of its rule, trimmed by every barrier that reaches its box,
//     by the root tool's own trim (with the area kept where the barrier
//     says so); a barrier that does not cross the zone changes nothing;
//  2. each cut line is the damage tool's cut of a drawing: it crosses the
//     zone from outside to outside and takes the piece without the trunk
//     (the cut gets the stretch of the line that crosses this zone, since
//     a site's line may cross many);
//     a line that ends inside the zone cuts nothing of the tree and is
//     named (cutLinesEndingInside);
//  3. the area works (GEOS): the zone less the works and the cut pieces
//     falls apart into pieces; the one holding the trunk is kept, the rest
//     of the zone is lost - inside the works ("within the works") or
//     separated from the trunk by them ("cut off beyond the works"). Works
//     overlapping each other or a cut piece count once. A trunk inside an
//     area works loses the whole zone.
// The losses of step 3 become damage areas beside the cut pieces (split
// where a piece would have a hole, new hard surfacing of its own kind), so
// the tree is a drawing: its figures and reading are the drawing's
// (report/ReportFigures.h, geometry/RootZoneAssessment.h), and a tree whose
// works are only cut lines gives the figures of the drawing with those
// damage lines to the last digit.
//
// Works polygons that cross themselves are left out.
//
// The index: every tree's zone box (its rule zone's, widened by the zone
// after the barriers, which an area kept may enlarge) is entered in a grid
// of square cells (gridCell metres) under each cell it covers. A works item
// that changes looks up the cells of its old and new box and recomputes
// only the trees found there whose box meets one of them; each of those
// tests the boxes of the site's works to find the works that reach it.

#include "Site.h"

#include "geometry/RootZoneAssessment.h"
#include "report/ReportFigures.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class GeosContext;

struct TreeLosses {
    ReportFigures figures;       // crown area, rootable area, loss m² and %
    ZoneAssessment assessment;   // the standard's reading
    double withinWorks = 0.0;    // m², the zone inside area works
    double cutOff = 0.0;         // m², the rest of the loss: separated from the trunk, and cut lines' pieces
    // m² of the zone lost to each kind: the zone inside area works of the
    // kind, for cut lines their pieces outside area works. Kinds
    // overlapping each other count for each.
    std::array<double, worksKindCount> byKind{};
    bool trunkWithinWorks = false;       // the whole zone is lost
    std::vector<std::size_t> works;      // the works items that reach the tree's box, by index
    std::vector<std::size_t> cutLinesEndingInside;   // cut lines that end inside the zone
    BoundingBox zoneBox;                 // site frame
};

// The tree as a drawing with the site's works that reach it: its zone
// trimmed by the barriers, its damage areas from the cut lines and area
// works. `base` is the tree's data with its outlines built (rule zone).
// losses, when given, gets the tree's figures.
TreeDrawing treeAsDrawing(const GeosContext& geos, const SiteTree& tree, const TreeDrawing& base,
                          const std::vector<const SiteWorks*>& works, TreeLosses* losses = nullptr,
                          const ZoneTierLimits& tiers = {});

// "Export tree as drawing": the tree with every works item of the site
// that reaches it.
TreeDrawing exportTreeAsDrawing(const Site& site, std::size_t tree, const ZoneTierLimits& tiers = {});

class SiteLosses {
public:
    static constexpr double gridCell = 10.0;   // m

    SiteLosses();
    ~SiteLosses();
    SiteLosses(const SiteLosses&) = delete;
    SiteLosses& operator=(const SiteLosses&) = delete;

    void setTierLimits(const ZoneTierLimits& tiers) { m_tiers = tiers; }

    // Every tree afresh (a site opened, trees added or removed).
    void computeAll(const Site& site);
    // A tree's data or position changed: that tree afresh.
    void treeChanged(const Site& site, std::size_t tree);
    // A works item changed, was added or removed; before and after are its
    // boxes (worksBox) before and after the change, an unusable box for
    // none. Recomputes the trees either box reaches; returns them.
    std::vector<std::size_t> worksChanged(const Site& site, const BoundingBox& before, const BoundingBox& after);
    // Works item `index` with box `box` was removed from site.works: the
    // trees it reached are recomputed, and in the others' lists the later
    // works move down by one. Returns the trees recomputed.
    std::vector<std::size_t> worksRemoved(const Site& site, std::size_t index, const BoundingBox& box);

    // The live figures while a works item is drawn: each tree `drawn`
    // reaches, with the site's works and `drawn` besides; the stored
    // figures stay as they are.
    std::vector<std::pair<std::size_t, TreeLosses>> liveFigures(const Site& site, const SiteWorks& drawn) const;

    const TreeLosses& tree(std::size_t index) const { return m_losses[index]; }
    std::size_t treeCount() const { return m_losses.size(); }

    // The trees whose zone box meets box.
    std::vector<std::size_t> treesReaching(const BoundingBox& box) const;

private:
    void compute(const Site& site, std::size_t tree);
    void enter(std::size_t tree, const BoundingBox& box, bool add);
    std::vector<const SiteWorks*> worksReaching(const Site& site, const BoundingBox& box,
                                                const SiteWorks* extra = nullptr) const;

    std::unique_ptr<GeosContext> m_geos;
    ZoneTierLimits m_tiers;
    std::vector<TreeDrawing> m_base;      // each tree's data with its rule's outlines
    std::vector<TreeLosses> m_losses;
    std::vector<BoundingBox> m_entered;   // the box each tree stands in the grid with
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_grid;
};

// What the tree's figures need said beside them, in the current language:
// a trunk within the works, and each cut line that ends inside the zone
// (named by the works item's name, or its section).
QStringList lossNotes(const Site& site, std::size_t tree, const TreeLosses& losses);
