/*
 * Builds a dialog that chooses where client records live: one SQLite file, or a PostgreSQL server
 * address with a certificate-authority file. The fields are filled from a DatabaseSettings and
 * read back by Settings(). The radio buttons enable only the fields of the chosen kind. Testing
 * and accepting both turn the fields into a DatabaseAddress relative to the salon directory, and
 * report through ShowResult. ShowResult shows a translated sentence and keeps the raw detail
 * behind a toggle, and fitHeight grows the visible dialog so the wrapped text fits. A process-wide
 * chooser set by SetFileChooser replaces the Qt file dialogs whenever it holds a function.
 */
#include "TF_BANCO.h"

#include "ClientWindowMessages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
namespace W = ClientWindowMessages;

// Function-local static, so one chooser is shared by every TF_BANCO in the process. While it is
// empty, the Qt file dialogs are used.
TF_BANCO::ChooseFile &chooser()
{
    static TF_BANCO::ChooseFile choose;
    return choose;
}
} // namespace

// Affects dialogs already open too, because the button handlers read chooser() at click time.
// Passing an empty function brings back the Qt dialogs.
void TF_BANCO::SetFileChooser(ChooseFile choose)
{
    chooser() = std::move(choose);
}

// Converts a UTF-8 message constant to QString and passes it through the translator when one was
// given. Without a translator the text is shown unchanged.
QString TF_BANCO::caption(const char *text) const
{
    const QString s = QString::fromUtf8(text);
    return m_translate ? m_translate(s) : s;
}

