#pragma once
// SitePositionFields: the trunk's position on the earth, for the CAD and GIS
// export - easting and northing in metres and the EPSG code of the
// coordinate reference system - as three fields under a heading. Used by the
// tree data dialog (kept with the drawing) and the export dialog (for one
// export).
//
// The position is optional: three empty fields are valid and mean none.
// Otherwise all three must be filled: the coordinates as numbers with the
// user's decimal separator within ±1,000,000,000 m, the EPSG code a whole
// number from 1 to 999999. Invalid fields turn red. Once typing rests, the
// code is looked up through the export's module (loaded then, as for an
// export): the CRS's name shows under the fields, or for an unknown code or
// one that is no projected CRS in metres the reason, and such a code is
// invalid. Without the module the code is not looked up. The captions carry no
// letter (the tree data dialog has none left); Tab reaches the fields, and
// each field is named after its caption for screen readers.

#include "model/TreeDrawing.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QTimer;
struct CrsCodeCheck;

class SitePositionFields : public QWidget {
    Q_OBJECT
public:
    explicit SitePositionFields(QWidget* parent = nullptr);

    // Fills the fields (empty for none). A value the user leaves unchanged
    // gives back the exact value it was set from.
    void setSite(const std::optional<SitePosition>& site);
    // The position the fields hold; none when they are empty or invalid.
    std::optional<SitePosition> site() const;
    // All empty, or all three valid.
    bool isValid() const;

    void localize();

    QLineEdit* eastingEdit() const { return m_eastingEdit; }
    QLineEdit* northingEdit() const { return m_northingEdit; }
    QLineEdit* epsgEdit() const { return m_epsgEdit; }

signals:
    void changed();

private:
    void check();
    std::optional<double> coordinate(const QLineEdit* edit) const;
    // The code typed, when it is a whole number in range.
    std::optional<int> typedEpsg() const;
    void epsgEdited();
    void lookUpCrs();
    void showCrs(const CrsCodeCheck& crs);

    QLabel* m_heading = nullptr;
    QLineEdit* m_eastingEdit = nullptr;
    QLineEdit* m_northingEdit = nullptr;
    QLineEdit* m_epsgEdit = nullptr;
    QLabel* m_eastingLabel = nullptr;
    QLabel* m_northingLabel = nullptr;
    QLabel* m_epsgLabel = nullptr;
    QLabel* m_crsLabel = nullptr;            // the CRS's name, or why the code cannot be used
    QTimer* m_crsTimer = nullptr;            // looks the code up once typing rests
    int m_rejectedEpsg = 0;                  // the code shown as unusable; 0 for none
    std::optional<SitePosition> m_shown;   // what setSite showed, for the exact values
    QString m_shownEasting;
    QString m_shownNorthing;
};
