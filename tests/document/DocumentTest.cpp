// The document without a window: its operations, its history, the modified
// state, its file and its live figures, and the signals a view follows.

#include "document/Document.h"

#include "geometry/SitePlanPlacement.h"
#include "geometry/ScreenMapping.h"
#include "model/DrawingFile.h"
#include "report/ReportFigures.h"

#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// known.qlf: a round crown of 5 m, root margin 1.5 m, trunk 0.5 m; the root
// zone reaches 6.5 m from the trunk centre.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_file = m_temp.filePath(QStringLiteral("known.qlf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_document.open(m_file).ok);
    }

    // A straight line across the root zone at height y (metres), from the
    // left to the right of it, as a completed line of the root tool or of
    // the damage tool; one undo step.
    enum class LineKind { RootZone, Damage };
    LineCutResult cutAcross(LineKind kind, double y)
    {
        const PolygonF line{PointF{-8, y}, PointF{8, y}};
        return kind == LineKind::RootZone ? m_document.trimRootZone(line, false) : m_document.cutDamageArea(line);
    }

    // A site plan beside the drawing: a PDF at 1:200 (whether it exists
    // matters not to the document).
    SitePlanUnderlay sitePlan(const QString& name = QStringLiteral("site.pdf")) const
    {
        SitePlanUnderlay plan;
        plan.file = m_temp.filePath(name);
        plan.placement = SitePlanPlacement{metresPerPdfPoint(200), {421, 595}, 0.0};
        return plan;
    }

    // What a save would write now.
    QByteArray savedBytes() const
    {
        QFile file(m_file);
        const QByteArray existing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return drawingFileBytes(existing, m_document.drawing(), m_temp.path());
    }

    // The signals a view follows, by name, in the order they came.
    void recordSignals()
    {
        QStringList* names = &m_signals;
        names->clear();
        const std::pair<void (Document::*)(), const char*> plain[] = {
            {&Document::contentRestored, "contentRestored"},
            {&Document::treeDataChanged, "treeDataChanged"},
            {&Document::contentChanged, "contentChanged"},
            {&Document::figuresChanged, "figuresChanged"},
        };
        for (const auto& [signal, name] : plain)
            QObject::connect(&m_document, signal, &m_document, [names, name = name] { *names << QLatin1String(name); });
        QObject::connect(&m_document, &Document::modifiedChanged, &m_document,
                         [names](bool modified) { *names << (modified ? "modified" : "unmodified"); });
        QObject::connect(&m_document, &Document::fileNameChanged, &m_document,
                         [names](const QString&) { *names << "fileNameChanged"; });
    }

    QTemporaryDir m_temp;
    QString m_file;
    Document m_document;
    QStringList m_signals;
};

void expectFiguresOf(const Document& document)
{
    const ReportFigures expected = computeReportFigures(document.drawing());
    EXPECT_EQ(document.figures().rootArea, expected.rootArea);
    EXPECT_EQ(document.figures().rootLoss, expected.rootLoss);
    EXPECT_EQ(document.figures().rootLossShare, expected.rootLossShare);
}

