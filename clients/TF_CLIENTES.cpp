/*
 * Runs the salon's client window: a searchable client list, a client form with consent, and the
 * chosen client's consultation history with its looks and colour formulas. m_book, built on the
 * same store, holds the search results, the current client and that client's history. The window
 * fills its widgets from m_book and sends edits back through Save, Erase, Export,
 * UpdateConsultation and StoreConsultation, and every status passes through report. m_filling is
 * set while widgets are filled by code, so the change signals they emit are ignored.
 * m_store.Access() decides which actions show or proceed; opening, keeping consultations and
 * database setup go through functions given by SetOpener, SetKeeper and SetDatabaseConfigurer.
 */
#include "TF_CLIENTES.h"

#include "ClientMessages.h"
#include "ClientStore.h"
#include "ClientWindowMessages.h"
#include "FormulaShadeDelegate.h"
#include "GramsText.h"
#include "TF_ACESSOS.h"
#include "TGramsSpinBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {
namespace W = ClientWindowMessages;

// Process-wide and empty by default. When set, it answers the erase and discard yes/no questions
// in place of a QMessageBox.
TF_CLIENTES::Question &questionSink()
{
    static TF_CLIENTES::Question sink;
    return sink;
}

// When set, it receives the suggested path and returns the export path. An empty answer cancels,
// as with the dialog.
TF_CLIENTES::ChooseFile &exportSink()
{
    static TF_CLIENTES::ChooseFile sink;
    return sink;
}

// Side in pixels of each look's icon; the looks strip's fixed height adds 44 to it.
constexpr int kThumbnail = 96;
} // namespace

void TF_CLIENTES::SetQuestionSink(Question question)
{
    questionSink() = std::move(question);
}

void TF_CLIENTES::SetExportFileSink(ChooseFile choose)
{
    exportSink() = std::move(choose);
}

QString TF_CLIENTES::caption(const char *text) const
{
    const QString s = QString::fromUtf8(text);
    return m_translate ? m_translate(s) : s;
}

