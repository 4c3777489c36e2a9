#include "ReportPdf.h"

#include "ReportPrinting.h"
#include "ReportWebPage.h"
#include "WebEngineStart.h"

#include "lng/Messages.h"
#include "model/OutputMark.h"
#include "model/WriteTarget.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include <memory>

namespace {

QString pdfFailedMessage(const QString& pdfFile)
{
    return lngFormat("MSG_PDF_FAILED") + QLatin1Char('\n')
        + QDir::toNativeSeparators(pdfFile);
}

// The PDF bytes of the page, or nothing when it cannot be made.
QByteArray printPage(const QString& htmlFile, int timeoutMs)
{
    // The engine may answer after this function has given up: its callback
    // then only fills a result nobody reads.
    struct Result {
        QByteArray pdf;
        QPointer<QEventLoop> loop;
    };
    auto result = std::make_shared<Result>();
    QEventLoop loop;
    result->loop = &loop;
    const std::unique_ptr<QWebEngineProfile> profile(createReportProfile(nullptr));
    {
        ReportWebPage page(profile.get());
        QObject::connect(&page, &QWebEnginePage::loadingChanged, &loop, [&page, result](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
                page.printToPdf(
                    [result](const QByteArray& bytes) {
                        result->pdf = bytes;
                        if (result->loop)
                            result->loop->quit();
                    },
                    reportPageLayout());
            } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
                result->loop->quit();
            }
        });
        QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        page.loadReport(htmlFile);
        loop.exec();
    }
    return result->pdf;
}

}  // namespace

bool writeReportPdf(const QString& htmlFile, const QString& pdfFile, QString* error, int timeoutMs)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // A name that is no regular file is refused before the engine starts.
    if (const QString refusal = writeTargetRefusal(pdfFile); !refusal.isEmpty())
        return fail(refusal);
    // Starting an engine that is not installed would end the program.
    if (!webEngineInstalled())
        return fail(pdfFailedMessage(pdfFile));
    if (const QString refusal = webEngineStartRefusal(); !refusal.isEmpty())
        return fail(pdfFailedMessage(pdfFile) + QLatin1Char('\n') + refusal);
    keepWebEngineNotesOffStandardError();
    // Marked as the report's, so that the plan at scale does not replace it
    // unasked (model/OutputMark.h).
    const QByteArray printed = printPage(htmlFile, timeoutMs);
    const QByteArray pdf = printed.isEmpty() ? printed : markedPdf(printed, OutputKind::ReportPdf);
    if (pdf.isEmpty())
        return fail(pdfFailedMessage(pdfFile));

    // Checked again: the page may have taken a while.
    if (const QString refusal = writeTargetRefusal(pdfFile); !refusal.isEmpty())
        return fail(refusal);
    QSaveFile file(pdfFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.flush()
        || file.error() != QFileDevice::NoError || !file.commit())
        return fail(fileNotWritableMessage(pdfFile, file.errorString()));
    return true;
}
