#pragma once
// File dialog filters as the language table holds them - description and
// patterns alternating, every part separated by "|", patterns separated by
// ";" ("Quercula Dateien (*.qlf)|*.qlf") - turned into Qt's form, where each
// filter is "description (pattern pattern ...)" and filters are joined by
// ";;". Qt reads the patterns from the parentheses at the end of the text, so
// a description that already ends in parentheses keeps its text with its
// parentheses holding exactly the pair's patterns, and any other description
// gets " (patterns)" appended. An unpaired last part is dropped.

#include <QString>
#include <QStringList>

QString qtFileDialogFilter(const QString& pairs);

// The filters of pairs (the language table's form) with the picture
// patterns (*.png, *.jpg, *.jpeg, *.bmp, *.gif, *.tif, *.tiff, *.webp) left
// out whose format is not among readableFormats (lower case, as
// QImageReader::supportedImageFormats names them: a *.tif without Qt's
// TIFF plugin); other patterns (*.pdf, *.qlf) stay. A pair left without a
// pattern is dropped. The result is again in the table's form.
QString withReadablePictures(const QString& pairs, const QStringList& readableFormats);

// withReadablePictures with the formats Qt's image reader has at run time.
QString withReadablePictures(const QString& pairs);
