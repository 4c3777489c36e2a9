// The report view's function table, registered when the module is loaded
// (or, where the report view is linked in, at the start of the program).

#include "ReportPdf.h"
#include "ReportView.h"
#include "ReportWindow.h"
#include "ReportWindowHost.h"

namespace {

QMainWindow* createWindow(QWidget* parent, std::function<void(const QString& htmlFile)> onFailed)
{
    auto* window = new ReportWindow(parent);
    QObject::connect(window, &ReportWindow::failed, window, std::move(onFailed));
    return window;
}

void showReport(QMainWindow* window, const QString& htmlFile)
{
    static_cast<ReportWindow*>(window)->showReport(htmlFile);
}

const ReportViewFunctions functions{&createWindow, &showReport, &writeReportPdf, &serveReportWindow};

[[maybe_unused]] const bool registeredAtLoad = [] {
    registerReportView(&functions);
    return true;
}();

}  // namespace

// Where the report view is linked into the program, this reference keeps it
// there.
const ReportViewFunctions* linkedReportView()
{
    return &functions;
}
