#pragma once
// The plan helper: site plans opened, measured and rendered in a process of
// the program's own, so that a plan file that loops, nests without end or
// needs more memory than a computer has costs the program nothing but a
// message naming the file.
//
// The helper is a second run of the program, "quercula --plan-helper FD
// BYTES LANGUAGE": it reads requests (SitePlanHelperMessages.h) on the stream
// socket FD that the program passes to it, under a limit of BYTES of address
// space (setrlimit(RLIMIT_AS)), and writes its messages in LANGUAGE. It ends
// when the program closes the socket or ends (the system kills it with its
// parent). One helper serves every plan of the program, one request at a
// time; the program starts it with the first plan and again after it ended.
//
// (A build with AddressSanitizer runs the helper without the address-space
// limit, which the sanitizer's shadow memory alone would exceed.)
//
// The program waits openTimeoutMs for a plan to open (the helper's start
// included) and renderTimeoutMs for each rendering; a helper that does not
// answer in time is killed, and one that runs out of memory or dies
// otherwise is reported. The plan concerned then reports that message for
// every later rendering; the others are opened again in the next helper.
//
// Where no helper is enabled (a program that does not call
// enablePlanHelper), or on a system without one, plans are opened in the
// calling process, as openLocalPlanSource does.

#include <QString>

#include <memory>

class SitePlanSource;

struct SitePlanHelperLimits {
    qint64 memoryBytes = qint64(1) << 30;   // address space of the helper
    int openTimeoutMs = 10000;
    int renderTimeoutMs = 5000;
};

// The helper's address space is limited (not in a build with AddressSanitizer).
bool planHelperMemoryLimited();

// Runs the helper when argv asks for it ("--plan-helper FD BYTES LANGUAGE"
// as the first arguments) and gives its exit code; -1 for any other run,
// which may then call enablePlanHelper. Called first thing in main, before
// any application object.
int runPlanHelperIfAsked(int argc, char** argv);

// From now on plans are opened in the helper, which is this program
// (QCoreApplication::applicationFilePath()) run with --plan-helper. Only a
// program whose main calls runPlanHelperIfAsked may call this. False: in
// this process again (a benchmark's comparison).
void enablePlanHelper(bool on = true);
bool planHelperEnabled();

SitePlanHelperLimits planHelperLimits();
// For tests: other limits; the running helper is ended, the next one gets them.
void setPlanHelperLimits(const SitePlanHelperLimits& limits);
// Ends the running helper, if any (the next plan starts a new one).
void stopPlanHelper();
// The process id of the running helper, 0 without one.
qint64 planHelperProcessId();

// Opens page `page` of the plan in the helper. Null with *error when it
// cannot be opened there.
std::unique_ptr<SitePlanSource> openGuardedPlanSource(const QString& path, int page, QString* error);
