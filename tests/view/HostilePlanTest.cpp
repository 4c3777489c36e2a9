// Site plans made to crash, hang or exhaust the program: each is opened and
// rendered through the plan helper as the window does, and costs the
// program nothing but a message naming the file. The program's own memory
// stays far below the helper's limit, and a normal plan is drawn right
// after.

#include "../support/HostilePlans.h"

#include "lng/Lng.h"
#include "view/SitePlanHelper.h"
#include "view/SitePlanSource.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// The largest resident size this process has had, in bytes.
qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

struct HostileCase {
    const char* file;
    std::function<bool(const QString&)> write;
    // What the message says besides the file's name; null where the plan
    // may also be drawn (a reader that sees through it).
    const char* says;
    // Shorter limits where the default ones would only make the test slow.
    int openTimeoutMs = 10000;
    int renderTimeoutMs = 5000;
    qint64 memoryBytes = qint64(1) << 30;
};

class HostilePlan : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(planHelperEnabled());
        m_language = currentLanguage();
        setCurrentLanguage(QStringLiteral("EN"));
        reloadLanguageTable();
    }
    void TearDown() override
    {
        setPlanHelperLimits(SitePlanHelperLimits());
        setCurrentLanguage(m_language);
        reloadLanguageTable();
    }
    QTemporaryDir m_dir;
    QString m_language;
};

// What the window does with a plan: open it, then render the whole page at
// about a screen's resolution. The message of whichever fails.
QString openAndRender(const QString& path)
{
    SitePlanOpenResult opened = openPlanSource(path);
    if (!opened.source)
        return opened.error;
    const QSizeF size = opened.source->size();
    const double resolution = std::min(1000.0 / std::max(size.width(), size.height()),
                                       opened.source->nativePixelsPerUnit());
    QString error;
    const SitePlanRendering rendering = opened.source->render(QRectF(QPointF(0, 0), size), resolution, &error);
    if (rendering.image.isNull())
        return error.isEmpty() ? QStringLiteral("nothing rendered") : error;
    return {};
}

TEST_P(HostilePlan, CostsNothingButAMessageNamingTheFile)
{
    const HostileCase& c = GetParam();
    if (QByteArray(c.says ? c.says : "").startsWith("needs more than") && !planHelperMemoryLimited())
        GTEST_SKIP() << "the helper's memory is not limited in this build";
    const QString path = m_dir.filePath(QLatin1String(c.file));
    ASSERT_TRUE(c.write(path));
    SitePlanHelperLimits limits;
    limits.openTimeoutMs = c.openTimeoutMs;
    limits.renderTimeoutMs = c.renderTimeoutMs;
    limits.memoryBytes = c.memoryBytes;
    setPlanHelperLimits(limits);

    const QString message = openAndRender(path);
    if (c.says || !message.isEmpty()) {
        EXPECT_TRUE(message.contains(QFileInfo(path).fileName())) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.says ? c.says : ""))) << message.toStdString();
    }
    EXPECT_LT(peakResidentBytes(), limits.memoryBytes + (qint64(100) << 20));

    // Chosen again, the same answer; and a normal plan is drawn after it.
    EXPECT_EQ(openAndRender(path), message);
    const QString normal = m_dir.filePath(QStringLiteral("normal.pdf"));
    {
        QPdfWriter writer(normal);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawLine(0, 0, 1000, 1000);
    }
    EXPECT_EQ(openAndRender(normal), QString());
}

const HostileCase kCases[] = {
    {"forms-drawing-each-other.pdf", hostile::writeFormsDrawingEachOther, nullptr},
    {"forms-nested-2-to-the-40.pdf", hostile::writeFormsNestedWithoutEnd, "did not answer in 1 s", 10000, 1000},
    {"page-tree-holding-itself.pdf", hostile::writePageTreeHoldingItself, "did not answer in 1 s", 1000},
    {"operators-40-mb.pdf", [](const QString& p) { return hostile::writeManyOperators(p, 40); },
     "did not answer in 0.2 s", 10000, 200},
    {"operators-40-mb-in-512-mb.pdf", [](const QString& p) { return hostile::writeManyOperators(p, 40); },
     "needs more than 512 MB", 10000, 60000, qint64(512) << 20},
    {"sparse-4-gb.pdf", hostile::writeSparsePdf, "did not answer in 2 s", 2000},
    {"progressive-40000.jpg", [](const QString& p) { return hostile::writeProgressiveJpeg(p, 40000, 40000); },
     "40000 x 40000"},
    {"bomb-60000.png", [](const QString& p) { return hostile::writePngBomb(p, 60000, 60000, 64); },
     "60000 x 60000"},
    // Qt reads no header beyond its allocation limit, and decodes a BMP whole.
    {"bomb-50000.bmp", [](const QString& p) { return hostile::writeBmpBomb(p, 50000, 50000); }, "cannot be read"},
    {"bomb-16000.bmp", [](const QString& p) { return hostile::writeBmpBomb(p, 16000, 16000); }, "16000 x 16000"},
    {"truncated.png", hostile::writeTruncatedPng, "cannot be read"},
};

INSTANTIATE_TEST_SUITE_P(Plans, HostilePlan, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(HostilePlan, HelperThatDiesIsReportedAndStartedAgain)
{
    const QString path = m_dir.filePath(QStringLiteral("operators.pdf"));
    ASSERT_TRUE(hostile::writeManyOperators(path, 40));
    SitePlanHelperLimits limits;
    limits.renderTimeoutMs = 60000;
    setPlanHelperLimits(limits);
    SitePlanOpenResult opened = openPlanSource(path);
    ASSERT_TRUE(opened.source) << opened.error.toStdString();
    const qint64 helper = planHelperProcessId();
    ASSERT_GT(helper, 0);
    // Killed while it renders.
    std::thread killer([helper] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(pid_t(helper), SIGKILL);
    });
    QString error;
    const SitePlanRendering rendering = opened.source->render(QRectF(0, 0, 200, 200), 5.0, &error);
    killer.join();
    EXPECT_TRUE(rendering.image.isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("operators.pdf could not be drawn: reading it broke off")))
        << error.toStdString();
    // The plan keeps its answer; a new helper serves the next plan.
    QString again;
    EXPECT_TRUE(opened.source->render(QRectF(0, 0, 200, 200), 5.0, &again).image.isNull());
    EXPECT_EQ(again, error);
    const QString image = m_dir.filePath(QStringLiteral("small.png"));
    QImage small(50, 40, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(image));
    EXPECT_EQ(openAndRender(image), QString());
    EXPECT_NE(planHelperProcessId(), helper);
}

}  // namespace