// Opens on an empty new client, because StartNew runs before fillForm at the end. BT_BANCO stays
// disabled until a configurer is given.
TF_CLIENTES::TF_CLIENTES(ClientStore &store, ClientEraser &eraser, Translate translate, Tell tell,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_book(store), m_eraser(eraser),
      m_translate(std::move(translate)), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("F_CLIENTES"));
    setWindowTitle(caption(W::kTitle));
    resize(1100, 720);

    // Left: the search and the list.
    ED_BUSCA = new QLineEdit(this);
    ED_BUSCA->setObjectName(QStringLiteral("ED_BUSCA"));
    ED_BUSCA->setClearButtonEnabled(true);
    LB_CLIENTES = new QListWidget(this);
    LB_CLIENTES->setObjectName(QStringLiteral("LB_CLIENTES"));
    BT_NOVO = new QPushButton(caption(W::kNew), this);
    BT_NOVO->setObjectName(QStringLiteral("BT_NOVO"));
    LB_ACESSO = new QLabel(this);
    LB_ACESSO->setObjectName(QStringLiteral("LB_ACESSO"));
    LB_ACESSO->setWordWrap(true);
    BT_REGISTRO = new QPushButton(caption(W::kAccessLog), this);
    BT_REGISTRO->setObjectName(QStringLiteral("BT_REGISTRO"));
    BT_BANCO = new QPushButton(caption(W::kDatabaseButton), this);
    BT_BANCO->setObjectName(QStringLiteral("BT_BANCO"));
    BT_BANCO->setEnabled(false);
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(LB_ACESSO);
    leftLayout->addWidget(new QLabel(caption(W::kSearch), left));
    leftLayout->addWidget(ED_BUSCA);
    leftLayout->addWidget(LB_CLIENTES, 1);
    leftLayout->addWidget(BT_NOVO);
    leftLayout->addWidget(BT_REGISTRO);
    leftLayout->addWidget(BT_BANCO);

    // Right, top: the client's form and the consent.
    ED_NOME = new QLineEdit(this);
    ED_NOME->setObjectName(QStringLiteral("ED_NOME"));
    ED_TELEFONE = new QLineEdit(this);
    ED_TELEFONE->setObjectName(QStringLiteral("ED_TELEFONE"));
    ED_EMAIL = new QLineEdit(this);
    ED_EMAIL->setObjectName(QStringLiteral("ED_EMAIL"));
    ED_OBS = new QPlainTextEdit(this);
    ED_OBS->setObjectName(QStringLiteral("ED_OBS"));
    ED_OBS->setMaximumHeight(60);
    CB_CONSENTIMENTO = new QCheckBox(caption(W::kConsent), this);
    CB_CONSENTIMENTO->setObjectName(QStringLiteral("CB_CONSENTIMENTO"));
    // Today is only a starting value; fillForm replaces it with the client's consent date, or
    // today again when that date is invalid.
    DT_CONSENTIMENTO = new QDateEdit(QDate::currentDate(), this);
    DT_CONSENTIMENTO->setObjectName(QStringLiteral("DT_CONSENTIMENTO"));
    DT_CONSENTIMENTO->setCalendarPopup(true);
    DT_CONSENTIMENTO->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    LB_TERMO = new QLabel(caption(W::kConsentText), this);
    LB_TERMO->setObjectName(QStringLiteral("LB_TERMO"));
    LB_TERMO->setWordWrap(true);
    LB_TERMO->setFrameShape(QFrame::StyledPanel);
    BT_SALVAR = new QPushButton(caption(W::kSave), this);
    BT_SALVAR->setObjectName(QStringLiteral("BT_SALVAR"));
    BT_EXCLUIR = new QPushButton(caption(W::kErase), this);
    BT_EXCLUIR->setObjectName(QStringLiteral("BT_EXCLUIR"));
    BT_EXPORTAR = new QPushButton(caption(W::kExport), this);
    BT_EXPORTAR->setObjectName(QStringLiteral("BT_EXPORTAR"));
    auto *form = new QFormLayout;
    form->addRow(caption(W::kName), ED_NOME);
    form->addRow(caption(W::kPhone), ED_TELEFONE);
    form->addRow(caption(W::kEmail), ED_EMAIL);
    form->addRow(caption(W::kNotes), ED_OBS);
    auto *consent = new QHBoxLayout;
    consent->addWidget(CB_CONSENTIMENTO);
    consent->addWidget(DT_CONSENTIMENTO);
    consent->addStretch();
    form->addRow(consent);
    form->addRow(LB_TERMO);
    LB_SALVO = new QLabel(this);
    LB_SALVO->setObjectName(QStringLiteral("LB_SALVO"));
    auto *clientButtons = new QHBoxLayout;
    clientButtons->addWidget(BT_SALVAR);
    clientButtons->addWidget(LB_SALVO);
    clientButtons->addStretch();
    clientButtons->addWidget(BT_EXPORTAR);
    clientButtons->addWidget(BT_EXCLUIR);
    form->addRow(clientButtons);

    // Right, bottom: the history, the looks and the formula of a visit.
    LB_HISTORICO = new QListWidget(this);
    LB_HISTORICO->setObjectName(QStringLiteral("LB_HISTORICO"));
    // A visit's line (date, looks, brand) and its notes wrap inside the
    // column instead of running out of sight behind a scroll bar.
    LB_HISTORICO->setWordWrap(true);
    LB_HISTORICO->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB_HISTORICO->setTextElideMode(Qt::ElideRight);
    LV_VISUAIS = new QListWidget(this);
    LV_VISUAIS->setObjectName(QStringLiteral("LV_VISUAIS"));
    LV_VISUAIS->setViewMode(QListView::IconMode);
    LV_VISUAIS->setIconSize(QSize(kThumbnail, kThumbnail));
    LV_VISUAIS->setFlow(QListView::LeftToRight);
    LV_VISUAIS->setWrapping(false);
    LV_VISUAIS->setFixedHeight(kThumbnail + 44);
    ED_NOTAS = new QPlainTextEdit(this);
    ED_NOTAS->setObjectName(QStringLiteral("ED_NOTAS"));
    ED_NOTAS->setMaximumHeight(50);
    CB_FORMULA = new QComboBox(this);
    CB_FORMULA->setObjectName(QStringLiteral("CB_FORMULA"));
    BT_NOVA_FORMULA = new QPushButton(caption(W::kNewFormula), this);
    BT_NOVA_FORMULA->setObjectName(QStringLiteral("BT_NOVA_FORMULA"));
    ED_MARCA = new QLineEdit(this);
    ED_MARCA->setObjectName(QStringLiteral("ED_MARCA"));
    TB_TONALIDADES = new QTableWidget(0, 2, this);
    TB_TONALIDADES->setObjectName(QStringLiteral("TB_TONALIDADES"));
    TB_TONALIDADES->setHorizontalHeaderLabels({caption(W::kShade), caption(W::kGrams)});
    TB_TONALIDADES->horizontalHeader()->setStretchLastSection(true);
    TB_TONALIDADES->verticalHeader()->setVisible(false);
    // Rows as tall as the text, so two shades are in sight even when the
    // window is at its smallest (it grows to four), rather than one and a
    // half hidden under the header.
    TB_TONALIDADES->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Header plus top and bottom frame. With 20-pixel rows, a 24-pixel header and a 1-pixel frame,
    // the table ranges from 26+40=66 to 26+80=106 pixels, which is two to four rows.
    const int tableFrame =
        TB_TONALIDADES->horizontalHeader()->sizeHint().height() + 2 * TB_TONALIDADES->frameWidth();
    TB_TONALIDADES->setMinimumHeight(tableFrame + 2 * TB_TONALIDADES->verticalHeader()->defaultSectionSize());
    TB_TONALIDADES->setMaximumHeight(tableFrame + 4 * TB_TONALIDADES->verticalHeader()->defaultSectionSize());
    // The delegate is parented to the table and supplies the cell editors. SetShades hands it the
    // shade names.
    m_shadeEditors = new FormulaShadeDelegate(TB_TONALIDADES);
    TB_TONALIDADES->setItemDelegate(m_shadeEditors);
    BT_TONALIDADE = new QPushButton(caption(W::kAddShade), this);
    BT_TONALIDADE->setObjectName(QStringLiteral("BT_TONALIDADE"));
    SE_VOLUME = new QSpinBox(this);
    SE_VOLUME->setObjectName(QStringLiteral("SE_VOLUME"));
    // Range 0 to 40 in steps of 10.
    SE_VOLUME->setRange(0, 40);
    SE_VOLUME->setSingleStep(10);
    SE_OXIDANTE = new TGramsSpinBox(this);
    SE_OXIDANTE->setObjectName(QStringLiteral("SE_OXIDANTE"));
    // The oxidant amount in grams, from 0 to 2000.
    SE_OXIDANTE->setRange(0, 2000);
    SE_OXIDANTE->setSuffix(QStringLiteral(" g"));
    ED_PROPORCAO = new QLineEdit(this);
    ED_PROPORCAO->setObjectName(QStringLiteral("ED_PROPORCAO"));
    SE_TEMPO = new QSpinBox(this);
    SE_TEMPO->setObjectName(QStringLiteral("SE_TEMPO"));
    SE_TEMPO->setRange(0, 600);
    SE_INICIAL = new QSpinBox(this);
    SE_INICIAL->setObjectName(QStringLiteral("SE_INICIAL"));
    SE_INICIAL->setRange(0, 12);
    SE_DESEJADA = new QSpinBox(this);
    SE_DESEJADA->setObjectName(QStringLiteral("SE_DESEJADA"));
    SE_DESEJADA->setRange(0, 12);
    ED_NOTA_FORMULA = new QLineEdit(this);
    ED_NOTA_FORMULA->setObjectName(QStringLiteral("ED_NOTA_FORMULA"));
    BT_SALVAR_CONSULTA = new QPushButton(caption(W::kSaveConsultation), this);
    BT_SALVAR_CONSULTA->setObjectName(QStringLiteral("BT_SALVAR_CONSULTA"));
    BT_ABRIR_CONSULTA = new QPushButton(caption(W::kOpenConsultation), this);
    BT_ABRIR_CONSULTA->setObjectName(QStringLiteral("BT_ABRIR_CONSULTA"));

    auto *formulaBox = new QGroupBox(caption(W::kFormula), this);
    auto *formulaForm = new QFormLayout(formulaBox);
    auto *formulaChoice = new QHBoxLayout;
    formulaChoice->addWidget(CB_FORMULA, 1);
    formulaChoice->addWidget(BT_NOVA_FORMULA);
    formulaForm->addRow(formulaChoice);
    formulaForm->addRow(caption(W::kBrand), ED_MARCA);
    formulaForm->addRow(caption(W::kShades), BT_TONALIDADE);
    formulaForm->addRow(TB_TONALIDADES);
    auto *developer = new QHBoxLayout;
    developer->addWidget(SE_VOLUME);
    developer->addWidget(SE_OXIDANTE);
    formulaForm->addRow(caption(W::kDeveloper), developer);
    formulaForm->addRow(caption(W::kRatio), ED_PROPORCAO);
    formulaForm->addRow(caption(W::kTime), SE_TEMPO);
    auto *levels = new QHBoxLayout;
    levels->addWidget(SE_INICIAL);
    levels->addWidget(SE_DESEJADA);
    formulaForm->addRow(caption(W::kLevels), levels);
    formulaForm->addRow(caption(W::kFormulaNote), ED_NOTA_FORMULA);

    auto *visit = new QVBoxLayout;
    visit->addWidget(new QLabel(caption(W::kLooks), this));
    visit->addWidget(LV_VISUAIS);
    visit->addWidget(new QLabel(caption(W::kConsultationNotes), this));
    visit->addWidget(ED_NOTAS);
    // The formula is the tallest part of the window: on a small screen it
    // scrolls rather than pressing its rows onto each other.
    auto *formulaScroll = new QScrollArea(this);
    formulaScroll->setWidget(formulaBox);
    formulaScroll->setWidgetResizable(true);
    formulaScroll->setFrameShape(QFrame::NoFrame);
    formulaScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    visit->addWidget(formulaScroll, 1);
    auto *visitButtons = new QHBoxLayout;
    visitButtons->addWidget(BT_SALVAR_CONSULTA);
    visitButtons->addWidget(BT_ABRIR_CONSULTA);
    visitButtons->addStretch();
    visit->addLayout(visitButtons);

    BT_GUARDAR = new QPushButton(caption(W::kKeepOpen), this);
    BT_GUARDAR->setObjectName(QStringLiteral("BT_GUARDAR"));
    auto *historyColumn = new QVBoxLayout;
    historyColumn->addWidget(new QLabel(caption(W::kHistory), this));
    historyColumn->addWidget(LB_HISTORICO, 1);
    historyColumn->addWidget(BT_GUARDAR);
    auto *lower = new QHBoxLayout;
    lower->addLayout(historyColumn, 2);
    lower->addLayout(visit, 3);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->addLayout(form);
    rightLayout->addLayout(lower, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 3);
    // Wide enough for a long name and its phone number.
    splitter->setSizes({fontMetrics().horizontalAdvance(QLatin1Char('x')) * 46, 800});
    auto *whole = new QHBoxLayout(this);
    whole->addWidget(splitter);
    // As tall as the contents want, within the screen.
    if (const QScreen *shown = screen())
        resize(sizeHint().expandedTo(size()).boundedTo(shown->availableGeometry().size()));

    connect(ED_BUSCA, &QLineEdit::textEdited, this, [this] { searchEdited(); });
    connect(LB_CLIENTES, &QListWidget::currentRowChanged, this, [this] { clientChosen(); });
    connect(BT_NOVO, &QPushButton::clicked, this, [this] { newClicked(); });
    connect(BT_SALVAR, &QPushButton::clicked, this, [this] { saveClicked(); });
    connect(BT_EXCLUIR, &QPushButton::clicked, this, [this] { eraseClicked(); });
    connect(BT_EXPORTAR, &QPushButton::clicked, this, [this] { exportClicked(); });
    connect(CB_CONSENTIMENTO, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(LB_HISTORICO, &QListWidget::currentRowChanged, this, [this](int row) { showConsultation(row); });
    // Before the switch, keepFormula writes the shown fields into m_formulas[m_formula]. If a
    // grams cell is refused, the index is set back under m_filling so that restoring it does not
    // re-enter this handler.
    connect(CB_FORMULA, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        if (!keepFormula()) {
            // Stays on the formula whose grams need correcting.
            m_filling = true;
            CB_FORMULA->setCurrentIndex(m_formula);
            m_filling = false;
            return;
        }
        showFormula(index);
    });
    // Keeps the shown formula first. It then appends an empty one numbered by the new count (for
    // example "3" for the third) and selects it, which runs the handler above to show it.
    connect(BT_NOVA_FORMULA, &QPushButton::clicked, this, [this] {
        if (!keepFormula())
            return;
        m_formulas.append(ColourFormula{});
        m_filling = true;
        CB_FORMULA->addItem(QString::number(m_formulas.size()));
        m_filling = false;
        CB_FORMULA->setCurrentIndex(int(m_formulas.size()) - 1);
    });
    // A new row has an empty name and "0" grams. keepFormula skips rows whose name stays empty, so
    // an unused row is dropped.
    connect(BT_TONALIDADE, &QPushButton::clicked, this, [this] {
        TB_TONALIDADES->insertRow(TB_TONALIDADES->rowCount());
        TB_TONALIDADES->setItem(TB_TONALIDADES->rowCount() - 1, 0, new QTableWidgetItem);
        TB_TONALIDADES->setItem(TB_TONALIDADES->rowCount() - 1, 1, new QTableWidgetItem(QStringLiteral("0")));
    });
    connect(BT_SALVAR_CONSULTA, &QPushButton::clicked, this, [this] { saveConsultationClicked(); });
    connect(BT_ABRIR_CONSULTA, &QPushButton::clicked, this, [this] { openConsultationClicked(); });
    connect(LB_HISTORICO, &QListWidget::itemDoubleClicked, this, [this] { openConsultationClicked(); });
    connect(BT_GUARDAR, &QPushButton::clicked, this, [this] { keepClicked(); });
    connect(BT_REGISTRO, &QPushButton::clicked, this, [this] { ShowAccessLog(); });
    connect(BT_BANCO, &QPushButton::clicked, this, [this] {
        if (m_configure)
            m_configure();
    });

    m_book.StartNew();
    fillForm();
}

