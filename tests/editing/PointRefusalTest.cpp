// Why a position is refused: the rule the pointer and a typed vertex name,
// and its sentence for the status bar in each language. (The rules of the
// line itself are in ValidityCases.h, checked for clicks and typed points.)

#include "EditingFixture.h"

#include "editing/PointRefusal.h"
#include "lng/Lng.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Refusal = EditingFixture;

TEST_F(Refusal, TouchingADamageAreaIsNamed)
{
    m_editor.setMode(EditMode::Damage);
    click(-8.0, 2.0);
    ASSERT_TRUE(click(8.0, 2.0).completed);   // the area above y = 2
    click(-8.0, -2.0);
    moveTo(0.0, 4.0);
    EXPECT_EQ(m_editor.refusal, PointRefusal::CrossesDamageArea);
    EXPECT_EQ(enter({0.0, 4.0}).refusal, PointRefusal::CrossesDamageArea);
    moveTo(0.0, 1.9);
    EXPECT_EQ(m_editor.refusal, PointRefusal::None);
}

TEST_F(Refusal, NothingModeRefusesTypedPointsButNotThePointer)
{
    moveTo(-8.0, 0.0);
    EXPECT_EQ(m_editor.refusal, PointRefusal::None);   // nothing is drawn, nothing to refuse
    EXPECT_EQ(enter({-8.0, 0.0}).refusal, PointRefusal::NotEditing);
}

TEST_F(Refusal, LeavingThePictureForgetsTheRefusal)
{
    m_editor.setMode(EditMode::Damage);
    moveTo(0.0, 3.0);
    ASSERT_EQ(m_editor.refusal, PointRefusal::StartsInRootZone);
    m_editor.mouseLeave(1920, 1080);
    EXPECT_EQ(m_editor.refusal, PointRefusal::None);
}

// Every rule has a sentence of its own in every language; None has none.
TEST(PointRefusalMessage, EveryRuleIsNamedInEachLanguage)
{
    const PointRefusal rules[] = {PointRefusal::NotEditing,        PointRefusal::StartsInRootZone,
                                  PointRefusal::CrossesTrunk,      PointRefusal::CrossesLine,
                                  PointRefusal::CrossesDamageArea, PointRefusal::MissesRootZone};
    for (const char* language : {"DE", "EN", "FR"}) {
        SCOPED_TRACE(language);
        setCurrentLanguage(QString::fromLatin1(language));
        reloadLanguageTable();
        EXPECT_TRUE(pointRefusalMessage(PointRefusal::None).isEmpty());
        std::set<QString> texts;
        for (const PointRefusal rule : rules) {
            const QString message = pointRefusalMessage(rule);
            EXPECT_FALSE(message.isEmpty());
            texts.insert(message);
        }
        EXPECT_EQ(texts.size(), std::size(rules));
    }
    setCurrentLanguage(QStringLiteral("DE"));
    reloadLanguageTable();
    EXPECT_EQ(pointRefusalMessage(PointRefusal::CrossesTrunk),
              QStringLiteral("Kein Punkt möglich: Die Linie würde den Stamm schneiden."));
    setCurrentLanguage(QStringLiteral("EN"));
    reloadLanguageTable();
    EXPECT_EQ(pointRefusalMessage(PointRefusal::CrossesTrunk),
              QStringLiteral("No point here: the line would cross the trunk."));
}

}  // namespace