// Every kind of step: undo gives back the bytes a save wrote before it, redo
// the bytes after it, and the live figures follow.
TEST_F(DocumentTest, UndoAndRedoRestoreEveryKindOfStepByteForByte)
{
    auto withPlan = [this] { m_document.choosePlan(sitePlan()); };
    auto changedTreeData = [this] {
        TreeDrawing treeData = m_document.drawing();
        treeData.radiusX1 = 6;
        treeData.height = QStringLiteral("21");
        m_document.changeTreeData(treeData);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> step;
        const char* stepText;
    };
    const Case cases[] = {
        {"root-zone trim", [] {}, [this] { cutAcross(LineKind::RootZone, 2); }, "Wurzelfläche beschneiden"},
        {"damage area cut off", [this] { cutAcross(LineKind::Damage, -2); }, [this] { cutAcross(LineKind::Damage, 2); },
         "Schadensfläche abtrennen"},
        {"last area deleted",
         [this] {
             cutAcross(LineKind::Damage, 2);
             cutAcross(LineKind::Damage, -2);
         },
         [this] { m_document.deleteLastDamageArea(); }, "Letzte Schadensfläche löschen"},
        {"all areas deleted",
         [this] {
             cutAcross(LineKind::Damage, 2);
             cutAcross(LineKind::Damage, -2);
         },
         [this] { m_document.deleteAllDamageAreas(); }, "Alle Schadensflächen löschen"},
        {"damage area marked as new hard surfacing", [this] { cutAcross(LineKind::Damage, 2); },
         [this] { m_document.setDamageKind(0, DamageKind::NewHardSurfacing); }, "Art der Schadensfläche"},
        {"tree data, outlines rebuilt", [] {}, changedTreeData, "Baumdaten ändern"},
        {"tree data beside damage areas", [this] { cutAcross(LineKind::Damage, 2); },
         changedTreeData, "Baumdaten ändern"},
        // Values that change no outline under the crown-and-margin rule are
        // still a step of their own.
        {"stem and buttress diameters only", [] {},
         [this] {
             TreeDrawing treeData = m_document.drawing();
             treeData.stemDiameters = {0.3, 0.4};
             treeData.buttressDiameter = 0.9;
             m_document.changeTreeData(treeData);
         },
         "Baumdaten ändern"},
        {"plan chosen", [] {}, [this] { m_document.choosePlan(sitePlan()); }, "Lageplan wählen"},
        {"plan chosen anew", withPlan, [this] { m_document.choosePlan(sitePlan(QStringLiteral("other.png"))); },
         "Lageplan wählen"},
        {"plan scaled", withPlan, [this] { m_document.setPlanScale(0.05); }, "Maßstab des Lageplans"},
        {"plan placed", withPlan, [this] { m_document.placePlan({50, 60.5}); }, "Lageplan am Stamm anlegen"},
        {"plan turned", withPlan, [this] { m_document.turnPlan(37); }, "Lageplan drehen"},
        {"plan faded", withPlan, [this] { m_document.setPlanOpacity(80); }, "Deckkraft des Lageplans"},
        {"plan hidden", withPlan, [this] { m_document.setPlanShown(false); }, "Lageplan zeigen oder ausblenden"},
        {"plan locked", withPlan, [this] { m_document.setPlanLocked(true); }, "Lageplan sperren oder freigeben"},
        {"plan removed", withPlan, [this] { m_document.removePlan(); }, "Lageplan entfernen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_document.open(m_file).ok);
        c.prepare();
        const QByteArray before = savedBytes();
        const int steps = m_document.undoStack()->count();
        c.step();
        const QByteArray after = savedBytes();
        ASSERT_NE(after, before);
        ASSERT_EQ(m_document.undoStack()->count(), steps + 1);
        EXPECT_EQ(m_document.undoStack()->undoText(), QString::fromUtf8(c.stepText));

        m_document.undo();
        EXPECT_EQ(savedBytes(), before);
        expectFiguresOf(m_document);
        m_document.redo();
        EXPECT_EQ(savedBytes(), after);
        expectFiguresOf(m_document);
    }
}

// The view values are the view's, which undo does not reach; the pixel
// copies the view makes follow the restored outlines at them, so the
// drawing can be painted at once.
TEST_F(DocumentTest, UndoKeepsTheViewValuesAndThePixelCopiesRight)
{
    cutAcross(LineKind::Damage, 2);
    TreeDrawing& drawing = m_document.drawing();
    const ScreenMapping view = screenMappingOf(drawing, PictureView{2.0, 400, 300});
    m_document.undo();
    m_document.redo();
    const PixelCopies pixels = pixelCopiesOf(drawing, view);
    ASSERT_EQ(pixels.damagePixels.size(), drawing.damageAreas.size());
    ASSERT_EQ(pixels.rootPixels.size(), drawing.rootPolygon.size());
    for (std::size_t k = 0; k < drawing.rootPolygon.size(); ++k)
        EXPECT_EQ(pixels.rootPixels[k], worldToScreen(view, drawing.rootPolygon[k]));
    for (std::size_t k = 0; k < drawing.damageAreas[0].size(); ++k)
        EXPECT_EQ(pixels.damagePixels[0][k], worldToScreen(view, drawing.damageAreas[0][k]));
}

TEST_F(DocumentTest, ModifiedFollowsTheHistoryAndTheSavedState)
{
    QSignalSpy modified(&m_document, &Document::modifiedChanged);
    EXPECT_FALSE(m_document.isModified());

    cutAcross(LineKind::Damage, 2);
    EXPECT_TRUE(m_document.isModified());
    m_document.undo();
    EXPECT_FALSE(m_document.isModified());   // back at the saved state
    m_document.redo();
    ASSERT_TRUE(m_document.save().ok);
    EXPECT_FALSE(m_document.isModified());
    m_document.undo();
    EXPECT_TRUE(m_document.isModified());   // the saved state had the area
    EXPECT_EQ(modified.count(), 5);

    // A value the file stores but no step holds: modified until the next
    // save, whatever is undone.
    ASSERT_TRUE(m_document.save().ok);
    m_document.setAutoFit(!m_document.drawing().autoFit);
    EXPECT_TRUE(m_document.isModified());
    m_document.redo();
    m_document.undo();
    EXPECT_TRUE(m_document.isModified());

    // A new drawing is unsaved work from the start.
    ASSERT_TRUE(m_document.save().ok);
    m_document.newDrawing(m_document.drawing());
    EXPECT_TRUE(m_document.isModified());
    EXPECT_TRUE(m_document.fileName().isEmpty());
    EXPECT_EQ(m_document.undoStack()->count(), 0);
}

// Guards the fault: Qt's clear() leaves an empty history as it is, so a
// change that makes no step (the fit-to-window choice) kept the next drawing
// opened, or none at all, marked as changed.
TEST_F(DocumentTest, AChangeWithoutAStepEndsWithItsDrawing)
{
    ASSERT_TRUE(m_document.save().ok);
    const QString file = m_document.fileName();
    ASSERT_TRUE(m_document.open(file).ok);
    ASSERT_EQ(m_document.undoStack()->count(), 0);
    m_document.setAutoFit(!m_document.drawing().autoFit);
    ASSERT_TRUE(m_document.isModified());
    ASSERT_TRUE(m_document.open(file).ok);
    EXPECT_FALSE(m_document.isModified());

    m_document.setAutoFit(!m_document.drawing().autoFit);
    ASSERT_TRUE(m_document.isModified());
    m_document.close();
    EXPECT_FALSE(m_document.isModified());
}

// Before the first drawing the fit-to-window choice marks nothing: there is
// nothing to save.
TEST(DocumentWithoutDrawing, FitToWindowChoiceMarksNothing)
{
    Document document;
    document.setAutoFit(!document.drawing().autoFit);
    EXPECT_FALSE(document.isModified());
    EXPECT_FALSE(document.hasDrawing());
    EXPECT_TRUE(document.save().error.isEmpty());
    EXPECT_FALSE(document.save().ok);
}

TEST_F(DocumentTest, SaveAsWritesTheFileAndMakesItTheDrawingsFile)
{
    cutAcross(LineKind::Damage, 2);
    QSignalSpy renamed(&m_document, &Document::fileNameChanged);
    const QString other = m_temp.filePath(QStringLiteral("other.qlf"));
    const QByteArray expected = drawingFileBytes(QByteArray(), m_document.drawing());

    const Document::SaveResult saved = m_document.saveAs(other);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.fileName, other);
    EXPECT_EQ(m_document.fileName(), other);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), other);
    EXPECT_FALSE(m_document.isModified());
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);

    // A file that cannot be written keeps the drawing's file and its changes.
    m_document.undo();
    const Document::SaveResult failed = m_document.saveAs(m_temp.filePath(QStringLiteral("missing/folder.qlf")));
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_EQ(m_document.fileName(), other);
    EXPECT_TRUE(m_document.isModified());
}

