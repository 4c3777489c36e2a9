#pragma once
// The messages the program shows when something fails, built from the
// language table so that every layer words them the same way in German,
// English and French.
//
// How the layers below the user interface report a failure: the operation
// returns false (or a result whose kind says what failed) and hands back
// the finished message for the user, built by one of the functions below in
// the current language. model, view and report call these functions
// themselves; they never show anything. The user interface and the command
// line only pass the text on (a message box, or stderr). A new kind of
// failure gets a key MSG_<WHAT> in all three blocks of LngTexts.cpp, a
// function here that looks it up by that key, and a kind in the
// operation's result when callers must tell it apart.
//
// Texts in the table mark their arguments with "%s", filled in order. File
// names are shown with the platform's separators.

#include "geometry/DamageAreaCheck.h"
#include "geometry/ScreenMapping.h"

#include <QString>
#include <QStringList>

// The table text of key (getLngText) with each "%s" replaced by the next of
// args, in order. Surplus "%s" stay as they are; surplus args are ignored.
QString lngFormat(const char* key, const QStringList& args = {});

// "<file> kann nicht gelesen werden"
QString fileNotReadableMessage(const QString& fileName);
// "<file> ist keine Quercula-Zeichnung"
QString notADrawingMessage(const QString& fileName);
// "In <file> kann nicht geschrieben werden", and the system's reason on a
// line of its own when one is known.
QString fileNotWritableMessage(const QString& fileName, const QString& reason = {});
// "<file> kann nicht als Bild gelesen werden"
QString notAPictureMessage(const QString& fileName);
// "<file> kann nicht geöffnet werden: <key> = <text> ist kein möglicher Wert
// (erlaubt: <allowed>)."
QString impossibleValueMessage(const QString& fileName, const QString& key, const QString& text, const QString& allowed);
// "<file> kann nicht geöffnet werden: Die Zeichnung hat <count>
// Schadensflächen, möglich sind höchstens <limit>."
QString tooManyDamageAreasMessage(const QString& fileName, qsizetype count, int limit);
// "Der Bericht kann nicht erstellt werden: Die Flächen der Zeichnung ergeben
// keine endlichen Zahlen."
QString reportNotFiniteMessage();
// "Die Wurzelfläche ist beschnitten, ihre Fläche von vorher ließ sich aber
// nicht wiederherstellen.": a trim with the root tool's "keep the area"
// option whose enlargement did not reach the area (the zone grew as far as
// the barriers let it).
QString areaNotKeptMessage();
// "Die Barrieren lassen für <m²> keinen Platz.": the area a trim with the
// area kept could not keep (after areaNotKeptMessage), one decimal.
QString areaShortfallMessage(double shortfall);
// "Die erhaltene Fläche reicht bis <m> vom Stamm, mehr als das Dreifache
// der <m> der Wurzelzone ohne Barrieren. Bitte prüfen Sie, ob die Wurzeln
// dort wachsen können.": a kept area that reaches far along a gap between
// barriers, for the expert to judge; metres with one decimal.
QString areaReachesFarMessage(double reach, double ruleReach);
// "Die Einstellungen können nicht gespeichert werden (<location>)": the
// settings store's file, or its registry key on Windows.
QString settingsNotSavedMessage(const QString& location);

// "Quercula schreibt nicht in <file>: Das ist keine gewöhnliche Datei
// (<what>)." what names the kind of file (model/WriteTarget.h).
QString notARegularFileMessage(const QString& fileName, const QString& what);

// Why the content of an existing drawing file cannot be kept when it is
// saved over: it is larger than a drawing may be, or cannot be read. The
// question follows when the user may choose to replace the file whole.
QString oldContentTooLargeMessage(const QString& fileName);
QString oldContentUnreadableMessage(const QString& fileName);
// "Soll die Datei ganz durch die Zeichnung ersetzt werden?"
QString overwriteWithoutMergingQuestion();

// The report's file would be the drawing file itself: "Der Bericht wird
// nicht nach <file> geschrieben: Das ist die Zeichnung selbst.", and on the
// next line the names offered beside it.
QString reportIsDrawingMessage(const QString& reportFile, const QString& alternativeHtml,
                               const QString& alternativeBitmap);
// "Soll der Bericht unter diesen Namen geschrieben werden?"
QString reportAlternativeQuestion();
// "Das PDF wird nicht nach <file> geschrieben: Das ist die Zeichnung selbst."
QString pdfIsDrawingMessage(const QString& pdfFile);
// Any other output (plan, export) that would be the drawing file itself:
// "<file> wird nicht geschrieben: Das ist die Zeichnung selbst."
QString outputIsDrawingMessage(const QString& outputFile);
// An output that would replace a file Quercula wrote as another output
// (model/OutputMark.h), on the command line without --force: names the file
// and what it was written as ("Plan im Maßstab", "PDF des Berichts").
QString outputOfOtherWriterMessage(const QString& outputFile, const QString& writtenAs);