// Re-evaluates the buttons, because "Abrir consulta" needs an opener.
void TF_CLIENTES::SetOpener(Opener opener)
{
    m_opener = std::move(opener);
    updateEnabled();
}

// The button is enabled exactly when the function is non-empty.
void TF_CLIENTES::SetDatabaseConfigurer(std::function<void()> configure)
{
    m_configure = std::move(configure);
    BT_BANCO->setEnabled(bool(m_configure));
}

// Re-evaluates the buttons, because "Guardar" needs a keeper.
void TF_CLIENTES::SetKeeper(Keeper keeper)
{
    m_keeper = std::move(keeper);
    updateEnabled();
}

// A success status returns true and shows nothing. Otherwise the driver text goes to qWarning
// only, and the translated message gets one addition by code. Conflict adds a note that the typed
// text was kept. Refused adds who is signed in and what they may do. Any other code except Invalid
// and NoConsent adds up to 500 characters of detail. The result goes to m_tell when present, and
// the function returns false.
bool TF_CLIENTES::report(const ClientStatus &status)
{
    if (status)
        return true;
    // The database's own words are for whoever looks after the server.
    if (!status.driver.isEmpty())
        qWarning("Clientes: %s", qUtf8Printable(status.driver));
    QString text = m_translate ? m_translate(status.message) : status.message;
    if (status.code == ClientStatus::Code::Conflict)
        text += QLatin1Char('\n') + caption(ClientMessages::kConflictKept);
    else if (status.code == ClientStatus::Code::Refused)
        text += QStringLiteral("\n\n") + caption(W::kSignedIn) + QStringLiteral(": ") +
                m_store.Access().Describe() + QStringLiteral("\n") + caption(m_store.Access().Summary());
    else if (!status.detail.isEmpty() && status.code != ClientStatus::Code::Invalid &&
             status.code != ClientStatus::Code::NoConsent)
        text += QStringLiteral("\n\n") + status.detail.left(500);
    if (m_tell)
        m_tell(text);
    return false;
}