TEST_F(DocumentTest, RefusedFileLeavesTheDocumentAsItWas)
{
    cutAcross(LineKind::Damage, 2);
    const QByteArray before = savedBytes();
    const QString notes = m_temp.filePath(QStringLiteral("notes.qlf"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no drawing\r\n");
    file.close();

    recordSignals();
    const LoadResult result = m_document.open(notes);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("ist keine Quercula-Zeichnung")));
    EXPECT_EQ(savedBytes(), before);
    EXPECT_EQ(m_document.fileName(), m_file);
    EXPECT_TRUE(m_document.isModified());
    EXPECT_EQ(m_document.undoStack()->count(), 1);
    EXPECT_TRUE(m_signals.isEmpty());
}

// The live figures are the report's after every change, and the candidate
// loss is the loss the completion of the same line leaves.
TEST_F(DocumentTest, LiveFiguresAndCandidateLossAreWhatTheReportAndTheCutGive)
{
    expectFiguresOf(m_document);
    EXPECT_EQ(m_document.figures().rootLoss, 0.0);
    for (const double y : {3.0, -2.0, 2.0}) {
        SCOPED_TRACE(y);
        const double candidate = m_document.candidateLoss({PointF{-8, y}, PointF{8, y}});
        cutAcross(LineKind::Damage, y);
        expectFiguresOf(m_document);
        EXPECT_EQ(candidate, m_document.figures().rootLoss);
    }
    EXPECT_GT(m_document.figures().rootLoss, 0.0);
    // After an undo the preview works on the areas as they are again.
    m_document.undo();
    expectFiguresOf(m_document);
    const double candidate = m_document.candidateLoss({PointF{-8, 2}, PointF{8, 2}});
    m_document.redo();
    EXPECT_EQ(candidate, m_document.figures().rootLoss);
}