TF_BANCO::TF_BANCO(const DatabaseSettings &settings, const QString &salonDir, Translate translate,
                   QWidget *parent)
    : QDialog(parent), m_salonDir(salonDir), m_translate(std::move(translate))
{
    setObjectName(QStringLiteral("F_BANCO"));
    setWindowTitle(caption(W::kDatabaseTitle));

    RB_SQLITE = new QRadioButton(caption(W::kOneSalon), this);
    RB_SQLITE->setObjectName(QStringLiteral("RB_SQLITE"));
    RB_POSTGRES = new QRadioButton(caption(W::kChain), this);
    RB_POSTGRES->setObjectName(QStringLiteral("RB_POSTGRES"));
    ED_ARQUIVO = new QLineEdit(settings.file, this);
    ED_ARQUIVO->setObjectName(QStringLiteral("ED_ARQUIVO"));
    // The placeholder shows the file that DatabaseAddress::InSalon derives for this salon
    // directory, in the platform's separators.
    ED_ARQUIVO->setPlaceholderText(QDir::toNativeSeparators(DatabaseAddress::InSalon(salonDir).file));
    BT_ARQUIVO = new QPushButton(caption(W::kChoose), this);
    BT_ARQUIVO->setObjectName(QStringLiteral("BT_ARQUIVO"));
    ED_ENDERECO = new QLineEdit(settings.address, this);
    ED_ENDERECO->setObjectName(QStringLiteral("ED_ENDERECO"));
    ED_ENDERECO->setPlaceholderText(QStringLiteral("postgresql://maria@servidor.rede.local/rede"));
    // Room for a whole address and a certificate's path.
    ED_ENDERECO->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    ED_CA = new QLineEdit(settings.caFile, this);
    ED_CA->setObjectName(QStringLiteral("ED_CA"));
    BT_CA = new QPushButton(caption(W::kChoose), this);
    BT_CA->setObjectName(QStringLiteral("BT_CA"));
    BT_TESTAR = new QPushButton(caption(W::kTest), this);
    BT_TESTAR->setObjectName(QStringLiteral("BT_TESTAR"));
    LB_RESULTADO = new QLabel(this);
    LB_RESULTADO->setObjectName(QStringLiteral("LB_RESULTADO"));
    LB_RESULTADO->setWordWrap(true);
    LB_RESULTADO->setMinimumWidth(520);
    LB_RESULTADO->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BT_DETALHES = new QToolButton(this);
    BT_DETALHES->setObjectName(QStringLiteral("BT_DETALHES"));
    BT_DETALHES->setText(caption(W::kDetails));
    BT_DETALHES->setCheckable(true);
    BT_DETALHES->setArrowType(Qt::RightArrow);
    BT_DETALHES->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BT_DETALHES->setAutoRaise(true);
    // The toggle and the detail text start hidden. ShowResult shows the toggle only when it has
    // detail text, and only the toggle opens the text.
    BT_DETALHES->hide();
    ED_DETALHES = new QPlainTextEdit(this);
    ED_DETALHES->setObjectName(QStringLiteral("ED_DETALHES"));
    ED_DETALHES->setReadOnly(true);
    ED_DETALHES->setMaximumHeight(90);
    ED_DETALHES->hide();

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(ED_ARQUIVO, 1);
    fileRow->addWidget(BT_ARQUIVO);
    auto *caRow = new QHBoxLayout;
    caRow->addWidget(ED_CA, 1);
    caRow->addWidget(BT_CA);
    auto *one = new QFormLayout;
    one->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    one->addRow(caption(W::kFileLabel), fileRow);
    auto *chain = new QFormLayout;
    chain->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    chain->addRow(caption(W::kAddressLabel), ED_ENDERECO);
    chain->addRow(caption(W::kCaLabel), caRow);
    auto *passwordNote = new QLabel(caption(W::kPasswordNote), this);
    passwordNote->setWordWrap(true);
    chain->addRow(passwordNote);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BT_OK = buttons->button(QDialogButtonBox::Ok);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    auto *whole = new QVBoxLayout(this);
    whole->addWidget(RB_SQLITE);
    whole->addLayout(one);
    whole->addSpacing(8);
    whole->addWidget(RB_POSTGRES);
    whole->addLayout(chain);
    whole->addSpacing(8);
    auto *testRow = new QHBoxLayout;
    testRow->addWidget(BT_TESTAR);
    testRow->addStretch();
    whole->addLayout(testRow);
    whole->addWidget(LB_RESULTADO);
    whole->addWidget(BT_DETALHES);
    whole->addWidget(ED_DETALHES);
    whole->addStretch();
    whole->addWidget(buttons);

    (settings.postgres ? RB_POSTGRES : RB_SQLITE)->setChecked(true);
    // updateEnabled reads the check state itself rather than the signal's argument, so it is right
    // whichever button emitted.
    connect(RB_SQLITE, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(RB_POSTGRES, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(BT_TESTAR, &QPushButton::clicked, this, [this] { TestConnection(); });
    // Opening the details can grow the dialog through fitHeight. Closing them never shrinks it.
    connect(BT_DETALHES, &QToolButton::toggled, this, [this](bool open) {
        ED_DETALHES->setVisible(open);
        BT_DETALHES->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        fitHeight();
    });
    // A database file may be new; a certificate must be there.
    auto choose = [this](QLineEdit *field, const char *title, const QString &filter) {
        const QString current = field->text();
        const bool database = field == ED_ARQUIVO;
        // An installed chooser takes precedence over both Qt dialogs. It receives only the
        // translated title and the current text, not the filter. The database save dialog skips
        // the overwrite question, since picking an existing file is the usual case.
        const QString picked = chooser() ? chooser()(caption(title), current)
                               : database
                                   ? QFileDialog::getSaveFileName(this, caption(title), current, filter,
                                                                  nullptr, QFileDialog::DontConfirmOverwrite)
                                   : QFileDialog::getOpenFileName(this, caption(title), current, filter);
        // An empty answer is a cancel and leaves the field as it was.
        if (!picked.isEmpty())
            field->setText(QDir::toNativeSeparators(picked));
    };
    connect(BT_ARQUIVO, &QPushButton::clicked, this, [this, choose] {
        choose(ED_ARQUIVO, W::kChooseDatabase, QStringLiteral("SQLite (*.db *.sqlite);;* (*)"));
    });
    connect(BT_CA, &QPushButton::clicked, this,
            [this, choose] { choose(ED_CA, W::kChooseCa, QStringLiteral("PEM (*.crt *.pem);;* (*)")); });
    // OK goes through accepting, so an address that cannot be understood keeps the dialog open.
    // Cancel rejects at once.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { accepting(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Needed because the radio button was checked before the toggled connections existed, so no
    // signal set the enabled states.
    updateEnabled();
}

// Every field is returned trimmed whichever kind is chosen, so switching kinds loses nothing
// typed. For example, " /x.db " becomes "/x.db".
DatabaseSettings TF_BANCO::Settings() const
{
    DatabaseSettings s;
    s.postgres = RB_POSTGRES->isChecked();
    s.file = ED_ARQUIVO->text().trimmed();
    s.address = ED_ENDERECO->text().trimmed();
    s.caFile = ED_CA->text().trimmed();
    return s;
}

// The test button and the password note stay enabled for both kinds.
void TF_BANCO::updateEnabled()
{
    const bool chain = RB_POSTGRES->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{ED_ARQUIVO, BT_ARQUIVO})
        w->setEnabled(!chain);
    for (QWidget *w : std::initializer_list<QWidget *>{ED_ENDERECO, ED_CA, BT_CA})
        w->setEnabled(chain);
}

// Only the sentence is translated; the driver's detail is shown as given. Each call closes the
// details and replaces their text, so an earlier failure's detail is never left open under a new
// result.
void TF_BANCO::ShowResult(bool ok, const QString &sentence, const QString &detail)
{
    LB_RESULTADO->setText((ok ? QStringLiteral("✔ ") : QStringLiteral("✖ ")) +
                          (m_translate ? m_translate(sentence) : sentence));
    LB_RESULTADO->setStyleSheet(ok ? QStringLiteral("color: #1b6e20;") : QStringLiteral("color: #a31515;"));
    ED_DETALHES->setPlainText(detail);
    BT_DETALHES->setVisible(!detail.isEmpty());
    BT_DETALHES->setChecked(false);
    ED_DETALHES->hide();
    fitHeight();
}

void TF_BANCO::fitHeight()
{
    // A shown dialog keeps its height when a sentence appears, and the
    // wrapped lines above it were squeezed over each other. Never shrunk;
    // a hidden one is laid out whole when it is shown.
    if (!isVisible())
        return;
    // activate() first, so the sizes below count widgets that were just shown or hidden.
    // Height-for-width is asked at the current width because the wrapped labels' height depends on
    // it.
    QLayout *whole = layout();
    whole->activate();
    const int needed =
        whole->hasHeightForWidth() ? whole->totalHeightForWidth(width()) : whole->totalSizeHint().height();
    if (height() < needed)
        resize(width(), needed);
}

bool TF_BANCO::TestConnection()
{
    QString sentence;
    QString detail;
    bool ok = false;
    {
        // The wait cursor covers the blocking Test call, and the override and restore stay paired.
        // Test fills the sentence and detail either way.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = DatabaseSettings::Test(Settings().Address(m_salonDir), sentence, detail);
        QApplication::restoreOverrideCursor();
    }
    ShowResult(ok, sentence, detail);
    return ok;
}

void TF_BANCO::accepting()
{
    // An address that cannot be understood is not kept.
    const DatabaseAddress address = Settings().Address(m_salonDir);
    if (!address.valid()) {
        // The address's error text is converted from UTF-8 and then translated by ShowResult. The
        // empty detail keeps the Details toggle hidden.
        ShowResult(false, QString::fromUtf8(address.error), {});
        return;
    }
    accept();
}
