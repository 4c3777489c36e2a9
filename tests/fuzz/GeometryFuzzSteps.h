#pragma once
// The geometry fuzz target's input, played: a tree from the first bytes,
// then pointer moves, presses, releases, mode changes and deletions through
// the pointer editor, as the user drives them. Shared by the fuzz target,
// which checks invariants after every step, and the tests that replay its
// corpus.
//
// Input: 9 bytes of tree and settings, then steps of 5 bytes each (an
// operation and two 16-bit picture coordinates). The view byte also picks
// the zone rule; choosing the root tool sets or clears its option of keeping
// the area.

#include "editing/PointerEditor.h"
#include "geometry/DamageList.h"
#include "geometry/LineCuts.h"
#include "geometry/Primitives.h"
#include "geometry/ScreenMapping.h"
#include "geometry/TreeOutlines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace geometryfuzz {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    int next16() { return next() << 8 | next(); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A crown radius: 0, a nanometre, or 0.1 .. 25.3 m.
inline double radius(std::uint8_t b)
{
    return b == 0 ? 0.0 : b == 1 ? 1e-9 : b / 10.0;
}

inline bool convex(const PolygonF& polygon)
{
    bool left = false;
    bool right = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointF a = polygon[i];
        const PointF b = polygon[(i + 1) % n];
        const PointF c = polygon[(i + 2) % n];
        const double turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        left = left || turn > 0;
        right = right || turn < 0;
    }
    return n >= 3 && !(left && right);
}

// Plays the input. afterStep(drawing, editor, rootZoneUncut) runs after the
// set-up and after every step; rootZoneUncut says that the root zone is
// still the one built from a convex crown. afterRelease(drawing, result,
// rootAreaBefore) runs after every release, with the root zone's area from
// before the step.
template <class AfterStep, class AfterRelease>
void play(const std::uint8_t* data, std::size_t size, const AfterStep& afterStep, const AfterRelease& afterRelease)
{
    Bytes in(data, size);
    TreeGeometry d;
    d.initialPoints = 4 + in.next() % 357;
    d.radiusX1 = radius(in.next());
    d.radiusY1 = radius(in.next());
    d.radiusX2 = radius(in.next());
    d.radiusY2 = radius(in.next());
    d.rootOffset = in.next() / 50.0;
    d.radiusTrunk = in.next() / 255.0;
    const std::uint8_t view = in.next();
    d.pixelSize = 1 + view % 10;
    PictureView shown;
    shown.zoom = (view / 10) % 4 == 0 ? 0.5 : (view / 10) % 4;
    d.margin = 1.25;
    d.zoneRule = static_cast<RootZoneRule>(view / 40 % 3);
    d.buttressDiameter = d.radiusTrunk * 3.0;
    AppSettings settings;
    const std::uint8_t snap = in.next();
    settings.useSnap = snap & 1;
    settings.snapSize = 1 + (snap >> 1) % 100;

    const PictureSize picture = pictureSize(d, shown.zoom);
    const int width = static_cast<int>(std::clamp<std::int64_t>(picture.width, 1, 32767));
    const int height = static_cast<int>(std::clamp<std::int64_t>(picture.height, 1, 32767));
    setOrigin(shown, width, height);
    buildTreeOutlines(d);
    const ScreenMapping mapping = screenMappingOf(d, shown);
    PointerEditor editor;
    editor.mapping = mapping;
    const bool convexZone = convex(d.rootPolygon);
    afterStep(d, editor, convexZone);

    // Picture pixels, a little beyond the picture on every side.
    auto pixel = [&](int x, int y) {
        return PixelPoint{x % (width + 40) - 20, y % (height + 40) - 20};
    };
    double areaBeforeRelease = 0.0;
    // A completed line carried out as the document carries it out.
    auto release = [&](const std::optional<CompletedLine>& line) {
        LineCutResult result;
        result.rootToolEnabled = d.activeDamage == -1;
        if (line)
            result = line->mode == EditMode::RootZone ? trimRootZoneAlong(d, line->line, line->keepArea, {})
                                                      : cutDamageAreaAlong(d, line->line, {});
        afterRelease(d, result, areaBeforeRelease);
    };
    auto world = [&](PixelPoint p) { return screenToWorld(mapping, p); };
    for (int step = 0; step < 200 && !in.empty(); ++step) {
        areaBeforeRelease = polygonArea(d.rootPolygon);
        const std::uint8_t op = in.next();
        const int x = in.next16();
        const int y = in.next16();
        switch (op % 8) {
        case 0:
            editor.setMode(EditMode::None);
            break;
        case 1:
            editor.setMode(d.activeDamage == -1 ? EditMode::RootZone : EditMode::Damage);
            editor.keepAreaOnTrim = (op & 16) != 0;
            break;
        case 2:
            editor.setMode(EditMode::Damage);
            break;
        case 3:
            editor.mouseMove(d, settings, world(pixel(x, y)), op & 8);
            break;
        case 4:
            editor.mouseDown(d, pixel(x, y));
            break;
        case 5:
            release(editor.mouseUp(d));
            break;
        case 6: { // a whole click
            editor.mouseMove(d, settings, world(pixel(x, y)), op & 8);
            editor.mouseDown(d, pixel(x, y));
            release(editor.mouseUp(d));
            break;
        }
        default:
            switch (x % 4) {
            case 0:
                editor.escape();
                break;
            case 1:
                if (damageMenuEnabled(editor.editMode, d))
                    deleteLastDamageArea(d);
                break;
            case 2:
                if (damageMenuEnabled(editor.editMode, d))
                    deleteAllDamageAreas(d);
                break;
            default:
                editor.handleMouseDown(true);
                editor.handleMouseMove(static_cast<int>(y % 8), pixel(x, y), width, height);
                editor.handleMouseUp();
                break;
            }
        }
        afterStep(d, editor, convexZone && !d.rootCut);
    }
}

} // namespace geometryfuzz
