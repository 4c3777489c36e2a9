// Test entry point for the window tests: the widgets need a QApplication,
// which must exist before any test runs and outlive them all.
#include <QApplication>
#include <QStandardPaths>

#include "view/SitePlanHelper.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The plan helper's run, when the tests' plans start one.
    if (const int helper = runPlanHelperIfAsked(argc, argv); helper >= 0)
        return helper;
    // Never touch the user's settings or files from a test.
    QStandardPaths::setTestModeEnabled(true);
    // Test discovery runs this binary at build time, without the ctest
    // environment: default to the headless platform there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Site plans are opened and drawn in the plan helper, as in the program.
    enablePlanHelper();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