// The access-log button is visible only to accounts that may read the log.
void TF_CLIENTES::showAccess()
{
    const ClientAccess &access = m_store.Access();
    LB_ACESSO->setText(caption(W::kSignedIn) + QStringLiteral(": ") + access.Describe());
    LB_ACESSO->setToolTip(caption(access.Summary()));
    BT_REGISTRO->setVisible(access.MayReadLog());
}

// Checked here as well, because this public method can be called while the button is hidden. The
// modal log opens only when its first Refresh succeeds; Refresh tells its own refusals.
void TF_CLIENTES::ShowAccessLog()
{
    if (!m_store.Access().MayReadLog()) {
        report(ClientStatus::Error(ClientStatus::Code::Refused, ClientMessages::kRefusedLog));
        return;
    }
    TF_ACESSOS log(m_store, m_translate, m_tell, this);
    if (log.Refresh())
        log.exec();
}

// Access may have changed, so the banner is redone first. Re-selecting the current id reloads that
// client's data. Failures are told, and the widgets are still filled from whatever the book holds.
void TF_CLIENTES::Reload()
{
    showAccess();
    report(m_book.Refresh());
    fillList();
    if (m_book.HasClient())
        report(m_book.Select(m_book.Current().id));
    fillForm();
}

// Connected to textEdited, so only typing searches; setting the text from code does not.
void TF_CLIENTES::searchEdited()
{
    report(m_book.SetSearch(ED_BUSCA->text()));
    fillList();
}

