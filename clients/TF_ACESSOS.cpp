/*
 * A dialog listing the store's access log, filtered by client text and by optional start and end
 * dates. The constructor builds the filter row, a read-only four-column table and a total label.
 * It connects the filter button and Enter in the client field to Refresh. Refresh reads entries
 * through Filter into the table, or passes the store's message to the tell callback. Every caption
 * goes through the optional translate callback. The constructor does not call Refresh, so the
 * table stays empty until the user filters or the caller calls Refresh.
 */
#include "TF_ACESSOS.h"

#include "ClientStore.h"
#include "ClientWindowMessages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
namespace W = ClientWindowMessages;
} // namespace

QString TF_ACESSOS::caption(const char *text) const
{
    // The captions are UTF-8 constants; with no translator they show as written.
    const QString s = QString::fromUtf8(text);
    return m_translate ? m_translate(s) : s;
}

TF_ACESSOS::TF_ACESSOS(ClientStore &store, Translate translate, Tell tell, QWidget *parent)
    : QDialog(parent), m_store(store), m_translate(std::move(translate)), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("F_ACESSOS"));
    setWindowTitle(caption(W::kLogTitle));
    resize(820, 560);

    ED_CLIENTE = new QLineEdit(this);
    ED_CLIENTE->setObjectName(QStringLiteral("ED_CLIENTE"));
    ED_CLIENTE->setClearButtonEnabled(true);
    ED_CLIENTE->setPlaceholderText(caption(W::kLogClientHint));
    // The dates default to the last thirty days up to today, but they are used only once their
    // boxes are ticked.
    const QDate today = QDate::currentDate();
    CB_DE = new QCheckBox(caption(W::kLogFrom), this);
    CB_DE->setObjectName(QStringLiteral("CB_DE"));
    DT_DE = new QDateEdit(today.addDays(-30), this);
    DT_DE->setObjectName(QStringLiteral("DT_DE"));
    CB_ATE = new QCheckBox(caption(W::kLogTo), this);
    CB_ATE->setObjectName(QStringLiteral("CB_ATE"));
    DT_ATE = new QDateEdit(today, this);
    DT_ATE->setObjectName(QStringLiteral("DT_ATE"));
    for (QDateEdit *d : {DT_DE, DT_ATE}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Each date edit stays disabled until its checkbox is ticked, through the toggled
        // connections below.
        d->setEnabled(false);
    }
    BT_FILTRAR = new QPushButton(caption(W::kLogFilter), this);
    BT_FILTRAR->setObjectName(QStringLiteral("BT_FILTRAR"));
    BT_FILTRAR->setDefault(true);
    TB_REGISTRO = new QTableWidget(0, 4, this);
    TB_REGISTRO->setObjectName(QStringLiteral("TB_REGISTRO"));
    TB_REGISTRO->setHorizontalHeaderLabels(
        {caption(W::kLogWhen), caption(W::kLogWho), caption(W::kLogClient), caption(W::kLogWhat)});
    TB_REGISTRO->horizontalHeader()->setStretchLastSection(true);
    TB_REGISTRO->verticalHeader()->setVisible(false);
    // The table is read-only; each Refresh rebuilds it completely.
    TB_REGISTRO->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TB_REGISTRO->setSelectionBehavior(QAbstractItemView::SelectRows);
    LB_TOTAL = new QLabel(this);
    LB_TOTAL->setObjectName(QStringLiteral("LB_TOTAL"));

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(caption(W::kLogClient) + QLatin1Char(':'), this));
    filter->addWidget(ED_CLIENTE, 1);
    filter->addWidget(CB_DE);
    filter->addWidget(DT_DE);
    filter->addWidget(CB_ATE);
    filter->addWidget(DT_ATE);
    filter->addWidget(BT_FILTRAR);
    auto *whole = new QVBoxLayout(this);
    whole->addLayout(filter);
    whole->addWidget(TB_REGISTRO, 1);
    whole->addWidget(LB_TOTAL);

    connect(CB_DE, &QCheckBox::toggled, DT_DE, &QWidget::setEnabled);
    connect(CB_ATE, &QCheckBox::toggled, DT_ATE, &QWidget::setEnabled);
    connect(BT_FILTRAR, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(ED_CLIENTE, &QLineEdit::returnPressed, this, [this] { Refresh(); });
}

AccessEntry::Filter TF_ACESSOS::Filter() const
{
    AccessEntry::Filter f;
    // The client text goes into the filter as typed, even when empty; AccessLog decides how it
    // matches.
    f.client = ED_CLIENTE->text();
    // An unticked box leaves that end of the range unset, so the range is open on that side.
    if (CB_DE->isChecked())
        f.from = DT_DE->date();
    if (CB_ATE->isChecked())
        f.to = DT_ATE->date();
    return f;
}

bool TF_ACESSOS::Refresh()
{
    QList<AccessEntry> entries;
    const ClientStatus status = m_store.AccessLog(Filter(), entries);
    // The rows are cleared before the status is checked, so a failed refresh never leaves earlier
    // results on show.
    TB_REGISTRO->setRowCount(0);
    if (!status) {
        LB_TOTAL->clear();
        if (m_tell)
            m_tell(m_translate ? m_translate(status.message) : status.message);
        return false;
    }
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    TB_REGISTRO->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const AccessEntry &e = entries[row];
        // Client 42 named "Ana" shows "42 · Ana". An empty name shows the erased caption after the
        // id, and long names are cut at 120 characters.
        QString client = QStringLiteral("%1 · ").arg(e.clientId);
        client += e.clientName.isEmpty() ? caption(W::kLogErased) : e.clientName.left(120);
        // The time shows as day/month/year with seconds, whatever the desktop's language.
        const QString cells[] = {brazil.toString(e.at, QStringLiteral("dd/MM/yyyy HH:mm:ss")), e.who, client,
                                 caption(AccessEntry::Caption(e.action))};
        for (int column = 0; column < 4; ++column)
            TB_REGISTRO->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    TB_REGISTRO->resizeColumnsToContents();
    // The count comes before the caption text, as "12 " followed by the caption.
    LB_TOTAL->setText(QStringLiteral("%1 %2").arg(entries.size()).arg(caption(W::kLogCount)));
    // True means the table reflects the filter; false means the store failed and the table is
    // empty.
    return true;
}
