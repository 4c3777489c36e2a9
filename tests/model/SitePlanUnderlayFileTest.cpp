// The site plan in the drawing file: the [Underlay] section, its path
// relative to the drawing, and a plan the program cannot read kept as it
// came.

#include "model/DrawingFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray kTree = "[Tree]\r\nRadiusX1=5\r\nRadiusY1=4\r\nRadiusX2=3\r\nRadiusY2=4\r\nRootOffset=1.5\r\n"
                         "InitialPoints=36\r\nPixelSize=2\r\nMargin=1.25\r\nDamageCount=0\r\n";

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The lines of section [name] in a file's bytes, header included, up to the
// next section.
QByteArray sectionOf(const QByteArray& bytes, const QByteArray& name)
{
    const qsizetype start = bytes.indexOf("[" + name + "]");
    if (start < 0)
        return {};
    const qsizetype end = bytes.indexOf("\r\n[", start);
    return end < 0 ? bytes.mid(start) : bytes.mid(start, end + 2 - start);
}

class PlanUnderlayFile : public ::testing::Test {
protected:
    QString pathOf(const QString& name) const { return m_dir.filePath(name); }

    TreeDrawing load(const QString& path)
    {
        TreeDrawing d;
        const LoadResult r = loadDrawing(path, d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return d;
    }

    static SitePlanUnderlay plan(const QString& file)
    {
        SitePlanUnderlay u;
        u.file = file;
        u.page = 2;
        u.placement = SitePlanPlacement{0.0705555555555556, {842.5, 1190.25}, -37.5};
        u.opacity = 35;
        u.shown = false;
        u.locked = true;
        return u;
    }

    QTemporaryDir m_dir;
};

TEST_F(PlanUnderlayFile, PlanRoundTripsWithItsPathRelativeToTheDrawing)
{
    const QString drawingPath = pathOf(QStringLiteral("jobs/oak/tree.qlf"));
    writeBytes(drawingPath, kTree);
    struct Case {
        const char* name;
        QString planPath;
        QByteArray storedPath;
    };
    const Case cases[] = {
        {"beside the drawing", pathOf(QStringLiteral("jobs/oak/site.pdf")), "site.pdf"},
        {"in a folder below", pathOf(QStringLiteral("jobs/oak/plans/site plan.pdf")), "plans/site plan.pdf"},
        {"in a sister folder", pathOf(QStringLiteral("jobs/plans/site.pdf")), "../plans/site.pdf"},
        {"only the root in common", QStringLiteral("/opt/site.pdf"), "/opt/site.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeDrawing d = load(drawingPath);
        d.underlay = plan(c.planPath);
        ASSERT_TRUE(saveDrawingFile(drawingPath, d).ok);
        const QByteArray section = sectionOf(readBytes(drawingPath), "Underlay");
        EXPECT_EQ(section, "[Underlay]\r\nFile=" + c.storedPath + "\r\nPage=3\r\nMetresPerUnit=0.0705555555555556\r\n"
                           "TrunkX=842.5\r\nTrunkY=1190.25\r\nRotation=-37.5\r\nOpacity=35\r\nShown=0\r\nLocked=1\r\n");

        const TreeDrawing loaded = load(drawingPath);
        const SitePlanUnderlay& u = loaded.underlay;
        EXPECT_EQ(u.file, QDir::cleanPath(c.planPath));
        EXPECT_EQ(u.page, 2);
        EXPECT_EQ(u.placement.metresPerUnit, 0.0705555555555556);
        EXPECT_EQ(u.placement.trunk.x, 842.5);
        EXPECT_EQ(u.placement.trunk.y, 1190.25);
        EXPECT_EQ(u.placement.rotation, -37.5);
        EXPECT_EQ(u.opacity, 35);
        EXPECT_FALSE(u.shown);
        EXPECT_TRUE(u.locked);
    }
}

// A plan whose file is missing (or holds what this program does not know)
// loads, saves, and its section is written back byte for byte; saved into
// another folder only its path follows.
TEST_F(PlanUnderlayFile, MissingPlanIsWrittenBackUnchanged)
{
    const QByteArray underlay = "[underlay]\r\nfile = plans\\site.pdf\r\nPage=1\r\nMetresPerUnit=0.070556\r\n"
                                "TrunkX=12.50\r\nTrunkY=1e2\r\nRotation= 37.0\r\nOpacity=50\r\nFutureKey=abc\r\n";
    const QString drawingPath = pathOf(QStringLiteral("jobs/tree.qlf"));
    writeBytes(drawingPath, kTree + underlay + "[Area9]\r\nPointCount=0\r\n");

    TreeDrawing d = load(drawingPath);
    EXPECT_EQ(d.underlay.file, pathOf(QStringLiteral("jobs/plans/site.pdf")));
    EXPECT_EQ(d.underlay.placement.trunk.y, 100.0);
    EXPECT_EQ(d.underlay.placement.rotation, 37.0);
    ASSERT_TRUE(saveDrawingFile(drawingPath, d).ok);
    EXPECT_EQ(sectionOf(readBytes(drawingPath), "underlay"), underlay);

    // Save As into a new file elsewhere: the section goes along, with the
    // path from the new folder to the same plan.
    const QString elsewhere = pathOf(QStringLiteral("archive/2024/tree.qlf"));
    QDir().mkpath(QFileInfo(elsewhere).absolutePath());
    ASSERT_TRUE(saveDrawingFile(elsewhere, d).ok);
    QByteArray moved = underlay;
    moved.replace("file = plans\\site.pdf", "file=../../jobs/plans/site.pdf");
    EXPECT_EQ(sectionOf(readBytes(elsewhere), "underlay"), moved);
    EXPECT_EQ(load(elsewhere).underlay.file, d.underlay.file);
}

TEST_F(PlanUnderlayFile, ChangedPlanIsWrittenWithItsValues)
{
    const QString drawingPath = pathOf(QStringLiteral("tree.qlf"));
    writeBytes(drawingPath, kTree + "[Underlay]\r\nFile=site.pdf\r\nRotation=5.00\r\nFutureKey=abc\r\n");
    TreeDrawing d = load(drawingPath);
    d.underlay.placement.rotation = 6.0;
    d.underlay.fileLines.clear();
    ASSERT_TRUE(saveDrawingFile(drawingPath, d).ok);
    EXPECT_EQ(sectionOf(readBytes(drawingPath), "Underlay"),
              "[Underlay]\r\nFile=site.pdf\r\nPage=1\r\nMetresPerUnit=1\r\nTrunkX=0\r\nTrunkY=0\r\nRotation=6\r\n"
              "Opacity=50\r\nShown=1\r\nLocked=0\r\n");
}

// Without a plan nothing of it is written; a section left by an earlier plan
// of the same file goes, so that a removed plan does not come back.
TEST_F(PlanUnderlayFile, DrawingWithoutPlanHasNoSection)
{
    const QString drawingPath = pathOf(QStringLiteral("tree.qlf"));
    writeBytes(drawingPath, kTree);
    TreeDrawing d = load(drawingPath);
    EXPECT_FALSE(d.underlay.present());
    ASSERT_TRUE(saveDrawingFile(drawingPath, d).ok);
    EXPECT_FALSE(readBytes(drawingPath).contains("Underlay"));

    writeBytes(drawingPath, kTree + "[Underlay]\r\nFile=site.pdf\r\n[Foreign]\r\nKey=1\r\n");
    ASSERT_TRUE(saveDrawingFile(drawingPath, d).ok);
    const QByteArray saved = readBytes(drawingPath);
    EXPECT_FALSE(saved.contains("Underlay"));
    EXPECT_TRUE(saved.contains("[Foreign]\r\nKey=1\r\n"));
}

TEST_F(PlanUnderlayFile, ValuesThatCannotBeUsedTakeTheirDefaults)
{
    const struct {
        const char* name;
        QByteArray lines;
        double metresPerUnit;
        double trunkX;
        double rotation;
        int opacity;
        int page;
    } cases[] = {
        {"all missing", "", 1.0, 0.0, 0.0, 50, 0},
        {"negative scale", "MetresPerUnit=-0.5\r\n", 1.0, 0.0, 0.0, 50, 0},
        {"scale of a kilometre and more", "MetresPerUnit=1E4\r\n", 1.0, 0.0, 0.0, 50, 0},
        {"infinite plan point", "TrunkX=1E999\r\n", 1.0, 0.0, 0.0, 50, 0},
        {"turn beyond a full turn", "Rotation=720\r\n", 1.0, 0.0, 0.0, 50, 0},
        {"opacity above 100", "Opacity=250\r\n", 1.0, 0.0, 0.0, 100, 0},
        {"page 0", "Page=0\r\n", 1.0, 0.0, 0.0, 50, 0},
        {"usable values", "MetresPerUnit=0.5\r\nTrunkX=-3\r\nRotation=-90\r\nOpacity=0\r\nPage=4\r\n", 0.5, -3.0,
         -90.0, 0, 3},
    };
    const QString drawingPath = pathOf(QStringLiteral("tree.qlf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(drawingPath, kTree + "[Underlay]\r\nFile=site.png\r\n" + c.lines);
        const SitePlanUnderlay u = load(drawingPath).underlay;
        EXPECT_EQ(u.placement.metresPerUnit, c.metresPerUnit);
        EXPECT_EQ(u.placement.trunk.x, c.trunkX);
        EXPECT_EQ(u.placement.rotation, c.rotation);
        EXPECT_EQ(u.opacity, c.opacity);
        EXPECT_EQ(u.page, c.page);
    }
}

// A plan path that is a URL is kept as such, never made a local path, so
// that the plan is refused rather than fetched.
TEST_F(PlanUnderlayFile, UrlStaysAsItIs)
{
    const QString drawingPath = pathOf(QStringLiteral("tree.qlf"));
    writeBytes(drawingPath, kTree + "[Underlay]\r\nFile=https://example.org/site.pdf\r\n");
    EXPECT_EQ(load(drawingPath).underlay.file, QStringLiteral("https://example.org/site.pdf"));
}

}  // namespace