// Each item carries the client id in Qt::UserRole, and name and phone are cut at 120 and 40
// characters. The current client's row is selected, or none (-1) when the search did not find it.
// m_filling keeps clientChosen from reacting.
void TF_CLIENTES::fillList()
{
    m_filling = true;
    LB_CLIENTES->clear();
    int selected = -1;
    for (const ClientRecord &c : m_book.Found()) {
        QString line = c.name.left(120);
        if (!c.phone.isEmpty())
            line += QStringLiteral("  ·  ") + c.phone.left(40);
        auto *item = new QListWidgetItem(line, LB_CLIENTES);
        item->setData(Qt::UserRole, c.id);
        if (c.id == m_book.Current().id)
            selected = LB_CLIENTES->count() - 1;
    }
    LB_CLIENTES->setCurrentRow(selected);
    m_filling = false;
}

// Choosing the client already shown does nothing. Leaving edited fields needs a yes from
// mayDiscardForm.
void TF_CLIENTES::clientChosen()
{
    if (m_filling)
        return;
    const QListWidgetItem *item = LB_CLIENTES->currentItem();
    if (!item)
        return;
    if (item->data(Qt::UserRole).toLongLong() == m_book.Current().id)
        return;
    if (!mayDiscardForm()) {
        // Back on the client being edited.
        m_filling = true;
        // Cleared first, so nothing stays selected when the edited client is not in the filtered
        // list, as with an unsaved new one.
        LB_CLIENTES->setCurrentRow(-1);
        for (int i = 0; i < LB_CLIENTES->count(); ++i)
            if (LB_CLIENTES->item(i)->data(Qt::UserRole).toLongLong() == m_book.Current().id)
                LB_CLIENTES->setCurrentRow(i);
        m_filling = false;
        return;
    }
    report(m_book.Select(item->data(Qt::UserRole).toLongLong()));
    fillForm();
}

// Clears the "saved" note, so it describes only the save just made. Filling runs under m_filling,
// then the history and the enabled states follow the new client.
void TF_CLIENTES::fillForm()
{
    const ClientRecord &c = m_book.Current();
    LB_SALVO->clear();
    m_filling = true;
    ED_NOME->setText(c.name);
    ED_TELEFONE->setText(c.phone);
    ED_EMAIL->setText(c.email);
    ED_OBS->setPlainText(c.notes);
    CB_CONSENTIMENTO->setChecked(c.consent);
    DT_CONSENTIMENTO->setDate(c.consentDate.isValid() ? c.consentDate : QDate::currentDate());
    m_filling = false;
    fillHistory();
    updateEnabled();
}

