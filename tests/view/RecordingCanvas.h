#pragma once
// A canvas that paints nothing and remembers the lines and texts it was
// asked for, with the state they were drawn in. textWidth is whatever the
// test says, so that layout rules can be checked with round numbers.

#include "view/Canvas.h"

#include <QString>

#include <vector>

struct RecordedLine {
    PixelPoint from;
    PixelPoint to;
    Pen pen;
};

struct RecordedText {
    PixelPoint at;
    QString text;
    TextAlign align;
    int fontSize;
};

class RecordingCanvas final : public Canvas {
public:
    RecordingCanvas(int width, int height, int textWidth)
        : m_width(width), m_height(height), m_textWidth(textWidth)
    {
    }

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void fillRect(int, int, int, int) override {}
    void moveTo(int x, int y) override { m_current = PixelPoint{x, y}; }
    void lineTo(int x, int y) override
    {
        lines.push_back(RecordedLine{m_current, PixelPoint{x, y}, pen});
        m_current = PixelPoint{x, y};
    }
    void polygon(const PixelPolygon&) override {}
    void rectangle(int, int, int, int) override {}
    void textOut(int x, int y, const QString& text) override
    {
        texts.push_back(RecordedText{PixelPoint{x, y}, text, textAlign, fontSize});
    }
    int textWidth(const QString&) override { return m_textWidth; }

    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;

private:
    int m_width;
    int m_height;
    int m_textWidth;
    PixelPoint m_current;
};
