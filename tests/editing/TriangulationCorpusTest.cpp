// The ear clipping must clip the same ears in the same order as the plain
// form it replaced (a list erased from, every other vertex tested), so that
// every containment decision stays as it was. The plain form is kept here
// and both run on a corpus: every outline and damage area of the drawings
// in the test data, the samples and the fuzz corpus (also the points of
// their sections read raw, hostile values included), every outline, area
// and line the geometry fuzz corpus produces step by step, and generated
// polygons - rings, stars, grids full of collinear and repeated points,
// slivers, huge, tiny and far-off coordinates. Triangles, centroids and the
// result must agree bit for bit.
//
// The corpus lives here because it needs the file reader and the pointer
// editor (the fuzz corpus is replayed through it).

#include "../fuzz/GeometryFuzzSteps.h"

#include "geometry/ExpandPolygon.h"
#include "geometry/Triangulation.h"
#include "model/DrawingFile.h"
#include "model/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// ---- The plain form, as it was --------------------------------------------

bool referenceSameSign(double n, double d)
{
    return (n > 0.0 && d > 0.0) || (n < 0.0 && d < 0.0);
}

bool referenceStrictlyInside(PointF q, PointF a, PointF b, PointF c)
{
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (det == 0.0)
        return false;
    const double uNumerator = (b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y);
    if (!referenceSameSign(uNumerator, det))
        return false;
    const double vNumerator = (c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y);
    if (!referenceSameSign(vNumerator, det))
        return false;
    double u = uNumerator / det;
    double v = vNumerator / det;
    if (!std::isfinite(u) || !std::isfinite(v)) {
        u = 0.0;
        v = 0.0;
    }
    const double w = 1.0 - u - v;
    return u > 0.0 && v > 0.0 && w > 0.0;
}

bool referenceTriangulate(const PolygonF& poly, Triangles& triangles, PolygonF& centroids)
{
    centroids.clear();
    if (poly.size() < 3)
        return false;

    PolygonF list = poly;
    const bool ccw = !isClockwise(poly);
    const std::size_t firstNew = triangles.size();

    int i = 0;
    bool clipped = false;
    do {
        clipped = false;
        const int n = static_cast<int>(list.size());
        const PointF p = list[static_cast<std::size_t>(i)];
        const PointF before = list[static_cast<std::size_t>(wrapIndex(i - 1, n))];
        const PointF after = list[static_cast<std::size_t>(wrapIndex(i + 1, n))];
        const PointF e = ccw ? before : after;
        const PointF f = ccw ? after : before;
        const double cross = (e.x - p.x) * (f.y - p.y) - (e.y - p.y) * (f.x - p.x);
        if (cross < 0.0) {
            bool empty = true;
            for (int k = 2; k <= n - 2 && empty; ++k) {
                const int at = i + k < n ? i + k : i + k - n;
                if (referenceStrictlyInside(list[static_cast<std::size_t>(at)], e, p, f))
                    empty = false;
            }
            if (empty) {
                triangles.push_back(Triangle{e, p, f});
                list.erase(list.begin() + i);
                clipped = true;
                --i;
            }
        }
        ++i;
        if (i > static_cast<int>(list.size()) - 1)
            i = 0;
    } while ((i != 0 || clipped) && list.size() != 3);

    const bool complete = list.size() == 3;
    if (complete)
        triangles.push_back(Triangle{list[0], list[1], list[2]});

    for (std::size_t t = firstNew; t < triangles.size(); ++t)
        if (triangleArea(triangles[t]) > minCentroidTriangleArea)
            centroids.push_back(triangleCentroid(triangles[t]));
    return complete;
}

// ---- The corpus ------------------------------------------------------------

// Polygons collected once each (bit for bit).
class Corpus {
public:
    void add(const PolygonF& polygon)
    {
        if (polygon.size() < 3)
            return;
        std::string key(reinterpret_cast<const char*>(polygon.data()), polygon.size() * sizeof(PointF));
        if (m_seen.insert(std::move(key)).second)
            m_polygons.push_back(polygon);
    }
    void addDrawing(const TreeGeometry& d)
    {
        add(d.crownPolygon);
        add(d.trunkPolygon);
        add(d.rootPolygon);
        for (const PolygonF& area : d.damageAreas)
            add(area);
    }
    const std::vector<PolygonF>& polygons() const { return m_polygons; }

private:
    std::set<std::string> m_seen;
    std::vector<PolygonF> m_polygons;
};

