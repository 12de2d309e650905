#pragma once

#include "ClientBook.h"

#include <QWidget>

#include <functional>

class ClientEraser;
class FormulaShadeDelegate;
class ClientStore;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

/**
 * The "Clientes" window: the search as typed, the client's form with the
 * consent, and the selected client's history with its looks, notes and
 * colour formulas. Every decision is the ClientBook's; the window only
 * copies fields in and out and says what went wrong.
 */
class TF_CLIENTES : public QWidget
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;
    /** Shows a message (already translated) to the user. */
    using Tell = std::function<void(const QString &text)>;
    /** Opens a consultation's file as compositions. */
    using Opener = std::function<void(const QByteArray &file)>;
    /** Yes/no questions and the export's file choice; tests answer them. */
    using Question = std::function<bool(const QString &text)>;
    using ChooseFile = std::function<QString(const QString &suggested)>;
    /** Makes a consultation of what is open, to store in the history. */
    using Keeper = std::function<ClientStatus(ConsultationRecord &consultation)>;

    TF_CLIENTES(ClientStore &store, ClientEraser &eraser, Translate translate, Tell tell,
                QWidget *parent = nullptr);

    ClientBook &Book() { return m_book; }
    void SetOpener(Opener opener);
    void SetKeeper(Keeper keeper);
    /** "Configurar Banco de Dados" from this window. */
    void SetDatabaseConfigurer(std::function<void()> configure);
    static void SetQuestionSink(Question question);
    static void SetExportFileSink(ChooseFile choose);
    /** Runs the search again and refills the form from the database. */
    void Reload();
    /** "Guardar as Composições Abertas" for the selected client. */
    void KeepOpenCompositions() { keepClicked(); }
    /** The history entry shown, -1 when none. */
    int ShownConsultation() const;
    /** "Registro de Acessos": the owner's listing (others are told why not). */
    void ShowAccessLog();
    /** The salon's shade chart, offered in the formula's shade cells. */
    void SetShades(const QStringList &shades);
    /** True when the form holds typing not yet saved. */
    bool FormEdited() const;

    // Controls by their designed names (tests reach them here).
    QLineEdit *ED_BUSCA = nullptr;
    QListWidget *LB_CLIENTES = nullptr;
    QPushButton *BT_NOVO = nullptr;
    QLineEdit *ED_NOME = nullptr;
    QLineEdit *ED_TELEFONE = nullptr;
    QLineEdit *ED_EMAIL = nullptr;
    QPlainTextEdit *ED_OBS = nullptr;
    QCheckBox *CB_CONSENTIMENTO = nullptr;
    QDateEdit *DT_CONSENTIMENTO = nullptr;
    QLabel *LB_TERMO = nullptr;
    QPushButton *BT_SALVAR = nullptr;
    /** Says which client was saved last, and when. */
    QLabel *LB_SALVO = nullptr;
    QPushButton *BT_EXCLUIR = nullptr;
    QPushButton *BT_EXPORTAR = nullptr;
    QListWidget *LB_HISTORICO = nullptr;
    QListWidget *LV_VISUAIS = nullptr;
    QPlainTextEdit *ED_NOTAS = nullptr;
    QComboBox *CB_FORMULA = nullptr;
    QPushButton *BT_NOVA_FORMULA = nullptr;
    QLineEdit *ED_MARCA = nullptr;
    QTableWidget *TB_TONALIDADES = nullptr;
    QPushButton *BT_TONALIDADE = nullptr;
    QSpinBox *SE_VOLUME = nullptr;
    QDoubleSpinBox *SE_OXIDANTE = nullptr;
    QLineEdit *ED_PROPORCAO = nullptr;
    QSpinBox *SE_TEMPO = nullptr;
    QSpinBox *SE_INICIAL = nullptr;
    QSpinBox *SE_DESEJADA = nullptr;
    QLineEdit *ED_NOTA_FORMULA = nullptr;
    QPushButton *BT_SALVAR_CONSULTA = nullptr;
    QPushButton *BT_ABRIR_CONSULTA = nullptr;
    QPushButton *BT_GUARDAR = nullptr;
    QLabel *LB_ACESSO = nullptr;
    QPushButton *BT_REGISTRO = nullptr;
    QPushButton *BT_BANCO = nullptr;

private:
    QString caption(const char *text) const;
    /** Says `status` when it failed; true when it did not. */
    bool report(const ClientStatus &status);
    void fillList();
    void fillForm();
    void fillHistory();
    void showConsultation(int index);
    void showFormula(int index);
    /** The formula fields into the one being edited; false (and the user
     *  told, the cell chosen) when a grams cell holds no number. */
    bool keepFormula();
    /** Asks before typing not yet saved is dropped; true to go on. */
    bool mayDiscardForm();
    ClientRecord formFields() const;
    void updateEnabled();

    void searchEdited();
    void clientChosen();
    void newClicked();
    void saveClicked();
    void eraseClicked();
    void exportClicked();
    void saveConsultationClicked();
    void openConsultationClicked();
    void keepClicked();

    /** Who is signed in, in the window's top line. */
    void showAccess();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ClientStore &m_store;
    ClientBook m_book;
    ClientEraser &m_eraser;
    Translate m_translate;
    Tell m_tell;
    Opener m_opener;
    Keeper m_keeper;
    std::function<void()> m_configure;
    QList<ColourFormula> m_formulas;
    int m_formula = -1;
    bool m_filling = false;
    FormulaShadeDelegate *m_shadeEditors = nullptr;
};
