// Every dialog fits the available area of its screen, in each language: its
// frame lies inside that area and so do its OK and Cancel buttons. Where
// the content needs more room than the screen has (the tree data dialog on
// the test platform's 800 x 800 screen), the body scrolls to every field.

#include "ui/CompanyDataDialog.h"
#include "ui/DrawingStylesDialog.h"
#include "ui/ExportDialog.h"
#include "ui/SheetDialog.h"
#include "ui/SitePlanOpacityDialog.h"
#include "ui/SitePlanPdfDialog.h"
#include "ui/SitePlanPointsDialog.h"
#include "ui/SitePlanTurnDialog.h"
#include "ui/SnapDialog.h"
#include "ui/TreeDataDialog.h"

#include "geometry/TreeOutlines.h"
#include "lng/Lng.h"
#include "model/AppSettings.h"
#include "model/TreeDrawing.h"
#include "view/SitePlanSource.h"

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <memory>

namespace {

class DialogScreenFitTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        m_previousLanguage = currentLanguage();
        setCurrentLanguage(QLatin1String(GetParam()));
        reloadLanguageTable();
        ASSERT_TRUE(m_temp.isValid());
        m_store = std::make_unique<QSettings>(m_temp.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        m_drawing.radiusX1 = m_drawing.radiusX2 = m_drawing.radiusY1 = m_drawing.radiusY2 = 5.0;
        m_drawing.rootOffset = 1.5;
        m_drawing.radiusTrunk = 0.5;
        m_drawing.pixelSize = 5.0;
        m_drawing.margin = 1.25;
        buildTreeOutlines(m_drawing);
    }
    void TearDown() override
    {
        setCurrentLanguage(m_previousLanguage);
        reloadLanguageTable();
    }

    // Shows the dialog as exec() would, checks where it and its buttons
    // lie, and shows it a second time from a place off the screen.
    static void expectOnScreen(QDialog& dialog)
    {
        for (int showing = 0; showing < 2; ++showing) {
            SCOPED_TRACE(showing == 0 ? "first showing" : "shown again after a move off the screen");
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QApplication::processEvents();
            const QRect area = dialog.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(dialog.frameGeometry()))
                << dialog.objectName().toStdString() << ": " << dialog.frameGeometry().width() << " x "
                << dialog.frameGeometry().height() << " at " << dialog.frameGeometry().x() << ", "
                << dialog.frameGeometry().y();
            // The settings dialogs have OK alone.
            for (const char* name : {"okButton", "cancelButton"}) {
                const auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
                if (!button && std::string(name) == "cancelButton")
                    continue;
                ASSERT_NE(button, nullptr) << name;
                EXPECT_TRUE(button->isVisible()) << name;
                EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << name;
            }
            dialog.hide();
            dialog.move(area.right() - 50, area.bottom() - 50);
        }
    }

    QString m_previousLanguage;
    QTemporaryDir m_temp;
    std::unique_ptr<QSettings> m_store;
    TreeDrawing m_drawing;
    AppSettings m_settings;
};

TEST_P(DialogScreenFitTest, EveryDialogLiesOnTheScreen)
{
    const QString scan = m_temp.filePath(QStringLiteral("scan.png"));
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(scan));
    SitePlanOpenResult plan = openPlanSource(scan);
    ASSERT_TRUE(plan.source);

    const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> dialogs[] = {
        {"tree data", [&] { return std::make_unique<TreeDataDialog>(m_drawing); }},
        {"company data", [&] { return std::make_unique<CompanyDataDialog>(m_settings, *m_store); }},
        {"drawing styles", [&] { return std::make_unique<DrawingStylesDialog>(m_settings, m_drawing, *m_store); }},
        {"snap", [&] { return std::make_unique<SnapDialog>(m_settings, *m_store); }},
        {"export", [&] { return std::make_unique<ExportDialog>(std::nullopt); }},
        {"plan at scale", [&] { return std::make_unique<SheetDialog>(m_drawing, m_settings); }},
        {"PDF plan", [] { return std::make_unique<SitePlanPdfDialog>(3, 0, 200); }},
        {"plan opacity", [] { return std::make_unique<SitePlanOpacityDialog>(50); }},
        {"plan turn", [] { return std::make_unique<SitePlanTurnDialog>(QStringLiteral("1:200"), 0, 0.0); }},
        {"points on the plan", [&] { return std::make_unique<SitePlanPointsDialog>(*plan.source, 2); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QDialog> dialog = make();
        expectOnScreen(*dialog);
    }
}

// The tree data dialog needs more height than the test screen has: its
// fields scroll, and the last of them, the remarks, can be scrolled into view whole.
TEST_P(DialogScreenFitTest, TreeDataFieldsScrollWhereTheScreenIsTooSmall)
{
    TreeDataDialog dialog(m_drawing);
    dialog.setNewDrawing(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QRect area = dialog.screen()->availableGeometry();
    auto* body = dialog.findChild<QScrollArea*>(QStringLiteral("dialogBody"));
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->widget()->sizeHint().height() + 60, area.height()) << "the test needs a screen smaller than the dialog";
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    QScrollBar* bar = body->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    auto* remarks = dialog.findChild<QPlainTextEdit*>(QStringLiteral("remarksEdit"));
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect shown(remarks->mapTo(body->viewport(), QPoint(0, 0)), remarks->size());
    // The test screen is narrower than the dialog too: only the height is
    // checked.
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), body->viewport()->rect().bottom());
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogScreenFitTest, ::testing::Values("DE", "EN", "FR"));

}  // namespace
