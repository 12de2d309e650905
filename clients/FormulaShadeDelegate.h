#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

/**
 * The editors of a formula's shade table: the shade cell offers the
 * salon's chart (typing another shade stays possible), and the grams cell
 * takes only a number with a comma or a point, whatever the desktop's
 * language (see GramsText).
 */
class FormulaShadeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kShadeColumn = 0;
    static constexpr int kGramsColumn = 1;

    explicit FormulaShadeDelegate(QObject *parent = nullptr);

    /** The chart's shades, as "7.1 Louro Médio Acinzentado"; the code
     *  before the first blank is what the cell keeps. */
    void SetShades(const QStringList &shades) { m_shades = shades; }
    const QStringList &Shades() const { return m_shades; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_shades;
};
