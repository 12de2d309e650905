/*
 * A dialog that gathers what a consultation sheet shows (which looks and captions, the texts, the
 * date and a logo) and then previews it, prints it or saves it as a PDF. Request() is the one
 * place that turns the widgets into a SheetRequest, and the preview, the PDF and the print all
 * read it. Each edit calls changed(), which restarts a single-shot 200 ms timer, so a burst of
 * typing yields one RefreshPreview. remember() saves the salon, the stylist and the visagismo
 * choice on finishing and after each output; the logo path is saved as soon as it changes.
 */
#include "TF_CONSULTA.h"

#include "ConsultationSheetOutput.h"
#include "LookCaption.h"
#include "SuggestedName.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
const QString kOrganisation = QStringLiteral("Quenda");
const QString kProgram = QStringLiteral("Quenda 5");
const QString kSalonKey = QStringLiteral("sheet/salon");
const QString kLogoKey = QStringLiteral("sheet/logo");
const QString kStylistKey = QStringLiteral("sheet/stylist");
const QString kVisagismoKey = QStringLiteral("sheet/visagismo");
} // namespace

// CB_LOOKS and ED_LEGENDAS are filled in m_looks order, so index i of each belongs to m_looks[i];
// Request and lookToggled rely on this.
TF_CONSULTA::TF_CONSULTA(std::vector<SheetLook> looks, const Translate &translate, QWidget *parent)
    : QDialog(parent), m_looks(std::move(looks)), m_translate(translate)
{
    setObjectName(QStringLiteral("F_CONSULTA"));
    setWindowTitle(words("Folha de Consulta"));

    auto *looksBox = new QGroupBox(words("Visuais (at\xC3\xA9 4) e legendas"), this);
    auto *looksGrid = new QGridLayout(looksBox);
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        const SheetLook &look = m_looks[i];
        auto *check = new QCheckBox(QString::fromStdString(look.windowTitle), looksBox);
        check->setObjectName(QStringLiteral("CB_LOOK%1").arg(i + 1));
        // Only the first kMaxLooks looks start checked; with six looks, the last two start
        // unchecked.
        check->setChecked(i < std::size_t(ConsultationSheetLayout::kMaxLooks));
        // The caption starts as LookCaption's text and may then be edited freely.
        auto *caption = new QLineEdit(QString::fromStdString(LookCaption::For(
                                          look.categoryName, look.hairNumber, look.model, look.shadeName)),
                                      looksBox);
        caption->setObjectName(QStringLiteral("ED_LEGENDA%1").arg(i + 1));
        looksGrid->addWidget(check, int(i), 0);
        looksGrid->addWidget(caption, int(i), 1);
        CB_LOOKS.push_back(check);
        ED_LEGENDAS.push_back(caption);
        connect(check, &QCheckBox::toggled, this, &TF_CONSULTA::lookToggled);
        connect(caption, &QLineEdit::textChanged, this, &TF_CONSULTA::changed);
    }

    // Values remembered from earlier sessions prefill the stylist, the salon, the visagismo choice
    // and the logo.
    QSettings remembered(kOrganisation, kProgram);
    CB_VISAGISMO = new QCheckBox(words("Incluir o &visagismo (formato do rosto e o que combina)"), this);
    CB_VISAGISMO->setObjectName(QStringLiteral("CB_VISAGISMO"));
    CB_VISAGISMO->setChecked(remembered.value(kVisagismoKey, false).toBool());
    connect(CB_VISAGISMO, &QCheckBox::toggled, this, &TF_CONSULTA::changed);
    // Every line edit made here restarts the preview timer on each keystroke.
    const auto line = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this, &TF_CONSULTA::changed);
        return edit;
    };
    ED_TITULO = line("ED_TITULO", words("Consulta de Visagismo"));
    ED_CLIENTE = line("ED_CLIENTE", QString());
    ED_PROFISSIONAL = line("ED_PROFISSIONAL", remembered.value(kStylistKey).toString());
    ED_SALAO = line("ED_SALAO", remembered.value(kSalonKey).toString());
    ED_DATA = new QDateEdit(QDate::currentDate(), this);
    ED_DATA->setObjectName(QStringLiteral("ED_DATA"));
    ED_DATA->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ED_DATA->setCalendarPopup(true);
    connect(ED_DATA, &QDateEdit::dateChanged, this, &TF_CONSULTA::changed);
    ED_NOTAS = new QPlainTextEdit(this);
    ED_NOTAS->setObjectName(QStringLiteral("ED_NOTAS"));
    ED_NOTAS->setMaximumHeight(90);
    connect(ED_NOTAS, &QPlainTextEdit::textChanged, this, &TF_CONSULTA::changed);

    LB_LOGO = new QLabel(this);
    LB_LOGO->setObjectName(QStringLiteral("LB_LOGO"));
    BT_LOGO = new QPushButton(words("&Logotipo..."), this);
    BT_LOGO->setObjectName(QStringLiteral("BT_LOGO"));
    BT_SEM_LOGO = new QPushButton(words("Sem logotipo"), this);
    BT_SEM_LOGO->setObjectName(QStringLiteral("BT_SEM_LOGO"));
    connect(BT_LOGO, &QPushButton::clicked, this, &TF_CONSULTA::chooseLogo);
    connect(BT_SEM_LOGO, &QPushButton::clicked, this, [this] { SetLogoFile(QString()); });

    auto *fields = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call fills the next row of the grid.
    const auto add = [&](const char *label, QWidget *field) {
        fields->addWidget(new QLabel(words(label), this), row, 0);
        fields->addWidget(field, row++, 1);
    };
    add("T\xC3\xADtulo:", ED_TITULO);
    add("Cliente:", ED_CLIENTE);
    add("Profissional:", ED_PROFISSIONAL);
    add("Data:", ED_DATA);
    add("Sal\xC3\xA3o:", ED_SALAO);
    auto *logoRow = new QHBoxLayout;
    logoRow->addWidget(LB_LOGO, 1);
    logoRow->addWidget(BT_LOGO);
    logoRow->addWidget(BT_SEM_LOGO);
    fields->addWidget(new QLabel(words("Logotipo:"), this), row, 0);
    fields->addLayout(logoRow, row++, 1);
    add("Observa\xC3\xA7\xC3\xB5"
        "es:",
        ED_NOTAS);

    IM_PREVIA = new QLabel(this);
    IM_PREVIA->setObjectName(QStringLiteral("IM_PREVIA"));
    IM_PREVIA->setAlignment(Qt::AlignCenter);
    IM_PREVIA->setFrameShape(QFrame::StyledPanel);
    // At least an A4 portrait page at the preview resolution, plus a few pixels for the frame.
    IM_PREVIA->setMinimumSize(int(210 * kPreviewDotsPerInch / 25.4) + 8,
                              int(297 * kPreviewDotsPerInch / 25.4) + 8);

    BT_IMPRIMIR = new QPushButton(words("&Imprimir..."), this);
    BT_IMPRIMIR->setObjectName(QStringLiteral("BT_IMPRIMIR"));
    BT_PDF = new QPushButton(words("Salvar &PDF..."), this);
    BT_PDF->setObjectName(QStringLiteral("BT_PDF"));
    BT_FECHAR = new QPushButton(words("&Fechar"), this);
    BT_FECHAR->setObjectName(QStringLiteral("BT_FECHAR"));
    connect(BT_IMPRIMIR, &QPushButton::clicked, this, &TF_CONSULTA::printSheet);
    connect(BT_PDF, &QPushButton::clicked, this, &TF_CONSULTA::savePdfChosen);
    connect(BT_FECHAR, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->addWidget(looksBox);
    left->addWidget(CB_VISAGISMO);
    left->addLayout(fields);
    left->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BT_IMPRIMIR);
    buttons->addWidget(BT_PDF);
    buttons->addWidget(BT_FECHAR);
    left->addLayout(buttons);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addWidget(IM_PREVIA);

    // Single-shot and restarted by changed(), so the preview is redrawn 200 ms after the last
    // edit.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(200);
    connect(&m_previewTimer, &QTimer::timeout, this, &TF_CONSULTA::RefreshPreview);

    connect(this, &QDialog::finished, this, &TF_CONSULTA::remember);
    const QString logo = remembered.value(kLogoKey).toString();
    // A stored logo that no longer reads leaves the dialog without one; the failed SetLogoFile
    // returns before touching the stored path.
    if (logo.isEmpty() || !SetLogoFile(logo))
        LB_LOGO->setText(words("(nenhum)"));
    // lookToggled sets the enabled states and starts the timer; RefreshPreview then draws at once
    // and stops that timer, so the first preview needs no wait.
    lookToggled();
    RefreshPreview();
}