// What a view is told, and in which order, for each kind of change.
TEST_F(DocumentTest, SignalsComeInTheOrderTheViewsNeedThem)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList expected;
    };
    const QStringList edit{"modified", "contentChanged", "figuresChanged"};
    const Case cases[] = {
        {"damage cut", [this] { cutAcross(LineKind::Damage, 2); }, edit},
        // The history's clean state moves after the step is undone.
        {"undo of it", [this] { m_document.undo(); },
         {"contentRestored", "contentChanged", "figuresChanged", "unmodified"}},
        {"tree data", [this] {
             TreeDrawing treeData = m_document.drawing();
             treeData.radiusY1 = 7;
             m_document.changeTreeData(treeData);
         },
         {"treeDataChanged", "modified", "contentChanged", "figuresChanged"}},
        {"undo of the tree data", [this] { m_document.undo(); },
         {"contentRestored", "treeDataChanged", "contentChanged", "figuresChanged", "unmodified"}},
        {"open", [this] { m_document.open(m_file); }, {"treeDataChanged", "contentChanged", "figuresChanged"}},
        {"new drawing", [this] { m_document.newDrawing(m_document.drawing()); },
         {"fileNameChanged", "modified", "treeDataChanged", "contentChanged", "figuresChanged"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordSignals();
        c.change();
        EXPECT_EQ(m_signals, c.expected);
        QObject::disconnect(&m_document, nullptr, &m_document, nullptr);
    }
}

// A plan read from the file stays as the file has it until it is changed;
// undoing the change brings the section back byte for byte.
TEST_F(DocumentTest, PlanReadFromTheFileComesBackWithUndo)
{
    QFile file(m_file);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[Underlay]\r\nFile = site.pdf\r\nRotation=5.00\r\nFutureKey=1\r\n");
    file.close();
    ASSERT_TRUE(m_document.open(m_file).ok);
    const QByteArray asRead = savedBytes();
    EXPECT_TRUE(asRead.contains("File = site.pdf\r\nRotation=5.00\r\nFutureKey=1\r\n"));

    m_document.turnPlan(6);
    EXPECT_TRUE(m_document.isModified());
    EXPECT_TRUE(savedBytes().contains("Rotation=6\r\n"));
    m_document.undo();
    EXPECT_EQ(savedBytes(), asRead);
    EXPECT_FALSE(m_document.isModified());
}

TEST_F(DocumentTest, PlanStepsThatChangeNothingAreNoSteps)
{
    // Without a plan there is nothing to scale, place, turn, fade or remove.
    m_document.setPlanScale(0.5);
    m_document.placePlan({1, 2});
    m_document.turnPlan(10);
    m_document.setPlanOpacity(10);
    m_document.removePlan();
    EXPECT_EQ(m_document.undoStack()->count(), 0);
    EXPECT_FALSE(m_document.drawing().underlay.present());

    m_document.choosePlan(sitePlan());
    ASSERT_EQ(m_document.undoStack()->count(), 1);
    // The same values again, and values no plan can have.
    m_document.setPlanOpacity(50);
    m_document.turnPlan(0);
    m_document.setPlanScale(0.0);
    m_document.setPlanScale(-1.0);
    m_document.placePlan({std::nan(""), 1});
    m_document.setPlanOpacity(150);
    EXPECT_EQ(m_document.drawing().underlay.opacity, 100);
    EXPECT_EQ(m_document.undoStack()->count(), 2);

    // Locked: its scale, position and direction stay; it can still fade,
    // hide and go.
    m_document.setPlanLocked(true);
    const SitePlanPlacement locked = m_document.drawing().underlay.placement;
    m_document.setPlanScale(0.5);
    m_document.placePlan({1, 2});
    m_document.turnPlan(10);
    EXPECT_EQ(m_document.drawing().underlay.placement.metresPerUnit, locked.metresPerUnit);
    EXPECT_EQ(m_document.drawing().underlay.placement.trunk.x, locked.trunk.x);
    EXPECT_EQ(m_document.drawing().underlay.placement.rotation, locked.rotation);
    m_document.setPlanShown(false);
    m_document.removePlan();
    EXPECT_FALSE(m_document.drawing().underlay.present());

    // A new drawing starts without a plan.
    m_document.choosePlan(sitePlan());
    m_document.newDrawing(m_document.drawing());
    EXPECT_FALSE(m_document.drawing().underlay.present());
}

}  // namespace
