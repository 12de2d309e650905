#pragma once

#include "DatabaseSettings.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

/**
 * "Configurar Banco de Dados": where the client records are, a SQLite file
 * or a chain's PostgreSQL server with its certificate authority, and
 * "Testar Conexão", whose result is one Portuguese sentence with the
 * driver's own words folded away under "Detalhes".
 */
class TF_BANCO : public QDialog
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;
    /** A file chooser; tests answer it. Empty: cancelled. */
    using ChooseFile = std::function<QString(const QString &title, const QString &current)>;

    TF_BANCO(const DatabaseSettings &settings, const QString &salonDir, Translate translate,
             QWidget *parent = nullptr);

    /** The settings as the fields hold them. */
    DatabaseSettings Settings() const;
    /** Runs "Testar Conexão"; true when it connected. */
    bool TestConnection();
    /** Shows a failure found elsewhere (the Clientes window could not open). */
    void ShowResult(bool ok, const QString &sentence, const QString &detail);
    static void SetFileChooser(ChooseFile choose);

    QRadioButton *RB_SQLITE = nullptr;
    QRadioButton *RB_POSTGRES = nullptr;
    QLineEdit *ED_ARQUIVO = nullptr;
    QPushButton *BT_ARQUIVO = nullptr;
    QLineEdit *ED_ENDERECO = nullptr;
    QLineEdit *ED_CA = nullptr;
    QPushButton *BT_CA = nullptr;
    QPushButton *BT_TESTAR = nullptr;
    QLabel *LB_RESULTADO = nullptr;
    QToolButton *BT_DETALHES = nullptr;
    QPlainTextEdit *ED_DETALHES = nullptr;
    QPushButton *BT_OK = nullptr;

private:
    QString caption(const char *text) const;
    void updateEnabled();
    /** Grows the dialog to what its wrapped sentences need at its width. */
    void fitHeight();
    void accepting();

    QString m_salonDir;
    Translate m_translate;
};
