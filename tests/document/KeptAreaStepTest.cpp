// The root tool's "keep the area": the trim and the enlargement after it are
// one step of the document's history.

#include "document/Document.h"

#include "geometry/Primitives.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace {

TEST(KeptAreaStep, TrimAndEnlargementAreUndoneTogether)
{
    // known.qlf: a round crown of 5 m, root margin 1.5 m.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString file = temp.filePath(QStringLiteral("known.qlf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    Document document;
    ASSERT_TRUE(document.open(file).ok);
    const PolygonF untrimmed = document.drawing().rootPolygon;
    const double area = polygonArea(untrimmed);
    const int steps = document.undoStack()->count();

    const LineCutResult result = document.trimRootZone(PolygonF{PointF{-8, 3}, PointF{8, 3}}, true);
    ASSERT_TRUE(result.completed);
    ASSERT_TRUE(result.areaKept);
    EXPECT_EQ(document.undoStack()->count(), steps + 1);
    const PolygonF enlarged = document.drawing().rootPolygon;
    EXPECT_NEAR(polygonArea(enlarged), area, 1e-6 * area);
    EXPECT_NEAR(document.figures().rootArea, area, 1e-6 * area);

    // One undo gives the zone before the trim back, one redo the enlarged one.
    document.undo();
    ASSERT_EQ(document.drawing().rootPolygon.size(), untrimmed.size());
    for (std::size_t i = 0; i < untrimmed.size(); ++i)
        EXPECT_TRUE(pointsEqual(document.drawing().rootPolygon[i], untrimmed[i])) << i;
    document.redo();
    ASSERT_EQ(document.drawing().rootPolygon.size(), enlarged.size());
    for (std::size_t i = 0; i < enlarged.size(); ++i)
        EXPECT_TRUE(pointsEqual(document.drawing().rootPolygon[i], enlarged[i])) << i;
}

} // namespace
