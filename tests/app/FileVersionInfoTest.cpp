// The version record from the build, and the text naming a file's kind.

#include "app/FileVersionInfo.h"

#include <gtest/gtest.h>

TEST(ProgramVersionInfo, HoldsTheProductData)
{
    const FileVersionInfo& info = programVersionInfo();
    EXPECT_EQ(info.companyName, QStringLiteral("Tannwell UG"));
    EXPECT_EQ(info.fileDescription, QStringLiteral(u"Schadensfläche berechnen"));
    EXPECT_EQ(info.fileVersion, QStringLiteral("1.0.0.26"));
    EXPECT_EQ(info.productName, QStringLiteral("Quercula"));
    EXPECT_EQ(info.productVersion, QStringLiteral("1.0.0"));
    EXPECT_EQ(info.originalFileName, QStringLiteral("Quercula.exe"));
    EXPECT_TRUE(info.legalCopyright.contains(QStringLiteral("Tannwell UG"))) << qPrintable(info.legalCopyright);
    EXPECT_EQ(info.fileFunction, QStringLiteral("Application"));
    for (const QString* empty : {&info.fileType, &info.internalName, &info.legalTrademarks, &info.comments,
                                 &info.specialBuildText, &info.privateBuildText})
        EXPECT_TRUE(empty->isEmpty()) << qPrintable(*empty);
    EXPECT_FALSE(info.debugBuild || info.preRelease || info.specialBuild || info.privateBuild || info.patched
                 || info.infoInferred);

    EXPECT_EQ(versionText(info).section(QLatin1Char('\n'), 0, 0), QStringLiteral("Quercula 1.0.0.26"));
}

TEST(FileFunctionText, ComesFromTypeAndSubtype)
{
    struct Case {
        quint32 type, subtype;
        const char* text;
    };
    const Case cases[] = {
        {0, 7, "Unknown"},         {1, 9, "Application"},         {2, 0, "DLL"},
        {3, 0, "Unknown Driver"},  {3, 8, "InstallableDriver"},   {3, 10, "Communications Driver"},
        {3, 11, ""},               {4, 3, "Truetype Font"},       {4, 4, ""},
        {5, 0xDEADBEEF, "Virtual Defice Identifier = DEADBEEF"}, {6, 0, ""},
        {7, 1, "Static-link Library"}, {8, 0, ""},                {0xFFFFFFFF, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileFunctionText(c.type, c.subtype), QLatin1String(c.text)) << c.type << "/" << c.subtype;
}
