#pragma once
// Small fixtures and printers shared by the geometry tests.

#include "geometry/GeometryTypes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

// Poly({0,0, 2,0, 2,2}) -> (0,0), (2,0), (2,2).
inline TPointDoubleArray Poly(std::initializer_list<double> xy)
{
    TPointDoubleArray result;
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2)
        result.push_back(TPointDouble{*it, *(it + 1)});
    return result;
}

inline void PrintTo(const TPointDouble& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

inline void ExpectPointNear(TPointDouble actual, TPointDouble expected, double tolerance)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
}

inline void ExpectPolygonNear(const TPointDoubleArray& actual, const TPointDoubleArray& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        ExpectPointNear(actual[i], expected[i], tolerance);
    }
}
