#pragma once
// The report window's process, the other end of ReportProcess.h: the
// program run as "quercula --report-window NAME". It makes one report
// window (ReportWindow.h), hidden, as soon as it has connected, which
// starts the web engine; then it shows each page the program sends over
// the program's main window, in front of it, and tells the program what
// became of the page (loaded, preview opening, failed) and when the user
// closed the window. When the connection closes (the program ended) the
// window disappears and the process ends.

class ReportChannel;

// Serves the program on channel until the connection closes; returns the
// process's exit code. Needs the QApplication.
int serveReportWindow(ReportChannel& channel);