// Each line shows the date in Brazilian format, then the first formula's brand (up to 60
// characters), then up to 80 characters of notes on a second line with newlines turned into
// spaces.
void TF_CLIENTES::fillHistory()
{
    m_filling = true;
    LB_HISTORICO->clear();
    const QList<ConsultationRecord> &history = m_book.History();
    for (const ConsultationRecord &c : history) {
        QString line = QLocale(QLocale::Portuguese, QLocale::Brazil)
                           .toString(c.takenAt, QStringLiteral("dd/MM/yyyy HH:mm"));
        // Reception reads the dates only: a count of looks it cannot see
        // would say there were none.
        if (m_store.Access().SeesPhotos())
            line += QStringLiteral("  —  %1 %2").arg(c.looks.size()).arg(caption(W::kLooksCount));
        if (!c.formulas.isEmpty() && !c.formulas.first().brand.isEmpty())
            line += QStringLiteral("  —  ") + c.formulas.first().brand.left(60);
        if (!c.notes.isEmpty())
            line += QStringLiteral("\n") + c.notes.left(80).replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *item = new QListWidgetItem(line, LB_HISTORICO);
        // The icon appears only when chosenLook is in range and its bytes decode as an image.
        if (c.chosenLook >= 0 && c.chosenLook < c.looks.size()) {
            QPixmap chosen;
            if (chosen.loadFromData(c.looks[c.chosenLook]))
                item->setIcon(QIcon(chosen));
        }
    }
    // This placeholder is not a consultation. first stays -1 so it is never selected, and
    // ShownConsultation rejects its row.
    if (history.isEmpty() && m_book.HasClient())
        new QListWidgetItem(caption(W::kNoConsultations), LB_HISTORICO);
    m_filling = false;
    LB_HISTORICO->setIconSize(QSize(40, 40));
    const int first = history.isEmpty() ? -1 : 0;
    // The explicit showConsultation call below also covers the case where the row did not change,
    // for example -1 to -1, when no signal fires.
    LB_HISTORICO->setCurrentRow(first);
    showConsultation(first);
}

// Returns -1 for no selection and for the placeholder row, since History() is empty then.
int TF_CLIENTES::ShownConsultation() const
{
    const int row = LB_HISTORICO->currentRow();
    return row >= 0 && row < m_book.History().size() ? row : -1;
}

// m_formula is reset before the combo is refilled under m_filling, so the previous consultation's
// fields are never written into the new list. At least one formula always exists, so the editor
// opens on formula 1.
void TF_CLIENTES::showConsultation(int index)
{
    if (m_filling)
        return;
    LV_VISUAIS->clear();
    m_formulas.clear();
    m_formula = -1;
    const bool shown = index >= 0 && index < m_book.History().size();
    if (shown) {
        const ConsultationRecord &c = m_book.History()[index];
        for (int k = 0; k < c.looks.size(); ++k) {
            QPixmap picture;
            picture.loadFromData(c.looks[k]);
            QString text = QString::number(k + 1);
            if (k == c.chosenLook)
                text += QStringLiteral(" ★ ") + caption(W::kChosen);
            auto *item = new QListWidgetItem(QIcon(picture), text, LV_VISUAIS);
            // The look's index is stored so saving can read which one is chosen.
            item->setData(Qt::UserRole, k);
        }
        // A chosenLook of -1 selects nothing, and saving then keeps the stored choice.
        LV_VISUAIS->setCurrentRow(c.chosenLook);
        ED_NOTAS->setPlainText(c.notes);
        m_formulas = c.formulas;
    } else {
        ED_NOTAS->clear();
    }
    if (m_formulas.isEmpty())
        m_formulas.append(ColourFormula{});
    m_filling = true;
    CB_FORMULA->clear();
    for (int i = 0; i < m_formulas.size(); ++i)
        CB_FORMULA->addItem(QString::number(i + 1));
    CB_FORMULA->setCurrentIndex(0);
    m_filling = false;
    showFormula(0);
    updateEnabled();
}

// An index out of range shows an empty formula. Grams go through GramsText::Format, so
// keepFormula's GramsText::Parse reads back what is shown.
void TF_CLIENTES::showFormula(int index)
{
    m_formula = index;
    const ColourFormula f = index >= 0 && index < m_formulas.size() ? m_formulas[index] : ColourFormula{};
    ED_MARCA->setText(f.brand);
    TB_TONALIDADES->setRowCount(0);
    for (const FormulaShade &s : f.shades) {
        const int row = TB_TONALIDADES->rowCount();
        TB_TONALIDADES->insertRow(row);
        TB_TONALIDADES->setItem(row, 0, new QTableWidgetItem(s.shade));
        TB_TONALIDADES->setItem(row, 1,
                                new QTableWidgetItem(QString::fromStdString(GramsText::Format(s.grams))));
    }
    SE_VOLUME->setValue(f.developerVolume);
    SE_OXIDANTE->setValue(f.developerGrams);
    ED_PROPORCAO->setText(f.ratio);
    SE_TEMPO->setValue(f.processingMinutes);
    SE_INICIAL->setValue(f.startLevel);
    SE_DESEJADA->setValue(f.targetLevel);
    ED_NOTA_FORMULA->setText(f.note);
    // A brand or note longer than its field shows how it begins, not how it ends.
    for (QLineEdit *field : {ED_MARCA, ED_PROPORCAO, ED_NOTA_FORMULA})
        field->setCursorPosition(0);
}

