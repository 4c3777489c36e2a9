#include "PolygonEdgeIndex.h"

#include "Primitives.h"

#include <algorithm>
#include <cmath>

PolygonEdgeIndex::PolygonEdgeIndex(const PolygonF& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return;   // no inside: m_filed false with no polygon, as insidePolygon
    bool finite = true;
    m_minX = m_maxX = polygon[0].x;
    for (const PointF& p : polygon) {
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
    }
    const double width = m_maxX - m_minX;
    if (!finite || !(width > 0.0) || !std::isfinite(width)) {
        m_polygon = polygon;
        return;
    }
    // About one band per edge: a band then holds the few edges a vertical
    // line crosses there and their neighbours.
    const std::size_t bands = std::max<std::size_t>(1, n);
    m_bandsPerUnit = double(bands) / width;
    m_bandStart.assign(bands + 1, 0);
    PointF previous = polygon[n - 1];
    for (const PointF& p : polygon) {
        const std::size_t last = bandOf(std::max(previous.x, p.x));
        for (std::size_t k = bandOf(std::min(previous.x, p.x)); k <= last; ++k)
            ++m_bandStart[k + 1];
        previous = p;
    }
    for (std::size_t k = 0; k < bands; ++k)
        m_bandStart[k + 1] += m_bandStart[k];
    m_edges.resize(m_bandStart[bands]);
    std::vector<std::size_t> next(m_bandStart.begin(), m_bandStart.end() - 1);
    previous = polygon[n - 1];
    for (const PointF& p : polygon) {
        const std::size_t last = bandOf(std::max(previous.x, p.x));
        for (std::size_t k = bandOf(std::min(previous.x, p.x)); k <= last; ++k)
            m_edges[next[k]++] = Edge{previous, p};
        previous = p;
    }
    m_filed = true;
}

// Non-decreasing in x; x within [m_minX, m_maxX].
std::size_t PolygonEdgeIndex::bandOf(double x) const
{
    const double at = std::floor((x - m_minX) * m_bandsPerUnit);
    const std::size_t bands = m_bandStart.size() - 1;
    return at <= 0.0 ? 0 : std::min(bands - 1, static_cast<std::size_t>(at));
}

bool PolygonEdgeIndex::contains(PointF p) const
{
    if (!m_filed)
        return insidePolygon(p, m_polygon);
    // No edge toggles outside the polygon's x-range (nor at a NaN).
    if (!(p.x > m_minX && p.x <= m_maxX))
        return false;
    const std::size_t band = bandOf(p.x);
    bool inside = false;
    for (std::size_t e = m_bandStart[band]; e < m_bandStart[band + 1]; ++e)
        if (edgeTogglesInside(p, m_edges[e].a, m_edges[e].b))
            inside = !inside;
    return inside;
}

bool PolygonEdgeIndex::containsAll(const PolygonF& samples) const
{
    for (const PointF& c : samples)
        if (!contains(c))
            return false;
    return true;
}
