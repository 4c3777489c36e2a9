#pragma once
// A canvas that paints nothing and remembers the lines and texts it was
// asked for, with the state they were drawn in. TextWidth is whatever the
// test says, so that layout rules can be checked with round numbers.

#include "view/Canvas.h"

#include <QString>

#include <vector>

struct TRecordedLine {
    TPoint From;
    TPoint To;
    TPen Pen;
};

struct TRecordedText {
    TPoint At;
    QString Text;
    TTextAlign Align;
    int FontSize;
};

class TRecordingCanvas final : public TCanvas {
public:
    TRecordingCanvas(int width, int height, int textWidth)
        : width(width), height(height), textWidth(textWidth)
    {
    }

    int Width() const override { return width; }
    int Height() const override { return height; }
    void FillRect(int, int, int, int) override {}
    void MoveTo(int x, int y) override { current = TPoint{x, y}; }
    void LineTo(int x, int y) override
    {
        Lines.push_back(TRecordedLine{current, TPoint{x, y}, Pen});
        current = TPoint{x, y};
    }
    void Polygon(const TPointArray&) override {}
    void Rectangle(int, int, int, int) override {}
    void TextOut(int x, int y, const QString& text) override
    {
        Texts.push_back(TRecordedText{TPoint{x, y}, text, TextAlign, FontSize});
    }
    int TextWidth(const QString&) override { return textWidth; }

    std::vector<TRecordedLine> Lines;
    std::vector<TRecordedText> Texts;

private:
    int width;
    int height;
    int textWidth;
    TPoint current;
};