// The damage areas give impossible figures (geometry/DamageAreaCheck.h):
// a first line naming the drawing's file (or "the drawing" when fileName is
// empty), one line for each of the first ten problems with the areas
// numbered from 1 in the drawing's order and the amounts in m² with two
// decimals, the count of the others, and that no report is made until the
// areas are deleted or the file corrected. Empty when check is ok.
QString damageAreasMessage(const DamageAreaCheck& check, const QString& fileName = {});

// Values of a drawing file that the program cannot use (model/DrawingFile.h).
// One line per value: "<key> = <text>: stattdessen gilt <instead>" (the
// text "(fehlt)" for a key that is missing), or for a stem diameter no tree
// has "<key> = <text>: Einen Stammdurchmesser von 0 oder über 5 m hat kein
// Baum (Zentimeter statt Meter?)".
QString unusableValueLine(const QString& key, const QString& text, bool missing, const QString& instead);
QString impossibleStemDiameterLine(const QString& key, const QString& text);
// The load's warning: a first line naming the file, the first ten lines
// and the count of the others, that the values stay in the file as they
// are until they are changed in the tree data, and, when noReport is set,
// that no report is made until then. Empty without lines.
QString unusableValuesMessage(const QString& fileName, const QStringList& lines, bool noReport);
// The report's refusal while values the figures are made from are not
// usable: "Der Bericht kann nicht erstellt werden: Die Baumdaten sind nicht
// brauchbar:", the lines as above, and to correct them in the tree data.
QString unusableTreeDataMessage(const QStringList& lines);

// A drawing of the columnar rule (Columnar=1), which names a margin of 5 m,
// with another margin in its file: names the file and both margins.
QString columnarMarginMessage(const QString& fileName, double rootOffset);

// The settings file is no regular file (what, as for
// notARegularFileMessage): the program starts with the defaults and saves
// no settings in this run.
QString settingsNotReadMessage(const QString& fileName, const QString& what);

// Why a picture of this size is not made, naming the size asked for: a side
// beyond maxPictureSide, more than maxPicturePixels pixels, a size that is
// not finite, or (for an allowed size) too little free memory; then a hint
// to choose a smaller view or a coarser scale.
QString pictureTooLargeMessage(const PictureSize& size);

// The logo is left out of the report: it cannot be read as a picture, or it
// would need more memory than the picture reader allows (limitMegabytes).
QString logoUnreadableMessage(const QString& fileName);
QString logoTooLargeMessage(const QString& fileName, qint64 width, qint64 height, int limitMegabytes);

// A name from the command line that is not valid UTF-8: the program cannot
// name such a file, so it cannot open it.
QString fileNameNotUtf8Message(const QString& fileName);

// The site plan under the drawing.
// "Der Lageplan <file> kann nicht gelesen werden."
QString planNotReadableMessage(const QString& fileName);
// A TIFF site plan where Qt has no TIFF reader (its plugin is in the package
// qt6-image-formats-plugins).
QString planNoTiffReaderMessage(const QString& fileName);
// "Der Lageplan <file> liegt nicht auf diesem Rechner; Pläne werden nicht
// über das Netz gelesen."
QString planNotLocalMessage(const QString& fileName);
// "Der Lageplan <file> ist mit <width> x <height> Pixeln zu groß zum Lesen."
QString planTooLargeMessage(const QString& fileName, int width, int height);
// "Der Lageplan <file> ist ein PDF, und PDF-Pläne können nicht gelesen
// werden:" and the reason on a line of its own.
QString planPdfUnavailableMessage(const QString& fileName, const QString& reason);
// "Der Lageplan <file> fehlt oder kann nicht gelesen werden. Die Zeichnung
// wird ohne ihn gezeigt; er bleibt in der Zeichnungsdatei vermerkt."
QString planMissingMessage(const QString& fileName);
// "Der Lageplan <file> fehlt: Es gibt keine Datei dieses Namens."
QString planNotFoundMessage(const QString& fileName);
// The command line's word after a plan that cannot be used: the outputs of
// the drawing are written without it, or (--strict) not at all.
QString planLeftOutMessage(const QString& drawingFile);
QString planStrictMessage(const QString& drawingFile);
// The plan's helper process (view/SitePlanHelper.h) gave up on it:
// "Der Lageplan <file> kann nicht gezeichnet werden: Er braucht mehr als
// <1 GB>." (bytes as GB or MB),
QString planNeedsMemoryMessage(const QString& fileName, qint64 bytes);
// "... Er hat in <10> s nicht geantwortet.",
QString planNotAnsweredMessage(const QString& fileName, int milliseconds);
// "... Sein Lesen brach ab." (the helper ended otherwise).
QString planHelperEndedMessage(const QString& fileName);
