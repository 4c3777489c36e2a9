// The export tests paint plans with text, which needs a QGuiApplication for its fonts.
// Without a display they run on the offscreen platform.

#include "view/SitePlanHelper.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The plan helper's run, when the tests' plans start one.
    if (const int helper = runPlanHelperIfAsked(argc, argv); helper >= 0)
        return helper;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    // Site plans are opened and drawn in the plan helper, as in the program.
    enablePlanHelper();
    return RUN_ALL_TESTS();
}
