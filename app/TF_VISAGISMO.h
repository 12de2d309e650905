#pragma once

#include "FaceLandmarks.h"
#include "FaceShapeTable.h"

#include <QDialog>

#include <functional>
#include <string>

class Picture24;
class QComboBox;
class QLabel;

/**
 * "Visagismo": the face of the active composition as a stylist reads it —
 * the landmarks drawn over the photo, the measures, the shape read from
 * them and what suits it. The stylist may choose another shape; the choice
 * goes back through `choose` (empty for the shape read) and becomes part of
 * the look. The reading itself (FaceMeasures, FaceShapeTable) is done
 * elsewhere; this only shows it.
 */
class TF_VISAGISMO : public QDialog
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;
    using Choose = std::function<void(const std::string &key)>;

    TF_VISAGISMO(const Picture24 &photo, const FaceLandmarks &face, FaceShapeTable table, std::string chosen,
                 Choose choose, Translate translate, QWidget *parent = nullptr);

    /** The key of the shape shown as the face's: the stylist's, else the
     *  one read. */
    std::string ShownShape() const;

private:
    void showShape();

    FaceShapeTable m_table;
    FaceMeasures m_measures;
    std::string m_read;
    std::string m_chosen;
    Choose m_choose;
    Translate m_translate;
    QComboBox *m_shapes = nullptr;
    QLabel *m_advice = nullptr;
    QLabel *m_title = nullptr;
};