QString TF_CONSULTA::words(const char *text) const
{
    const QString s = QString::fromUtf8(text);
    // Without a translate function the text is shown as written.
    return m_translate ? m_translate(s) : s;
}

void TF_CONSULTA::SetClient(const SheetClient &client)
{
    // The client's formula is kept only here and read by Request; the name goes to an editable
    // field.
    m_client = client;
    ED_CLIENTE->setText(QString::fromStdString(client.name));
    changed();
}

SheetRequest TF_CONSULTA::Request() const
{
    SheetRequest request;
    // Unchecked looks are skipped and any beyond kMaxLooks are ignored; each caption is pushed
    // with its look, so captions[k] belongs to looks[k].
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        if (!CB_LOOKS[i]->isChecked() ||
            request.looks.size() >= std::size_t(ConsultationSheetLayout::kMaxLooks))
            continue;
        request.looks.push_back(m_looks[i]);
        request.text.captions.push_back(ED_LEGENDAS[i]->text().trimmed().toStdString());
    }
    const auto text = [](const QString &s) { return s.trimmed().toStdString(); };
    request.text.title = text(ED_TITULO->text());
    request.text.clientName = text(ED_CLIENTE->text());
    request.text.stylist = text(ED_PROFISSIONAL->text());
    // The same day-first form that the date field shows.
    request.text.date = ED_DATA->date().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    request.text.notes = text(ED_NOTAS->toPlainText());
    request.text.salonName = text(ED_SALAO->text());
    request.text.formula = m_client.formula;
    // The reading of the first look chosen whose face was read: the looks
    // of one consultation are of one client.
    if (CB_VISAGISMO->isChecked())
        for (const SheetLook &look : request.looks)
            if (!look.faceReading.empty()) {
                // Left empty when the visagismo box is unchecked or no chosen look has a reading.
                request.text.visagismo = look.faceReading;
                break;
            }
    request.logo = m_logo;
    return request;
}

