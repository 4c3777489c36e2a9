#pragma once
// ReportView: the report window (ReportWindow.h), the report window's
// process (ReportWindowHost.h, the other end of ReportProcess.h) and the PDF
// of a report without a window (ReportPdf.h), reached through a table of
// functions.
//
// Both need the web engine, a library so large that merely loading it with
// the program would cost the start a good part of its time. On Linux they
// are therefore built as a module of their own (libquercula_reportview.so,
// beside the program or in <libdir>/quercula) that is loaded by the report
// window's process and by the first PDF written; the program itself does
// not link the engine. A binary that links the report view's objects directly
// (the report window tests, other platforms) has it registered from the
// start and loads nothing.

#include <QString>

#include <functional>

class QMainWindow;
class QWidget;
class ReportChannel;

struct ReportViewFunctions {
    // A new report window, owned by parent; onFailed runs with the page when
    // a page cannot be shown (the window has hidden itself then).
    QMainWindow* (*createWindow)(QWidget* parent, std::function<void(const QString& htmlFile)> onFailed);
    // Shows the window and loads the page into it.
    void (*showReport)(QMainWindow* window, const QString& htmlFile);
    // writeReportPdf of ReportPdf.h.
    bool (*writePdf)(const QString& htmlFile, const QString& pdfFile, QString* error, int timeoutMs);
    // The report window's process: makes the window (hidden), answers the
    // program's messages on channel until it closes; returns the exit code.
    int (*serveReportWindow)(ReportChannel& channel);
};

// The report view, loaded on the first call. Null when it cannot be loaded;
// *error then says why (for a message on the command line).
const ReportViewFunctions* reportView(QString* error = nullptr);

// Called by the report view itself when it is loaded or linked in.
void registerReportView(const ReportViewFunctions* functions);
