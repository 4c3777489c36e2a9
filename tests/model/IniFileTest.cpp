// Names in an INI file are matched without regard to case, also beyond
// ASCII, and the first section or key of a name wins.

#include "model/IniFile.h"

#include <gtest/gtest.h>

namespace {

IniFile iniOf(const char* utf8Text)
{
    // The UTF-8 mark, so that the text may hold any character.
    return IniFile::fromBytes(QByteArray("\xEF\xBB\xBF") + utf8Text);
}

TEST(IniFile, NamesMatchWithoutRegardToCase)
{
    const IniFile ini = iniOf("[Bäume]\r\nÄste=1\r\nK=2\r\n[TREE]\r\nRadiusX1=3\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value; // nullptr: not found
    };
    const Case cases[] = {
        {"tree", "radiusx1", "3"},
        {"Tree", "RADIUSX1", "3"},
        {"BÄUME", "äste", "1"},
        {"bäume", "ÄSTE", "1"},
        {"Bäume", "k", "2"},
        {"Bäume", "\u212A", "2"}, // the Kelvin sign folds to "k"
        {"Baume", "Aste", nullptr},
        {"tree", "radius", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        const std::optional<QString> value = ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key));
        if (c.value)
            EXPECT_EQ(value, QString::fromUtf8(c.value));
        else
            EXPECT_FALSE(value);
    }
}

TEST(IniFile, FirstOfANameWinsAndKeepsItsSpelling)
{
    IniFile ini = iniOf("[Tree]\r\nRadiusX1=1\r\nradiusx1=2\r\n[tree]\r\nRadiusX1=3\r\n");
    EXPECT_EQ(ini.value(u"TREE", u"RADIUSX1"), QStringLiteral("1"));

    ini.setValue(u"TREE", u"RADIUSX1", QStringLiteral("4"));
    ini.setValue(u"tree", u"RadiusY1", QStringLiteral("5"));
    ini.setValue(u"Other", u"Key", QStringLiteral("6"));
    EXPECT_EQ(ini.toBytes(), QByteArray("\xEF\xBB\xBF[Tree]\r\nRadiusX1=4\r\nradiusx1=2\r\nRadiusY1=5\r\n"
                                        "[tree]\r\nRadiusX1=3\r\n[Other]\r\nKey=6\r\n"));

    ini.removeSection(u"TREE");
    EXPECT_FALSE(ini.hasSection(u"tree"));
    EXPECT_EQ(ini.value(u"other", u"key"), QStringLiteral("6"));
}

} // namespace
