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

QString qtFileDialogFilter(const QString& pairs);
