// The drawing's content list (model/StoredFields.h) against the history,
// the modified mark and the file: every field changed alone is an undo step
// that marks the drawing modified, and the saved file holds it.

#include "document/Document.h"

#include "model/DrawingFile.h"
#include "model/FloatText.h"
#include "model/StoredFields.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

PolygonF square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

// How a field is changed alone, and what the saved file then says. A case
// without fileText is found by loading the saved file again and comparing
// the field.
struct FieldChange {
    std::function<void(TreeDrawing&)> change;
    const char* fileText = nullptr;   // a line the saved file holds, for values a load does not give back as they are
};

// One change per field of the list; a field added to the list needs one here.
const std::map<std::string, FieldChange>& fieldChanges()
{
    static const std::map<std::string, FieldChange> changes = {
        {"RadiusX1", {[](TreeDrawing& d) { d.radiusX1 = 4.25; }}},
        {"RadiusY1", {[](TreeDrawing& d) { d.radiusY1 = 4.5; }}},
        {"RadiusX2", {[](TreeDrawing& d) { d.radiusX2 = 3.75; }}},
        {"RadiusY2", {[](TreeDrawing& d) { d.radiusY2 = 6.125; }}},
        {"RootOffset", {[](TreeDrawing& d) { d.rootOffset = 2.5; }}},
        {"InitialPoints", {[](TreeDrawing& d) { d.initialPoints = 90; }}},
        {"PixelSize", {[](TreeDrawing& d) { d.pixelSize = 2.5; }}},
        {"Margin", {[](TreeDrawing& d) { d.margin = 1.5; }}},
        {"RadiusTrunk", {[](TreeDrawing& d) { d.radiusTrunk = 0.4; }}},
        {"TrunkPerimeter", {[](TreeDrawing& d) { d.trunkPerimeter = 251.0; }}},
        {"AutoFit", {[](TreeDrawing& d) { d.autoFit = !d.autoFit; }}},
        {"NorthArrow", {[](TreeDrawing& d) { d.northArrow = 30; }}},
        {"ShowNorthArrow", {[](TreeDrawing& d) { d.showNorthArrow = !d.showNorthArrow; }}},
        {"RootCut", {[](TreeDrawing& d) { d.rootCut = !d.rootCut; }}},
        {"Customer", {[](TreeDrawing& d) { d.customer = QStringLiteral("Gärtnerei Müller"); }}},
        {"Customer2", {[](TreeDrawing& d) { d.customer2 = QStringLiteral("Straße 5"); }}},
        {"Location", {[](TreeDrawing& d) { d.location = QStringLiteral("Park"); }}},
        {"Location2", {[](TreeDrawing& d) { d.location2 = QStringLiteral("Nordseite"); }}},
        {"NameLat", {[](TreeDrawing& d) { d.nameLat = QStringLiteral("Tilia cordata"); }}},
        {"NameLocal", {[](TreeDrawing& d) { d.nameLocal = QStringLiteral("Winterlinde"); }}},
        {"Number", {[](TreeDrawing& d) { d.number = QStringLiteral("17a"); }}},
        {"Comment", {[](TreeDrawing& d) { d.comment = QStringLiteral("erste Zeile\r\nzweite Zeile"); }}},
        {"Height", {[](TreeDrawing& d) { d.height = QStringLiteral("12,5"); }}},
        {"Crown", {[](TreeDrawing& d) { d.crown = QStringLiteral("3"); }}},
        {"RootZoneRule", {[](TreeDrawing& d) { d.zoneRule = RootZoneRule::Bs5837; }}},
        {"StemDiameters", {[](TreeDrawing& d) { d.stemDiameters = {0.3, 0.4}; }}},
        {"ButtressDiameter", {[](TreeDrawing& d) { d.buttressDiameter = 1.2; }}},
        {"Columnar", {[](TreeDrawing& d) { d.columnar = true; }}},
        {"PalmGroup", {[](TreeDrawing& d) { d.palmGroup = true; }}},
        {"TpzRadius", {[](TreeDrawing& d) { d.tpzRadius = 3.0; }}},
        {"ShareBase", {[](TreeDrawing& d) { d.shareBase = ShareBase::ZoneAsDrawn; }}},
        {"AreaShortfall", {[](TreeDrawing& d) { d.areaShortfall = 1.5; }}},
        {"Root", {[](TreeDrawing& d) { d.rootPolygon[0].x -= 0.25; }}},
        {"Barrier", {[](TreeDrawing& d) { d.rootBarriers.push_back({{-8, 4}, {8, 4}}); }}},
        {"Area", {[](TreeDrawing& d) { d.damageAreas[0] = square(1, 1, 1.5); }}},
        {"NewHardSurfacing", {[](TreeDrawing& d) { d.damageKinds = {DamageKind::NewHardSurfacing}; }}},
        {"Site", {[](TreeDrawing& d) { d.site = SitePosition{412345.5, 5612345.25, 25832}; }}},
        {"Underlay",
         {[](TreeDrawing& d) {
             d.underlay.file = QStringLiteral("/nowhere/site.pdf");
             d.underlay.placement = SitePlanPlacement{0.07, {421, 595}, 12.5};
             d.underlay.opacity = 70;
         }}},
        // The file's own text of a value it held unusable goes back while
        // the field holds its stand-in.
        {"KeptFileValues",
         {[](TreeDrawing& d) {
              d.keptFileValues.push_back(
                  {QStringLiteral("Tree"), QStringLiteral("Margin"), QStringLiteral("1,25 fach"),
                   formatFileFloat(d.margin), formatFileFloat(d.margin)});
          },
          "Margin=1,25 fach"}},
        {"SiteFileLines",
         {[](TreeDrawing& d) {
              d.siteFileLines = {QStringLiteral("[Site]"), QStringLiteral("Easting=somewhere")};
          },
          "Easting=somewhere"}},
        // Derived from stored values: compared, not written.
        {"CrownOutline", {[](TreeDrawing& d) { d.crownPolygon[0].y += 0.125; }}},
        {"TrunkOutline", {[](TreeDrawing& d) { d.trunkPolygon[0].y += 0.125; }}},
        {"DamageCount", {[](TreeDrawing& d) { d.activeDamage = -1; }}},
    };
    return changes;
}

