#pragma once

#include "ConsultationSheetPainter.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/**
 * "Folha de Consulta": the operator picks up to four of the open
 * compositions, names them, fills in the client, stylist, date and notes,
 * and prints the page or saves it as a PDF while a preview shows it as it
 * will come out. The salon's name and logo are remembered between runs.
 */
class TF_CONSULTA : public QDialog
{
    Q_OBJECT

public:
    using Translate = ConsultationSheetPainter::Translate;
    /** Preview resolution: the page fits the window at about this. */
    static constexpr double kPreviewDotsPerInch = 48;

    /** `looks` in window order; the first four are chosen. */
    TF_CONSULTA(std::vector<SheetLook> looks, const Translate &translate, QWidget *parent = nullptr);

    /** Where the window's messages go (the program's message box); a plain
     *  box when not set. The text is given untranslated. */
    void SetMessenger(std::function<void(const QString &)> messenger) { m_messenger = std::move(messenger); }
    /** Asked before each print or PDF: false stops it (a client's sheet
     *  whose access could not be recorded is not made). */
    void SetOutputGate(std::function<bool()> gate) { m_outputGate = std::move(gate); }
    /** A client chosen elsewhere: fills the name and the colour formula. */
    void SetClient(const SheetClient &client);
    /** The sheet as the window's fields make it now. */
    SheetRequest Request() const;
    /** Chooses the logo file (remembered); an empty name removes it. False
     *  when the file is not a picture (the logo stays as it was). */
    bool SetLogoFile(const QString &fileName);
    /** Writes the PDF; tells the user and gives false when it fails. */
    bool SavePdf(const QString &fileName);
    /** The preview as last drawn. */
    QImage PreviewImage() const { return m_preview; }
    /** Draws the preview now instead of after the pause that gathers typing. */
    void RefreshPreview();

    std::vector<QCheckBox *> CB_LOOKS;
    /** The face's reading on the sheet: remembered, off at first; enabled
     *  only when a look's face was read. */
    QCheckBox *CB_VISAGISMO = nullptr;
    std::vector<QLineEdit *> ED_LEGENDAS;
    QLineEdit *ED_TITULO = nullptr;
    QLineEdit *ED_CLIENTE = nullptr;
    QLineEdit *ED_PROFISSIONAL = nullptr;
    QDateEdit *ED_DATA = nullptr;
    QPlainTextEdit *ED_NOTAS = nullptr;
    QLineEdit *ED_SALAO = nullptr;
    QLabel *LB_LOGO = nullptr;
    QLabel *IM_PREVIA = nullptr;
    QPushButton *BT_LOGO = nullptr;
    QPushButton *BT_SEM_LOGO = nullptr;
    QPushButton *BT_IMPRIMIR = nullptr;
    QPushButton *BT_PDF = nullptr;
    QPushButton *BT_FECHAR = nullptr;

private:
    QString words(const char *text) const;
    void changed();
    void lookToggled();
    void chooseLogo();
    void printSheet();
    void savePdfChosen();
    void tell(const QString &message);
    void remember();

    std::vector<SheetLook> m_looks;
    Translate m_translate;
    std::function<void(const QString &)> m_messenger;
    std::function<bool()> m_outputGate;
    SheetClient m_client;
    QString m_logoFile;
    /** Where the last PDF went this run; the home folder before. */
    QString m_pdfFolder;
    QImage m_logo;
    QImage m_preview;
    QTimer m_previewTimer;
};
