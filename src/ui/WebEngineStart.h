#pragma once
// What must hold before the web engine (Qt WebEngine, which shows and prints
// the report) starts in this process. The engine is started only when the
// first report is shown or a PDF is made, never at program start.
//
// Two conditions would end the whole program the moment the engine starts,
// so they are checked first:
// - its helper program and its resource files must be installed (a missing
//   package makes Qt stop the program);
// - Chromium refuses to run as root with its sandbox on (and stops the
//   program). Quercula's rule for a run as root: the sandbox is switched off
//   for that run only, and a note on stderr says so. Normal users keep the
//   sandbox; the program never switches it off for them. The report page
//   runs no JavaScript and loads nothing from the network either way.

#include <QString>

// Sets the application attributes the engine needs; call before the
// QApplication is constructed.
void setWebEngineApplicationAttributes();

// True when the engine's helper program and resources are where Qt will look
// for them (the paths can be moved with QTWEBENGINEPROCESS_PATH and
// QTWEBENGINE_RESOURCES_PATH).
bool webEngineInstalled();

// Applies the rule for a run as root before the first engine object is made.
// Safe to call more than once; the note is printed once.
void prepareWebEngineStart();
