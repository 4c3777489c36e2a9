#pragma once
// SitePlanPdfDialog: the page of a PDF site plan (when it has several) and the
// scale stated on it, 1:N. PDF pages are measured in points of 1/72 inch, so
// the stated scale fixes the plan's size in the drawing exactly.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class SitePlanPdfDialog : public QDialog {
    Q_OBJECT
public:
    // pageCount 1 hides the page; page counts from 0.
    SitePlanPdfDialog(int pageCount, int page, int scaleDenominator, QWidget* parent = nullptr);

    int page() const;
    int scaleDenominator() const;

private:
    QLabel* m_pageLabel = nullptr;
    QSpinBox* m_pageSpin = nullptr;
    QLabel* m_scaleLabel = nullptr;
    QSpinBox* m_scaleSpin = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
