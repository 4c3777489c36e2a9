#pragma once
// A canvas that paints nothing and remembers the lines and texts it was
// asked for, with the state they were drawn in. TextWidth is whatever the
// test says, so that layout rules can be checked with round numbers.

#include "view/Canvas.h"

#include <QString>

#include <vector>

struct TRecordedLine {
    TPoint from;
    TPoint to;
    TPen pen;
};

struct TRecordedText {
    TPoint at;
    QString text;
    TTextAlign align;
    int fontSize;
};

class TRecordingCanvas final : public TCanvas {
public:
    TRecordingCanvas(int width, int height, int textWidth)
        : m_width(width), m_height(height), m_textWidth(textWidth)
    {
    }

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void fillRect(int, int, int, int) override {}
    void moveTo(int x, int y) override { m_current = TPoint{x, y}; }
    void lineTo(int x, int y) override
    {
        lines.push_back(TRecordedLine{m_current, TPoint{x, y}, pen});
        m_current = TPoint{x, y};
    }
    void polygon(const TPointArray&) override {}
    void rectangle(int, int, int, int) override {}
    void textOut(int x, int y, const QString& text) override
    {
        texts.push_back(TRecordedText{TPoint{x, y}, text, textAlign, fontSize});
    }
    int textWidth(const QString&) override { return m_textWidth; }

    std::vector<TRecordedLine> lines;
    std::vector<TRecordedText> texts;

private:
    int m_width;
    int m_height;
    int m_textWidth;
    TPoint m_current;
};