bool TF_CONSULTA::SetLogoFile(const QString &fileName)
{
    // An empty name clears the logo and also stores an empty path, so the next dialog opens
    // without one.
    if (fileName.isEmpty()) {
        m_logoFile.clear();
        m_logo = QImage();
        LB_LOGO->setText(words("(nenhum)"));
    } else {
        QImageReader reader(fileName);
        // Applies the orientation stored in the image file, so photographed logos stand upright.
        reader.setAutoTransform(true);
        const QImage logo = reader.read();
        // An unreadable file returns false with the current logo, the label and the stored path
        // unchanged.
        if (logo.isNull())
            return false;
        m_logoFile = fileName;
        // Transparent logos go on the white paper.
        m_logo = QImage(logo.size(), QImage::Format_RGB32);
        m_logo.fill(Qt::white);
        QPainter(&m_logo).drawImage(0, 0, logo);
        LB_LOGO->setText(QFileInfo(fileName).fileName());
    }
    // remember() does not store the logo, so its path is saved here as soon as it changes.
    QSettings(kOrganisation, kProgram).setValue(kLogoKey, m_logoFile);
    changed();
    return true;
}

void TF_CONSULTA::remember()
{
    QSettings remembered(kOrganisation, kProgram);
    // Values are trimmed, as Request trims them.
    remembered.setValue(kSalonKey, ED_SALAO->text().trimmed());
    remembered.setValue(kStylistKey, ED_PROFISSIONAL->text().trimmed());
    remembered.setValue(kVisagismoKey, CB_VISAGISMO->isChecked());
}

void TF_CONSULTA::changed()
{
    m_previewTimer.start();
}

void TF_CONSULTA::lookToggled()
{
    int chosen = 0;
    for (QCheckBox *check : CB_LOOKS)
        chosen += check->isChecked() ? 1 : 0;
    // A fifth look has no room on the page: it must wait for one to go.
    for (std::size_t i = 0; i < CB_LOOKS.size(); ++i) {
        // Checked boxes stay enabled so they can be unchecked; once kMaxLooks are checked, every
        // unchecked box is disabled.
        CB_LOOKS[i]->setEnabled(CB_LOOKS[i]->isChecked() || chosen < ConsultationSheetLayout::kMaxLooks);
        ED_LEGENDAS[i]->setEnabled(CB_LOOKS[i]->isChecked());
    }
    // Printing and PDF need at least one look.
    BT_IMPRIMIR->setEnabled(chosen > 0);
    BT_PDF->setEnabled(chosen > 0);
    bool read = false;
    for (std::size_t i = 0; i < CB_LOOKS.size(); ++i)
        read = read || (CB_LOOKS[i]->isChecked() && !m_looks[i].faceReading.empty());
    // Enabled only when some checked look has a face reading; its checked state is kept either
    // way.
    CB_VISAGISMO->setEnabled(read);
    changed();
}

