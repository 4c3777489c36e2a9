#pragma once
// The one list of a drawing's content: every field of TreeDrawing that its
// file holds or that follows from what the file holds. The undo steps
// compare drawings with it (document/DrawingStep.h), and the tests change
// each field in turn and follow it through the history, the modified mark
// and the saved file, so a field added to the drawing and to this list is
// covered everywhere at once.
//
// visitStoredFields(visit) calls visit(field, member) once per field, in the
// order of the [Tree] keys and the sections after them, with member a
// pointer to the TreeDrawing member (`drawing.*member`). The damage areas'
// bounding boxes are derived data, not content, and are not listed; the view
// values (Zoom, the picture origin) and the pixel copies are no part of the
// drawing at all.
//
// Numbers compare bit for bit (sameStoredValue), so that -0 and 0 or two
// NaNs from a hand-edited file neither make a change vanish nor appear one.

#include "TreeDrawing.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// How the file holds a field.
enum class StoredFieldKind {
    // A key or a section of its own, and one undo step when it changes.
    Stored,
    // Stored, but one value with a setting: it belongs to no step, and a
    // change marks the drawing modified without one (ShowNorthArrow).
    StoredOutsideHistory,
    // Not written itself: it follows from stored values when the file is
    // read (the crown and trunk outlines from the measurements, the index of
    // the last damage area from their number). Compared like the rest.
    Derived,
};

struct StoredField {
    QLatin1StringView name;   // the .qlf key or section that holds it ("RadiusX1", "Area")
    StoredFieldKind kind = StoredFieldKind::Stored;
};

template <class Visit>
void visitStoredFields(Visit&& visit)
{
    using K = StoredFieldKind;
    using D = TreeDrawing;
    const auto field = [](const char* name, K kind = K::Stored) { return StoredField{QLatin1StringView(name), kind}; };
    visit(field("RadiusX1"), &D::radiusX1);
    visit(field("RadiusY1"), &D::radiusY1);
    visit(field("RadiusX2"), &D::radiusX2);
    visit(field("RadiusY2"), &D::radiusY2);
    visit(field("RootOffset"), &D::rootOffset);
    visit(field("InitialPoints"), &D::initialPoints);
    visit(field("PixelSize"), &D::pixelSize);
    visit(field("Margin"), &D::margin);
    visit(field("RadiusTrunk"), &D::radiusTrunk);
    visit(field("TrunkPerimeter"), &D::trunkPerimeter);
    visit(field("AutoFit"), &D::autoFit);
    visit(field("NorthArrow"), &D::northArrow);
    visit(field("ShowNorthArrow", K::StoredOutsideHistory), &D::showNorthArrow);
    visit(field("RootCut"), &D::rootCut);
    visit(field("Customer"), &D::customer);
    visit(field("Customer2"), &D::customer2);
    visit(field("Location"), &D::location);
    visit(field("Location2"), &D::location2);
    visit(field("NameLat"), &D::nameLat);
    visit(field("NameLocal"), &D::nameLocal);
    visit(field("Number"), &D::number);
    visit(field("Comment"), &D::comment);
    visit(field("Height"), &D::height);
    visit(field("Crown"), &D::crown);
    visit(field("RootZoneRule"), &D::zoneRule);
    visit(field("StemDiameters"), &D::stemDiameters);
    visit(field("ButtressDiameter"), &D::buttressDiameter);
    visit(field("Columnar"), &D::columnar);
    visit(field("PalmGroup"), &D::palmGroup);
    visit(field("TpzRadius"), &D::tpzRadius);
    visit(field("ShareBase"), &D::shareBase);
    visit(field("AreaShortfall"), &D::areaShortfall);
    visit(field("Root"), &D::rootPolygon);
    visit(field("Barrier"), &D::rootBarriers);
    visit(field("Area"), &D::damageAreas);
    visit(field("NewHardSurfacing"), &D::damageKinds);
    visit(field("Site"), &D::site);
    visit(field("Underlay"), &D::underlay);
    // The file's own text of values it held unusable, and of a [Site]
    // section without a usable position: written back while they stand.
    visit(field("KeptFileValues"), &D::keptFileValues);
    visit(field("SiteFileLines"), &D::siteFileLines);
    visit(field("CrownOutline", K::Derived), &D::crownPolygon);
    visit(field("TrunkOutline", K::Derived), &D::trunkPolygon);
    visit(field("DamageCount", K::Derived), &D::activeDamage);
}

// --- Comparing one field of two drawings --------------------------------------

inline bool sameStoredValue(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameStoredValue(PointF a, PointF b)
{
    return sameStoredValue(a.x, b.x) && sameStoredValue(a.y, b.y);
}

// Values without a number of their own inside: ==.
template <class T>
bool sameStoredValue(const T& a, const T& b)
{
    return a == b;
}

// Whole outlines at once: a point is two doubles without padding.
inline bool sameStoredValue(const PolygonF& a, const PolygonF& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
}

template <class T>
bool sameStoredValue(const std::vector<T>& a, const std::vector<T>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return sameStoredValue(x, y); });
}

// An area beyond the list of kinds is of unspecified kind (damageKindOf).
inline bool sameStoredValue(const std::vector<DamageKind>& a, const std::vector<DamageKind>& b)
{
    const std::size_t n = std::max(a.size(), b.size());
    const auto kindAt = [](const std::vector<DamageKind>& kinds, std::size_t j) {
        return j < kinds.size() ? kinds[j] : DamageKind::Unspecified;
    };
    for (std::size_t j = 0; j < n; ++j)
        if (kindAt(a, j) != kindAt(b, j))
            return false;
    return true;
}

inline bool sameStoredValue(const SitePosition& a, const SitePosition& b)
{
    return sameStoredValue(a.easting, b.easting) && sameStoredValue(a.northing, b.northing) && a.epsg == b.epsg;
}

template <class T>
bool sameStoredValue(const std::optional<T>& a, const std::optional<T>& b)
{
    return a.has_value() == b.has_value() && (!a || sameStoredValue(*a, *b));
}

inline bool sameStoredValue(const SitePlanPlacement& a, const SitePlanPlacement& b)
{
    return sameStoredValue(a.metresPerUnit, b.metresPerUnit) && sameStoredValue(a.trunk, b.trunk)
           && sameStoredValue(a.rotation, b.rotation);
}

inline bool sameStoredValue(const SitePlanUnderlay& a, const SitePlanUnderlay& b)
{
    return a.file == b.file && a.page == b.page && sameStoredValue(a.placement, b.placement)
           && a.opacity == b.opacity && a.shown == b.shown && a.locked == b.locked && a.fileLines == b.fileLines;
}

inline bool sameStoredValue(const KeptFileValue& a, const KeptFileValue& b)
{
    return a.section == b.section && a.key == b.key && a.text == b.text && a.written == b.written
           && a.instead == b.instead;
}

// True when a and b hold the same value in every field of
// visitStoredFields, ShowNorthArrow and the other fields outside the
// history left out when withOutsideHistory is false.
inline bool sameStoredContent(const TreeDrawing& a, const TreeDrawing& b, bool withOutsideHistory = true)
{
    bool same = true;
    visitStoredFields([&](const StoredField& field, auto member) {
        if (withOutsideHistory || field.kind != StoredFieldKind::StoredOutsideHistory)
            same = same && sameStoredValue(a.*member, b.*member);
    });
    return same;
}
