#pragma once
// The program's modules: parts that need a large library (Qt WebEngine for
// the report view, Qt PDF for PDF site plans, GDAL for the CAD and GIS
// export, Qt SVG and Qt Print Support for the plan devices) are built as
// modules and loaded on first use, so that the program starts without those
// libraries.
//
// The program and every module link the same core library (the layers below
// the user interface, libquercula_core.so beside the modules). It holds one
// ProgramModule slot per module, beside the function table that the module
// fills in. A module's entry point hands its table to the slot when the
// module's static initialisation runs: when the loader below loads it, or
// at the start of a binary that links the module's objects (tests,
// benchmarks, platforms without modules), which then loads nothing.
//
// A module is looked for only relative to the program, so that a program
// never loads the module of another build: beside the program (the build
// tree), then in the installation's module folder, <libdir>/quercula seen
// from <bindir>.

#include <QLatin1String>
#include <QString>
#include <QStringList>

// The places fileName (e.g. "libquercula_gisexport.so") is looked for, in
// order.
QStringList programModuleCandidates(const QString& fileName);

// Loads the first candidate that exists with every symbol resolved. False
// with *error (the loader's reasons, or the places looked at when none
// exists) when none loads.
bool loadProgramModule(const QString& fileName, QString* error);

// The slot of one module, whose function table is Functions. Constant
// initialised, so that an entry point's static initialisation may fill it
// in whatever the order of initialisation.
template <typename Functions>
class ProgramModule {
public:
    explicit constexpr ProgramModule(const char* fileName)
        : m_fileName(fileName)
    {
    }

    // The module's file name, e.g. "libquercula_gisexport.so".
    QString fileName() const { return QLatin1String(m_fileName); }

    // The table handed in, else the one the module hands in when it is
    // loaded now. Null when it cannot be loaded; *error then holds the
    // loader's reasons.
    const Functions* functions(QString* error = nullptr)
    {
        if (m_functions)
            return m_functions;
        QString reason;
        if (loadProgramModule(fileName(), &reason) && m_functions)
            return m_functions;
        if (error)
            *error = reason;
        return nullptr;
    }

    // The table handed in; null before.
    const Functions* provided() const { return m_functions; }

    // Called by the module's entry point (or by a test with a stand-in;
    // null forgets the table).
    void provide(const Functions* functions) { m_functions = functions; }

private:
    const char* m_fileName;
    const Functions* m_functions = nullptr;
};
