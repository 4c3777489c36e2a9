#pragma once
// Small fixtures and printers shared by the geometry tests.

#include "geometry/GeometryTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Poly({0,0, 2,0, 2,2}) -> (0,0), (2,0), (2,2).
inline PolygonF polygonOf(std::initializer_list<double> xy)
{
    PolygonF result;
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2)
        result.push_back(PointF{*it, *(it + 1)});
    return result;
}

inline void printTo(const PointF& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

inline void printTo(const PixelPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

inline void expectPointNear(PointF actual, PointF expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void expectPolygonNear(const PolygonF& actual, const PolygonF& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        expectPointNear(actual[i], expected[i], tolerance);
    }
}
