/*
 * Shows the program's modal boxes, or, once a sink function is installed, hands it the text and
 * caption and shows nothing. Each sink is a function-local static, so it exists from first use and
 * one setting lasts until replaced; an empty function counts as no sink.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QPushButton>

namespace {
MessageBoxes::Sink &sink()
{
    static MessageBoxes::Sink s;
    return s;
}

MessageBoxes::QuestionSink &questionSink()
{
    static MessageBoxes::QuestionSink s;
    return s;
}
MessageBoxes::SaveChoiceSink &saveChoiceSink()
{
    static MessageBoxes::SaveChoiceSink s;
    return s;
}
} // namespace

void MessageBoxes::SetSink(Sink s)
{
    // Passing an empty function removes the sink and brings the real box back.
    sink() = std::move(s);
}

bool MessageBoxes::HasSink()
{
    return static_cast<bool>(sink());
}

void MessageBoxes::Information(QWidget *parent, const QString &text, const QString &caption)
{
    if (sink()) {
        sink()(text, caption);
        return;
    }
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void MessageBoxes::ReportException(QWidget *parent, const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    if (sink()) {
        // The sink gets the application name as caption, the same title the box would show.
        sink()(text, QApplication::applicationName());
        return;
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

void MessageBoxes::SetQuestionSink(QuestionSink s)
{
    questionSink() = std::move(s);
}

bool MessageBoxes::Question(QWidget *parent, const QString &text, const QString &caption,
                            const QString &yesText, const QString &noText, bool yesByDefault)
{
    // The sink sees only text and caption, not the button texts or which answer is the default.
    if (questionSink())
        return questionSink()(text, caption);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton *no = box.addButton(noText, QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    // With Não as escape button, Esc ends the box on Não, so it counts as no.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBoxes::SetSaveChoiceSink(SaveChoiceSink s)
{
    saveChoiceSink() = std::move(s);
}

MessageBoxes::SaveChoice MessageBoxes::AskToSave(QWidget *parent, const QString &text, const QString &caption,
                                                 const QString &saveText, const QString &discardText,
                                                 const QString &cancelText)
{
    if (saveChoiceSink())
        return saveChoiceSink()(text, caption);
    // A question sink's yes becomes Discard and its no Cancel; Save is never chosen this way.
    if (questionSink())
        return questionSink()(text, caption) ? SaveChoice::Discard : SaveChoice::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(saveText, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(discardText, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(cancelText, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    // Any other ending, Esc included, cancels.
    return SaveChoice::Cancel;
}
