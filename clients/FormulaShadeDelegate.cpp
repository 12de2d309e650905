/*
 * Supplies the editors for the formula shade table: an editable combo of chart entries in the
 * shade column when a chart is set, a line edit with a grams validator in the grams column, and
 * the default editor elsewhere. setEditorData selects the chart entry whose code matches the cell,
 * or shows the cell's text when none does. setModelData stores only the code for a chart entry and
 * the trimmed text otherwise. createEditor reads the shade list each time an editor opens, so
 * SetShades takes effect from the next edit.
 */
#include "FormulaShadeDelegate.h"

#include "GramsText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// Lets through what may still become grams while typing; GramsText decides.
class GramsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Whatever Parse accepts is Acceptable, including blank input, which it reads as 0; "12,5
        // g" and "12," both pass.
        if (GramsText::Parse(input.toStdString()))
            return Acceptable;
        // A lone separator is the one partial entry Parse refuses that further typing can still
        // complete, as "," on the way to ",5"; anything else Parse rejects, such as "12a", is
        // Invalid, so the key never lands.
        const QString t = input.trimmed();
        return t == QLatin1String(",") || t == QLatin1String(".") ? Intermediate : Invalid;
    }
};

QString codeOf(const QString &entry)
{
    // Start and end section 0 give the text before the first space: "7.1 Louro" gives "7.1", and
    // an entry with no space is its own code.
    return entry.section(QLatin1Char(' '), 0, 0);
}

} // namespace

FormulaShadeDelegate::FormulaShadeDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QWidget *FormulaShadeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    // With no chart loaded, the shade column falls through to the default editor, a plain text
    // field.
    if (index.column() == kShadeColumn && !m_shades.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("CB_TONALIDADE"));
        combo->setEditable(true);
        // NoInsert keeps hand-typed shades out of the drop-down list, so the list stays as
        // SetShades gave it.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(m_shades);
        return combo;
    }
    if (index.column() == kGramsColumn) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("ED_GRAMAS"));
        edit->setValidator(new GramsValidator(edit));
        return edit;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void FormulaShadeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Only the shade column gets a combo from createEditor, so the cast picks that column out.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString code = index.data().toString();
        int found = -1;
        // The search stops at the first entry whose code matches, so if two entries share a code,
        // the earlier one is shown.
        for (int i = 0; i < m_shades.size() && found < 0; ++i)
            if (codeOf(m_shades[i]) == code)
                found = i;
        // Index -1 clears the selection, and the cell's text then goes into the edit field, so a
        // shade typed by hand, say "7.1N", shows as stored.
        combo->setCurrentIndex(found);
        if (found < 0)
            combo->setEditText(code);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void FormulaShadeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A chart entry keeps its code; a shade typed by hand stays as typed.
        const QString text = combo->currentText().trimmed();
        // The trimmed text must equal a whole chart entry; typing only "7.1" is not an entry and
        // is stored as typed, which is the same code anyway.
        const bool fromChart = m_shades.contains(text);
        model->setData(index, fromChart ? codeOf(text) : text);
        return;
    }
    // The grams line edit uses the default path, which writes its text into the model.
    QStyledItemDelegate::setModelData(editor, model, index);
}
