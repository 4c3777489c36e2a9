#pragma once
// What must hold before the web engine (Qt WebEngine, which shows and prints
// the report) starts in a process. The engine is started only when the
// report window's process starts (ReportProcess.h) or a PDF is made, never
// in the program's main window process.
//
// Two conditions would end the whole program the moment the engine starts,
// so they are checked first:
// - its helper program and its resource files must be installed (a missing
//   package makes Qt stop the program);
// - Chromium refuses to run as root with its sandbox on (and stops the
//   program). The program never switches the sandbox off: as root the
//   report view is not started, and the user is told why. A root user who
//   accepts the engine without its sandbox switches it off in the
//   environment (QTWEBENGINE_DISABLE_SANDBOX=1), as the test suite does.

#include <QString>

// Sets the application attributes the engine needs (OpenGL contexts shared
// from the start); call before the QApplication is constructed, in a
// process that starts the engine: the report window's, the command line's
// PDF.
void setWebEngineApplicationAttributes();

// For the program's main window process, which never starts the engine;
// call before the QApplication is constructed. On X11, Qt loads the OpenGL
// libraries (Mesa, with LLVM for software rendering) as the application
// object is made; nothing in this process draws with OpenGL, so the OpenGL
// integration is switched off (QT_XCB_GL_INTEGRATION=none) unless the user
// chose one.
void useGraphicsWithoutWebEngine();

// Gives the OpenGL integration back to the environment as the user had it,
// once the QApplication has read it (the X11 platform reads it as the
// application object is made): the programs this one starts, the report
// window's run, the browser and the desktop's tools, set up their graphics
// as they would without this program.
void restoreGraphicsEnvironment();

// Keeps the engine's notes about its own start off the process's standard
// error from now on: as it starts, Qt WebEngine says how it found the
// sandbox and the graphics ("Sandboxing disabled by user.", "WebEngineContext
// used before QtWebEngineCore::initialize() or OpenGL context creation
// failed.", "No suitable graphics backend found"), at every --pdf and in the
// report window's run, whose standard error is the program's. Qt's debug,
// info and warning messages of its default category and of the engine's
// categories (qt.webengine*) are dropped; critical ones pass, and so does
// everything while QT_LOGGING_RULES is set (a developer asking for Qt's
// messages). The program's own messages do not go through Qt's logging.
// Call before the engine starts; a second call does nothing.
void keepWebEngineNotesOffStandardError();

// True when the engine's helper program and resources are where Qt will look
// for them (the paths can be moved with QTWEBENGINEPROCESS_PATH and
// QTWEBENGINE_RESOURCES_PATH).
bool webEngineInstalled();

// Why the engine may not start (in this process or one it starts with its
// environment), in the user's language: a run as root with the sandbox
// left on. Empty when it may start.
QString webEngineStartRefusal();
