// The zoom levels without the main window, over a scroll area, a framed
// panel and a picture that a stand-in host rebuilds at each level: a level
// above the host's limit is refused and the level in effect stays checked;
// the keys step only while the View menu is available; Ctrl+wheel steps
// once per notch however the turn comes; a step keeps the world point at
// the middle of the view in place.

#include "ui/ZoomController.h"

#include "lng/Lng.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kLargestAllowed = 2.0;   // the stand-in refuses larger pictures

class ZoomControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setCurrentLanguage(QStringLiteral("DE"));
        reloadLanguageTable();
        m_area = new QScrollArea(&m_window);
        m_area->setWidgetResizable(false);
        m_content = new QWidget;
        m_panel = new QWidget(m_content);
        m_pictureWidget = new QWidget(m_panel);
        m_pictureWidget->move(1, 1);
        m_area->setWidget(m_content);
        m_area->resize(300, 200);
        m_window.resize(300, 200);
        m_viewMenu = new QMenu(&m_window);

        ZoomController::View view{m_area, m_content, m_panel, m_pictureWidget, 2};
        ZoomController::Host host;
        host.mapping = [this] { return ZoomController::Mapping{m_zoom, 1.0, 200.0 * m_zoom, 150.0 * m_zoom}; };
        host.setZoom = [this](double factor) {
            m_asked.push_back(factor);
            if (factor > kLargestAllowed)
                return false;
            m_zoom = factor;
            build();
            return true;
        };
        m_controller = new ZoomController(&m_window, m_viewMenu, m_picture, view, host);
        m_controller->localize();
        build();
        m_window.show();
    }

    // The picture at the zoom, 400 x 300 pixels at 1.0, its panel framed
    // and placed at the corner, as the window builds it.
    void build()
    {
        m_picture = QImage(int(400 * m_zoom), int(300 * m_zoom), QImage::Format_RGB32);
        m_pictureWidget->resize(m_picture.size());
        m_panel->resize(m_picture.size() + QSize(2, 2));
        m_panel->move(2, 2);
        m_content->resize(m_panel->size() + QSize(4, 4));
    }

    QAction* item(const char* name) const { return m_window.findChild<QAction*>(QLatin1String(name)); }

    // The world point (metres) at the middle of the view.
    QPointF worldAtMiddle() const
    {
        const QPoint middle = m_area->viewport()->rect().center();
        const QPoint corner = m_pictureWidget->mapTo(m_content, QPoint(0, 0));
        const double x = middle.x() + m_area->horizontalScrollBar()->value() - corner.x();
        const double y = middle.y() + m_area->verticalScrollBar()->value() - corner.y();
        const double scale = 100.0 * m_zoom;
        return {(x - 200.0 * m_zoom) / scale, (150.0 * m_zoom - y) / scale};
    }

    void wheel(int angle, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at = m_area->viewport()->rect().center();
        QWheelEvent event(at, m_area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        m_controller->wheel(&event);
    }

    QWidget m_window;
    QScrollArea* m_area = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_pictureWidget = nullptr;
    QMenu* m_viewMenu = nullptr;
    QImage m_picture;
    double m_zoom = 1.0;
    std::vector<double> m_asked;
    ZoomController* m_controller = nullptr;
};

TEST_F(ZoomControllerTest, ARefusedLevelKeepsTheLevelInEffect)
{
    const QList<QAction*> items = m_viewMenu->actions();
    ASSERT_EQ(items.size(), 10);   // in, out, separator, seven levels
    EXPECT_EQ(items[0], item("zoomInAction"));
    EXPECT_EQ(items[5]->text(), QStringLiteral("Ganzer Bildschirm\t")
                                    + QKeySequence(Qt::CTRL | Qt::Key_0).toString(QKeySequence::NativeText));
    EXPECT_TRUE(item("zoomFitAction")->isChecked());

    item("zoom200Action")->trigger();
    EXPECT_TRUE(item("zoom200Action")->isChecked());
    item("zoomInAction")->trigger();   // 300 %: refused
    EXPECT_EQ(m_asked, (std::vector<double>{2.0, 3.0}));
    EXPECT_EQ(m_zoom, 2.0);
    EXPECT_TRUE(item("zoom200Action")->isChecked());
    EXPECT_FALSE(item("zoom300Action")->isChecked());

    // Loading a drawing brings "Ganzer Bildschirm" back without a new picture.
    m_controller->resetToFit();
    EXPECT_TRUE(item("zoomFitAction")->isChecked());
    EXPECT_EQ(m_asked.size(), 2u);
}

TEST_F(ZoomControllerTest, StepsComeOnlyWhileTheViewMenuIsAvailableAndPerWholeNotch)
{
    m_viewMenu->menuAction()->setEnabled(false);
    item("zoomInAction")->trigger();
    wheel(120, Qt::ControlModifier);
    EXPECT_TRUE(m_asked.empty());

    m_viewMenu->menuAction()->setEnabled(true);
    wheel(60, Qt::ControlModifier);
    EXPECT_TRUE(m_asked.empty()) << "half a notch";
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(m_asked, std::vector<double>{1.5});
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(m_asked, (std::vector<double>{1.5, 0.75}));
    EXPECT_TRUE(item("zoom75Action")->isChecked());
}

TEST_F(ZoomControllerTest, AStepKeepsTheWorldPointAtTheMiddleOfTheView)
{
    m_area->horizontalScrollBar()->setValue(40);
    m_area->verticalScrollBar()->setValue(30);
    for (const char* level : {"zoom150Action", "zoom200Action", "zoom75Action"}) {
        SCOPED_TRACE(level);
        const QPointF before = worldAtMiddle();
        item(level)->trigger();
        const QPointF after = worldAtMiddle();
        // Within a pixel of the new picture.
        EXPECT_LT(std::abs(after.x() - before.x()) * 100.0 * m_zoom, 1.0) << after.x() << " " << before.x();
        EXPECT_LT(std::abs(after.y() - before.y()) * 100.0 * m_zoom, 1.0) << after.y() << " " << before.y();
    }
}

}  // namespace