// With no formula shown there is nothing to keep, so it returns true. Rows with an empty name are
// dropped. A cell that does not parse is focused and told with its 1-based row: for row 2 named X
// holding "abc", the message ends "2 (X: "abc")".
bool TF_CLIENTES::keepFormula()
{
    if (m_formula < 0 || m_formula >= m_formulas.size())
        return true;
    // Every grams cell first: a refused one changes nothing kept.
    QList<FormulaShade> shades;
    for (int row = 0; row < TB_TONALIDADES->rowCount(); ++row) {
        const QTableWidgetItem *shade = TB_TONALIDADES->item(row, 0);
        const QTableWidgetItem *grams = TB_TONALIDADES->item(row, 1);
        const QString name = shade ? shade->text().trimmed() : QString();
        if (name.isEmpty())
            continue;
        const std::optional<double> g = GramsText::Parse(grams ? grams->text().toStdString() : std::string());
        if (!g) {
            TB_TONALIDADES->setCurrentCell(row, 1);
            if (m_tell)
                m_tell(caption(W::kBadGrams) +
                       QStringLiteral(" %1 (%2: \"%3\")").arg(row + 1).arg(name, grams->text()));
            return false;
        }
        shades.append({name, *g});
    }
    // Written only after every row parsed, so a refusal leaves m_formulas as it was.
    ColourFormula &f = m_formulas[m_formula];
    f.brand = ED_MARCA->text();
    f.shades = shades;
    f.developerVolume = SE_VOLUME->value();
    f.developerGrams = SE_OXIDANTE->value();
    f.ratio = ED_PROPORCAO->text();
    f.processingMinutes = SE_TEMPO->value();
    f.startLevel = SE_INICIAL->value();
    f.targetLevel = SE_DESEJADA->value();
    f.note = ED_NOTA_FORMULA->text();
    return true;
}

// The consent date is kept only while consent is ticked; otherwise it is a null QDate.
ClientRecord TF_CLIENTES::formFields() const
{
    ClientRecord c;
    c.name = ED_NOME->text();
    c.phone = ED_TELEFONE->text();
    c.email = ED_EMAIL->text();
    c.notes = ED_OBS->toPlainText();
    c.consent = CB_CONSENTIMENTO->isChecked();
    c.consentDate = c.consent ? DT_CONSENTIMENTO->date() : QDate();
    return c;
}

// The visit editors need a shown consultation and the right to see formulas. Opening needs an
// opener, and keeping needs a client and a keeper.
void TF_CLIENTES::updateEnabled()
{
    const bool client = m_book.HasClient();
    const bool visit = ShownConsultation() >= 0;
    DT_CONSENTIMENTO->setEnabled(CB_CONSENTIMENTO->isChecked());
    BT_EXCLUIR->setEnabled(client);
    BT_EXPORTAR->setEnabled(client);
    for (QWidget *w : std::initializer_list<QWidget *>{LV_VISUAIS, ED_NOTAS, CB_FORMULA, BT_NOVA_FORMULA,
                                                       ED_MARCA, TB_TONALIDADES, BT_TONALIDADE, SE_VOLUME,
                                                       SE_OXIDANTE, ED_PROPORCAO, SE_TEMPO, SE_INICIAL,
                                                       SE_DESEJADA, ED_NOTA_FORMULA, BT_SALVAR_CONSULTA})
        w->setEnabled(visit && m_store.Access().SeesFormulas());
    BT_ABRIR_CONSULTA->setEnabled(visit && m_opener);
    // Consent is checked again by the store; a client without it is told why.
    BT_GUARDAR->setEnabled(client && m_keeper);
}

// The list is deselected under m_filling, so clientChosen does not react to the new client.
void TF_CLIENTES::newClicked()
{
    if (!mayDiscardForm())
        return;
    m_book.StartNew();
    m_filling = true;
    LB_CLIENTES->setCurrentRow(-1);
    m_filling = false;
    fillForm();
    ED_NOME->setFocus();
}

void TF_CLIENTES::saveClicked()
{
    const ClientRecord edited = formFields();
    // On Conflict the form is refilled before report, while on other failures it is left
    // untouched.
    const ClientStatus status = m_book.Save(edited);
    if (status.code == ClientStatus::Code::Conflict)
        fillForm(); // the other computer's version with what was typed on top
    if (!report(status))
        return; // anything else: the form keeps what was typed
    // On success the list and form are refilled from the book, so the saved name and its place in
    // the list appear. The time note is shown beside the button.
    fillList();
    fillForm();
    // Said beside the button, not in a box to be closed after every save.
    LB_SALVO->setText(caption(W::kSaved) + QLatin1Char(' ') + m_book.Current().name + QStringLiteral(" (") +
                      QTime::currentTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(')'));
}