class StoredFieldsTest : public ::testing::Test {
protected:
    // known.qlf with its root zone cut and one damage area, saved: no
    // change of the tree data rebuilds an outline then.
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        m_file = m_temp.filePath(QStringLiteral("known.qlf"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUERCULA_TEST_DATA_DIR "/ui/known.qlf"), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(m_document.open(m_file).ok);
        TreeDrawing base = m_document.drawing();
        base.rootCut = true;
        m_document.changeTreeData(base);
        base = m_document.drawing();
        base.damageAreas = {square(-1, -3, 2)};
        base.activeDamage = 0;
        m_document.changeTreeData(base);
        ASSERT_TRUE(m_document.save().ok);
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_savedBytes = file.readAll();
        ASSERT_TRUE(m_document.open(m_file).ok);
        m_saved = m_document.drawing();
        ASSERT_TRUE(m_saved.rootCut);
        ASSERT_EQ(m_saved.damageAreas.size(), 1U);
    }

    // The file as the fixture saved it.
    void restoreFile() const
    {
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(m_savedBytes), m_savedBytes.size());
    }

    QByteArray m_savedBytes;
    TreeDrawing m_saved;   // the drawing as the saved file gives it
    QTemporaryDir m_temp;
    QString m_file;
    Document m_document;
};

// The number of members of an aggregate, found by brace-initializing it from
// ever more values that convert to anything: a base class counts as one.
struct AnyValue {
    template <class T>
    operator T() const;
};

template <class T, class... Values>
constexpr std::size_t memberCount()
{
    if constexpr (requires { T{Values{}..., AnyValue{}}; })
        return memberCount<T, Values..., AnyValue>();
    else
        return sizeof...(Values);
}