const QString sourceDir = QStringLiteral(QUERCULA_TEST_DATA_DIR "/../..");

std::vector<QString> filesBelow(const QString& folder, const QStringList& patterns = {})
{
    std::vector<QString> files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every section's points X0, Y0, X1, ... as written, whatever their value.
void addRawSections(Corpus& corpus, const QByteArray& bytes)
{
    const IniFile ini = IniFile::fromBytes(bytes);
    for (const QString& section : ini.sectionNames()) {
        PolygonF points;
        for (int k = 0; k < 100000; ++k) {
            const std::optional<QString> x = ini.value(section, QStringLiteral("X%1").arg(k));
            const std::optional<QString> y = ini.value(section, QStringLiteral("Y%1").arg(k));
            if (!x || !y)
                break;
            points.push_back({x->toDouble(), y->toDouble()});
        }
        corpus.add(points);
    }
}

void addDrawingFiles(Corpus& corpus)
{
    const std::vector<QString> folders = {sourceDir + QStringLiteral("/tests/data"),
                                          sourceDir + QStringLiteral("/data/samples"),
                                          sourceDir + QStringLiteral("/tests/fuzz/corpus/qlf")};
    for (const QString& folder : folders) {
        for (const QString& file : filesBelow(folder, {QStringLiteral("*.qlf")})) {
            const QByteArray bytes = contentOf(file);
            addRawSections(corpus, bytes);
            TreeDrawing drawing;
            if (loadDrawingFromBytes(bytes, file, drawing).ok)
                corpus.addDrawing(drawing);
        }
    }
}

void addGeometryFuzzCorpus(Corpus& corpus)
{
    for (const QString& file : filesBelow(sourceDir + QStringLiteral("/tests/fuzz/corpus/geometry"))) {
        const QByteArray bytes = contentOf(file);
        geometryfuzz::play(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()),
                           [&](const TreeGeometry& d, const PointerEditor& editor, bool) {
                               corpus.addDrawing(d);
                               corpus.add(editor.linePoints);
                           },
                           [](const TreeGeometry&, const LineCutResult&, double) {});
    }
}

constexpr double pi = 3.141592653589793;

