#pragma once

#include "AccessEntry.h"

#include <QDialog>

#include <functional>

class ClientStore;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

/**
 * "Registro de Acessos": the owner's listing of who saw, opened, exported,
 * printed or erased which client and when, newest first, filtered by a
 * client's name or number and by a range of days. The store decides who may
 * read it; the window lists what it is given.
 */
class TF_ACESSOS : public QDialog
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;
    using Tell = std::function<void(const QString &text)>;

    TF_ACESSOS(ClientStore &store, Translate translate, Tell tell, QWidget *parent = nullptr);

    /** The filter as the fields hold it. */
    AccessEntry::Filter Filter() const;
    /** Lists the log again under the filter; false (told) when refused. */
    bool Refresh();

    QLineEdit *ED_CLIENTE = nullptr;
    QCheckBox *CB_DE = nullptr;
    QDateEdit *DT_DE = nullptr;
    QCheckBox *CB_ATE = nullptr;
    QDateEdit *DT_ATE = nullptr;
    QPushButton *BT_FILTRAR = nullptr;
    QTableWidget *TB_REGISTRO = nullptr;
    QLabel *LB_TOTAL = nullptr;

private:
    QString caption(const char *text) const;

    ClientStore &m_store;
    Translate m_translate;
    Tell m_tell;
};