void TF_CLIENTES::eraseClicked()
{
    if (!m_book.HasClient())
        return;
    // Refused before the question: nobody is asked to confirm what they may not do.
    if (!m_store.Access().MayErase()) {
        report(ClientStatus::Error(ClientStatus::Code::Refused, ClientMessages::kRefusedErase));
        return;
    }
    const QString question = caption(W::kEraseQuestion);
    const bool yes = questionSink()
                         ? questionSink()(question)
                         : QMessageBox::question(this, caption(W::kTitle), question) == QMessageBox::Yes;
    if (!yes)
        return;
    // The list and form are refilled whatever Erase returned, so they show what the book now
    // holds.
    report(m_book.Erase(m_eraser));
    fillList();
    fillForm();
}

void TF_CLIENTES::exportClicked()
{
    if (!m_book.HasClient())
        return;
    if (!m_store.Access().MayExport()) {
        report(ClientStatus::Error(ClientStatus::Code::Refused, ClientMessages::kRefusedExport));
        return;
    }
    // The suggestion is the name (up to 60 characters) with everything but word characters, spaces
    // and hyphens made "_", in the home folder. For example, "A/B" becomes "A_B.zip".
    QString suggested = m_book.Current().name.left(60);
    suggested.replace(QRegularExpression(QStringLiteral("[^\\w -]")), QStringLiteral("_"));
    suggested = QDir::home().filePath(suggested + QStringLiteral(".zip"));
    const QString path = exportSink()
                             ? exportSink()(suggested)
                             : QFileDialog::getSaveFileName(this, caption(W::kExportTitle), suggested,
                                                            QStringLiteral("ZIP (*.zip)"));
    if (path.isEmpty())
        return;
    // The success message and path are told only when Export succeeded.
    if (report(m_book.Export(path)) && m_tell)
        m_tell(caption(W::kExported) + QLatin1Char('\n') + QDir::toNativeSeparators(path));
}

void TF_CLIENTES::saveConsultationClicked()
{
    const int index = ShownConsultation();
    if (index < 0)
        return;
    if (!keepFormula())
        return;
    // A formula left empty is no record.
    QList<ColourFormula> formulas;
    for (const ColourFormula &f : m_formulas)
        if (!(f == ColourFormula{}))
            formulas.append(f);
    const QListWidgetItem *look = LV_VISUAIS->currentItem();
    // With no look selected, the stored choice is kept.
    const int chosen = look ? look->data(Qt::UserRole).toInt() : m_book.History()[index].chosenLook;
    if (!report(m_book.UpdateConsultation(index, ED_NOTAS->toPlainText(), chosen, formulas)))
        return;
    // After the refill, the saved row is selected and shown again, rather than the first row that
    // fillHistory chooses.
    m_filling = true;
    fillHistory();
    m_filling = false;
    LB_HISTORICO->setCurrentRow(index);
    showConsultation(index);
}

void TF_CLIENTES::openConsultationClicked()
{
    const int index = ShownConsultation();
    if (index < 0 || !m_opener)
        return;
    QByteArray file;
    // The opener gets the file's bytes only when ConsultationFile succeeded.
    if (report(m_book.ConsultationFile(index, file)))
        m_opener(file);
}

void TF_CLIENTES::keepClicked()
{
    if (!m_keeper || !m_book.HasClient())
        return;
    // Consent is read from the stored client, not the checkbox, so an unsaved tick does not count.
    if (!m_book.Current().consent) {
        report(ClientStatus::Error(ClientStatus::Code::NoConsent, ClientMessages::kNoConsent));
        return;
    }
    ConsultationRecord consultation;
    // The consultation is stored only if the keeper filled it without error. The first failure
    // stops both steps.
    if (!report(m_keeper(consultation)) || !report(m_book.StoreConsultation(consultation)))
        return;
    fillHistory();
    updateEnabled();
}

void TF_CLIENTES::SetShades(const QStringList &shades)
{
    m_shadeEditors->SetShades(shades);
}

// The consent date counts only when consent is ticked and the stored date is valid. A stored
// client without a date, shown with today's date, is therefore not seen as edited.
bool TF_CLIENTES::FormEdited() const
{
    const ClientRecord &c = m_book.Current();
    const ClientRecord typed = formFields();
    if (typed.name != c.name || typed.phone != c.phone || typed.email != c.email || typed.notes != c.notes ||
        typed.consent != c.consent)
        return true;
    return typed.consent && c.consentDate.isValid() && typed.consentDate != c.consentDate;
}

bool TF_CLIENTES::mayDiscardForm()
{
    if (!FormEdited())
        return true;
    const QString question = caption(W::kDiscardQuestion);
    // A false answer, or a sink returning false, keeps the edits and stops the caller.
    return questionSink() ? questionSink()(question)
                          : QMessageBox::question(this, caption(W::kTitle), question) == QMessageBox::Yes;
}

void TF_CLIENTES::closeEvent(QCloseEvent *event)
{
    // Declining the question keeps the window open with its edits.
    if (!mayDiscardForm()) {
        event->ignore();
        return;
    }
    // Closed, the form shows the stored client when it opens again.
    fillForm();
    QWidget::closeEvent(event);
}