PolygonF wavyRing(int n, double radius, double waves, double depth, double turn)
{
    PolygonF ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n + turn;
        const double r = radius * (1 + depth * std::sin(waves * a));
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

PolygonF transformed(PolygonF polygon, double scale, double dx, double dy)
{
    for (PointF& p : polygon)
        p = {p.x * scale + dx, p.y * scale + dy};
    return polygon;
}

void addGenerated(Corpus& corpus)
{
    std::mt19937_64 random(20231);
    auto uniform = [&](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(random() >> 11) * 0x1p-53;
    };
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    // Rings and stars, both ways round, at several scales and places.
    for (int n : {5, 23, 24, 25, 40, 97, 180, 360, 400, 721}) {
        for (const double depth : {0.0, 0.05, 0.4, 0.9}) {
            const PolygonF ring = wavyRing(n, 4.0, 7.0, depth, 0.1 * n);
            for (const auto& [scale, dx, dy] : {std::tuple{1.0, 0.0, 0.0}, std::tuple{1e-7, 0.0, 0.0},
                                                std::tuple{1e5, 0.0, 0.0}, std::tuple{0.01, 999999.0, -999999.0},
                                                std::tuple{1e-3, 1e6, 1e6}, std::tuple{1e150, 0.0, 0.0}}) {
                PolygonF polygon = transformed(ring, scale, dx, dy);
                corpus.add(polygon);
                std::reverse(polygon.begin(), polygon.end());
                corpus.add(polygon);
            }
        }
    }
    // Random walks on small grids: collinear runs, repeated points,
    // crossing edges.
    for (int round = 0; round < 400; ++round) {
        const int n = 3 + below(round < 300 ? 40 : 200);
        const int grid = 2 + below(8);
        PolygonF polygon;
        for (int k = 0; k < n; ++k)
            polygon.push_back({static_cast<double>(below(grid)), static_cast<double>(below(grid))});
        corpus.add(polygon);
    }
    // Random polygons in general position, star-shaped around the origin.
    for (int round = 0; round < 200; ++round) {
        const int n = 24 + below(400);
        PolygonF polygon;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * pi * (k + uniform(0.0, 0.9)) / n;
            const double r = uniform(0.5, 10.0);
            polygon.push_back({r * std::cos(a), r * std::sin(a)});
        }
        corpus.add(polygon);
    }
    // Nearly collinear runs: every ear a sliver within a few units in the
    // last place of a line.
    for (int round = 0; round < 100; ++round) {
        const int n = 24 + below(100);
        PolygonF polygon;
        const double slope = uniform(-3.0, 3.0);
        for (int k = 0; k < n; ++k) {
            const double x = k + uniform(0.0, 0.5);
            double y = slope * x;
            for (int step = below(5); step > 0; --step)
                y = std::nextafter(y, below(2) ? 1e300 : -1e300);
            polygon.push_back({x, y});
        }
        polygon.push_back({n / 2.0, slope * n / 2.0 - uniform(0.0, 1e-12)});
        corpus.add(polygon);
    }
    // Values the rounding bounds leave to the plain scan: beyond 2^200,
    // infinite, not a number, subnormal.
    const double awkward[] = {0x1p201, 1e308, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), 4.9e-324, 1e-310};
    for (const double value : awkward) {
        for (int round = 0; round < 4; ++round) {
            PolygonF polygon = wavyRing(30 + 10 * round, 4.0, 7.0, 0.3, 0.0);
            polygon[static_cast<std::size_t>(below(static_cast<int>(polygon.size())))].x = value;
            corpus.add(polygon);
            corpus.add(transformed(wavyRing(40, 4.0, 3.0, 0.2, 0.0), value, 0.0, 0.0));
        }
    }
}

bool sameBits(const void* a, const void* b, std::size_t bytes)
{
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

TEST(TriangulationCorpus, SameTrianglesAsThePlainEarClipping)
{
    Corpus corpus;
    addDrawingFiles(corpus);
    const std::size_t fromFiles = corpus.polygons().size();
    addGeometryFuzzCorpus(corpus);
    const std::size_t fromFuzz = corpus.polygons().size() - fromFiles;
    addGenerated(corpus);
    // The corpus must not silently shrink to nothing (a moved folder).
    ASSERT_GT(fromFiles, 20u);
    ASSERT_GE(fromFuzz, 10u);

    std::size_t triangleCount = 0;
    for (std::size_t index = 0; index < corpus.polygons().size(); ++index) {
        const PolygonF& polygon = corpus.polygons()[index];
        Triangles expected;
        PolygonF expectedCentroids;
        const bool expectedComplete = referenceTriangulate(polygon, expected, expectedCentroids);
        // A triangle already in the list stays in front.
        Triangles actual = {Triangle{PointF{1, 2}, PointF{3, 4}, PointF{5, 6}}};
        PolygonF actualCentroids = {PointF{7, 8}};
        const bool actualComplete = triangulate(polygon, actual, actualCentroids);
        SCOPED_TRACE(testing::Message() << "polygon " << index << " of " << polygon.size() << " points");
        ASSERT_EQ(actualComplete, expectedComplete);
        ASSERT_EQ(actual.size(), expected.size() + 1);
        ASSERT_TRUE(sameBits(&actual[1], expected.data(), expected.size() * sizeof(Triangle)));
        ASSERT_EQ(actualCentroids.size(), expectedCentroids.size());
        ASSERT_TRUE(sameBits(actualCentroids.data(), expectedCentroids.data(),
                             expectedCentroids.size() * sizeof(PointF)));
        triangleCount += expected.size();
    }
    RecordProperty("polygons", static_cast<int>(corpus.polygons().size()));
    RecordProperty("triangles", static_cast<int>(triangleCount));
}

} // namespace
