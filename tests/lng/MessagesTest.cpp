#include "LngTestFixture.h"

#include "lng/DecimalSeparator.h"
#include "lng/Messages.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace {

class MessagesTest : public LngTest {};

TEST_F(MessagesTest, PlaceholdersAreFilledInOrder)
{
    // MSG_PICTURE_TOO_LARGE has three "%s"; a key the table lacks gives the
    // key in brackets, with nothing to fill.
    const QString one = QStringLiteral("1"), two = QStringLiteral("2"), percent = QStringLiteral("%s");
    EXPECT_EQ(lngFormat("MSG_PICTURE_TOO_LARGE", {QStringLiteral("1 x 2"), QStringLiteral("3"), QStringLiteral("4")}),
              QStringLiteral("The picture would be 1 x 2 pixels, that is 3 megapixels; at most 4 megapixels are possible."));
    EXPECT_EQ(lngFormat("MSG_PICTURE_TOO_LARGE", {percent, one}),  // an argument holding "%s" is not filled again
              QStringLiteral("The picture would be %s pixels, that is 1 megapixels; at most %s megapixels are possible."));
    EXPECT_EQ(lngFormat("MSG_PICTURE_TOO_LARGE", {one, two, one, two}),
              QStringLiteral("The picture would be 1 pixels, that is 2 megapixels; at most 1 megapixels are possible."));
    EXPECT_EQ(lngFormat("NO_SUCH_KEY", {one}), QStringLiteral("[NO_SUCH_KEY]"));
}

TEST_F(MessagesTest, FileMessagesInEveryLanguage)
{
    const QString file = QDir::fromNativeSeparators(QStringLiteral("/tmp/Baum #12.qlf"));
    const QString shown = QDir::toNativeSeparators(file);
    struct Case {
        const char* language;
        const char* notReadable;
        const char* notADrawing;
        const char* notWritable;
    };
    const Case cases[] = {
        // German as the drawing file's messages have always been worded.
        {"DE", "%1 kann nicht gelesen werden", "%1 ist keine Quercula-Zeichnung", "In %1 kann nicht geschrieben werden"},
        {"EN", "%1 cannot be read", "%1 is not a Quercula drawing", "Cannot write to %1"},
        {"FR", "Impossible de lire %1", "%1 n'est pas un dessin Quercula", "Impossible d'écrire dans %1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setCurrentLanguage(QLatin1String(c.language));
        reloadLanguageTable();
        EXPECT_EQ(fileNotReadableMessage(file), QString::fromUtf8(c.notReadable).arg(shown));
        EXPECT_EQ(notADrawingMessage(file), QString::fromUtf8(c.notADrawing).arg(shown));
        EXPECT_EQ(fileNotWritableMessage(file), QString::fromUtf8(c.notWritable).arg(shown));
        // The system's reason follows on a line of its own.
        EXPECT_EQ(fileNotWritableMessage(file, QStringLiteral("Disk full")),
                  QString::fromUtf8(c.notWritable).arg(shown) + QStringLiteral("\nDisk full"));
    }
}

// Guards the fault: the window said "Das Bild wäre ? Pixel groß" for a
// picture whose size is beyond any number, and every refusal named both
// limits instead of the one reached.
TEST_F(MessagesTest, PictureRefusalsNameTheReasonAndTheSize)
{
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    setUserDecimalSeparator(QLatin1Char(','));
    const QString hint = QStringLiteral("\nBitte eine kleinere Ansicht oder einen gröberen Maßstab wählen.");
    struct Case {
        PictureSize size;
        const char* reason;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{38062, 938, 38062.4, 938.2}, "Das Bild wäre 38062 x 938 Pixel groß; eine Seite darf höchstens 32767 Pixel lang sein."},
        {{14143, 14143, 14143, 14143}, "Das Bild wäre 14143 x 14143 Pixel groß, das sind 200,1 Megapixel; möglich sind "
                                       "höchstens 200 Megapixel."},
        {{-1, 500, 2.5e22, 500}, "Das Bild wäre 2,5e+22 x 500 Pixel groß; eine Seite darf höchstens 32767 Pixel lang sein."},
        {{-1, -1, infinity, infinity}, "Das Bild hätte keine endliche Größe: Maßstab, Rand und Zoom der Zeichnung "
                                       "ergeben eine unendlich lange Seite."},
        {{-1, 20, std::nan(""), 20}, "Das Bild hätte keine endliche Größe: Maßstab, Rand und Zoom der Zeichnung "
                                     "ergeben eine unendlich lange Seite."},
        // An allowed size that could not be made: the memory.
        {{12000, 9000, 12000, 9000}, "Für das Bild von 12000 x 9000 Pixeln ist nicht genug Speicher frei."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(pictureTooLargeMessage(c.size), QString::fromUtf8(c.reason) + hint);
    }
    setUserDecimalSeparator(QChar());
}

TEST_F(MessagesTest, DamageAreaProblemsNameTheAreasFromOne)
{
    setUserDecimalSeparator(QLatin1Char('.'));
    using Kind = DamageAreaProblem::Kind;
    DamageAreaCheck check;
    check.problems = {{Kind::OutsideRootZone, 0, -1, 2.5, 0.0}, {Kind::Overlap, 1, 4, 0.126, 0.0},
                      {Kind::LossAboveRootArea, -1, -1, 120.0, 100.0}};
    const QString hint = QStringLiteral("No report is made while this is so. Please delete the areas named (or undo) or "
                                        "correct the file.");
    EXPECT_EQ(damageAreasMessage(check, QStringLiteral("/tmp/tree.qlf")),
              QStringLiteral("The damage areas of /tmp/tree.qlf give impossible figures:\n"
                             "Damage area 1 lies outside the root zone by 2.50 m².\n"
                             "Damage areas 2 and 5 overlap by 0.13 m².\n"
                             "The root loss of 120.00 m² would exceed the root zone of 100.00 m².\n")
                  + hint);

    // Ten are listed, the others counted.
    check.problems.assign(12, {Kind::Overlap, 0, 1, 1.0, 0.0});
    check.more = 30;
    const QStringList lines = damageAreasMessage(check).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.front(), QStringLiteral("The damage areas of the drawing give impossible figures:"));
    EXPECT_EQ(lines.at(11), QStringLiteral("… and 32 more."));
    EXPECT_TRUE(damageAreasMessage(DamageAreaCheck()).isEmpty());
    setUserDecimalSeparator(QChar());
}

} // namespace
