#pragma once
// PlatformStartGuard: a start without a display ends in one line and exit
// code 2, not in Qt's abort.
//
// While a QApplication is made, Qt connects to its platform (X11, Wayland,
// or the one QT_QPA_PLATFORM or -platform names). When it cannot (no
// display, no plugin) it prints a few lines of its own and aborts the
// program (exit code 134). A guard that lives across the QApplication's
// construction turns that into the program's message in its language, one
// line on stderr, and exit code 2, the code of a start that cannot be
// carried out. Qt's other messages of that time are held back and passed
// on, in order, when the guard ends; those of a failed start are dropped.
//
//   {
//       PlatformStartGuard guard;         // after the language is chosen
//       QApplication app(argc, argv);
//   }
//
// A line with a fault of its own (an unknown option) is the first thing to
// report: the caller judges it before the QApplication is made and gives
// the guard its message, said instead of the one about the display.
//
// Only one guard exists at a time; it is meant for main().

#include <QString>

class PlatformStartGuard {
public:
    // failureText (one or more lines) is said instead of noDisplayMessage()
    // when the platform cannot be opened: the fault of a command line that
    // could not have been carried out anyway.
    explicit PlatformStartGuard(const QString& failureText = {});
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // "Quercula kann kein Fenster öffnen: ..." in the current language.
    static QString noDisplayMessage();
};