// Every member of the drawing is in the list, but for the damage areas'
// bounding boxes (derived data, never stored): a member added to the
// drawing and not to the list makes the counts differ.
TEST(StoredFieldList, NamesEveryMemberOfTheDrawingButTheDamageBoxes)
{
    static_assert(memberCount<TreeGeometry>() > 1, "the count sees the geometry's members one by one");
    const std::size_t members = memberCount<TreeGeometry>() + memberCount<TreeDrawing>() - 1;  // less the base
    std::size_t listed = 0;
    visitStoredFields([&](const StoredField&, auto) { ++listed; });
    const std::size_t notListed = 1;  // damageBoxes
    EXPECT_EQ(listed + notListed, members);
}

// Numbers compare bit for bit, not by ==: 0 and -0 differ (though the file
// writes both as 0), and a NaN from a hand-edited file is the same value
// when nothing changed it, so that it makes up no change.
TEST(StoredFieldList, NumbersCompareBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double before, after;
        bool same;
    } cases[] = {
        {"0 and -0", 0.0, -0.0, false},
        {"the same NaN", nan, nan, true},
        {"NaN and a number", nan, 1.0, false},
        {"equal numbers", 2.5, 2.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TreeDrawing a;
        TreeDrawing b;
        a.trunkPerimeter = c.before;
        b.trunkPerimeter = c.after;
        EXPECT_EQ(sameStoredContent(a, b), c.same);
        a.rootPolygon = {{c.before, 1.0}};
        b.rootPolygon = {{c.after, 1.0}};
        b.trunkPerimeter = c.before;
        EXPECT_EQ(sameStoredContent(a, b), c.same);
    }
}

// The cases above are those of the list, no more and no fewer, and their
// names are the keys and sections the file uses.
TEST_F(StoredFieldsTest, EveryFieldOfTheListHasAChangeAndEveryChangeAField)
{
    std::set<std::string> listed;
    visitStoredFields([&](const StoredField& field, auto) { listed.insert(field.name.toString().toStdString()); });
    std::set<std::string> changed;
    for (const auto& [name, change] : fieldChanges())
        changed.insert(name);
    EXPECT_EQ(listed, changed);
}

TEST_F(StoredFieldsTest, EachFieldChangedAloneIsAStepMarksTheDrawingModifiedAndIsSaved)
{
    const TreeDrawing& saved = m_saved;
    visitStoredFields([&](const StoredField& field, auto member) {
        const std::string name = field.name.toString().toStdString();
        SCOPED_TRACE(name);
        const auto found = fieldChanges().find(name);
        ASSERT_NE(found, fieldChanges().end());
        restoreFile();
        ASSERT_TRUE(m_document.open(m_file).ok);
        ASSERT_FALSE(m_document.isModified());

        TreeDrawing changed = m_document.drawing();
        found->second.change(changed);
        ASSERT_FALSE(sameStoredValue(changed.*member, saved.*member)) << "the case changes nothing";
        // Nothing but this field differs.
        visitStoredFields([&](const StoredField& other, auto otherMember) {
            if (other.name != field.name) {
                EXPECT_TRUE(sameStoredValue(changed.*otherMember, saved.*otherMember))
                    << other.name.toString().toStdString();
            }
        });

        if (field.kind == StoredFieldKind::Derived) {
            // No file holds it; the steps compare it all the same.
            EXPECT_FALSE(sameDrawingContent(saved, changed));
            return;
        }
        m_document.changeTreeData(changed);
        if (field.kind == StoredFieldKind::StoredOutsideHistory) {
            // One value with a setting: no step, the dialog marks the
            // drawing modified itself.
            EXPECT_EQ(m_document.undoStack()->count(), 0);
            m_document.markModifiedWithoutStep();
        } else {
            EXPECT_EQ(m_document.undoStack()->count(), 1);
        }
        EXPECT_TRUE(m_document.isModified());

        ASSERT_TRUE(m_document.save().ok);
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (found->second.fileText) {
            EXPECT_TRUE(bytes.contains(found->second.fileText)) << bytes.toStdString();
        } else {
            TreeDrawing loaded;
            ASSERT_TRUE(loadDrawing(m_file, loaded).ok);
            // A plan read keeps its section's lines beside its values.
            loaded.underlay.fileLines.clear();
            EXPECT_TRUE(sameStoredValue(loaded.*member, changed.*member)) << bytes.toStdString();
        }
    });
}

}  // namespace