void TF_CONSULTA::RefreshPreview()
{
    // Stopped so that a pending timeout does not redraw the same state again.
    m_previewTimer.stop();
    const SheetRequest request = Request();
    const QSizeF mm = ConsultationSheetOutput::DefaultPageSize().size(QPageSize::Millimeter);
    // With no look checked the preview shows a hint instead of an empty page.
    if (request.looks.empty()) {
        m_preview = QImage();
        IM_PREVIA->setPixmap(QPixmap());
        IM_PREVIA->setText(words("Escolha ao menos um visual."));
        return;
    }
    m_preview =
        ConsultationSheetPainter::Render(request, mm.width(), mm.height(), kPreviewDotsPerInch, m_translate);
    IM_PREVIA->setPixmap(QPixmap::fromImage(m_preview));
}

void TF_CONSULTA::chooseLogo()
{
    // The file dialog opens at the current logo file, if any.
    const QString file =
        QFileDialog::getOpenFileName(this, words("Logotipo do sal\xC3\xA3o"), m_logoFile,
                                     words("Imagens") + QStringLiteral(" (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return;
    // The message goes to tell untranslated; tell translates it only when it shows its own box.
    if (!SetLogoFile(file))
        tell(QString::fromUtf8("O arquivo escolhido n\xC3\xA3o \xC3\xA9 uma imagem."));
}

void TF_CONSULTA::tell(const QString &message)
{
    // An installed messenger takes the message as given, untranslated, and no box is shown.
    if (m_messenger) {
        m_messenger(message);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("QUENDA"),
                    m_translate ? m_translate(message) : message, QMessageBox::Ok, this);
    box.exec();
}

bool TF_CONSULTA::SavePdf(const QString &fileName)
{
    const SheetRequest request = Request();
    if (request.looks.empty())
        return false;
    // m_outputGate, when set, may veto the output; it is asked only after the request is known to
    // have looks.
    if (m_outputGate && !m_outputGate())
        return false;
    QString error;
    bool ok = false;
    {
        // The cursor is restored before tell, so an error box never shows the wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = ConsultationSheetOutput::WritePdf(fileName, request, ConsultationSheetOutput::DefaultPageSize(),
                                               m_translate, error);
        QApplication::restoreOverrideCursor();
    }
    if (!ok)
        tell(error);
    // The texts are remembered whether or not the PDF was written.
    remember();
    return ok;
}

void TF_CONSULTA::savePdfChosen()
{
    // The client's name and the sheet's date, so the salon's folder sorts.
    const QDate day = ED_DATA->date();
    const std::string name =
        SuggestedName::Make(ED_CLIENTE->text().toStdString(), words("Consulta").toStdString(), day.year(),
                            day.month(), day.day());
    // The folder last used in this dialog, else the home folder.
    const QString suggested = QDir(m_pdfFolder.isEmpty() ? QDir::homePath() : m_pdfFolder)
                                  .filePath(QString::fromStdString(name) + ".pdf");
    QString file =
        QFileDialog::getSaveFileName(this, words("Salvar PDF"), suggested, QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // A name typed without the extension still gets one; .pdf in any case is accepted.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // The folder is kept even if the save then fails.
    m_pdfFolder = QFileInfo(file).absolutePath();
    SavePdf(file);
}

void TF_CONSULTA::printSheet()
{
    const SheetRequest request = Request();
    if (request.looks.empty())
        return;
    // HighResolution uses the printer's own resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(ConsultationSheetOutput::DefaultPageSize());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QString::fromStdString(request.text.title));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The gate is asked only after the print dialog was accepted, so cancelling never consults it.
    if (m_outputGate && !m_outputGate())
        return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = ConsultationSheetOutput::Print(printer, request, m_translate, error);
    // remember runs before the cursor is restored and whatever the outcome of printing.
    remember();
    QApplication::restoreOverrideCursor();
    if (!ok)
        tell(error);
}
