/*
 * Gives the print commands what they need from the main window by forwarding each request to
 * MainWindowHost. Snapshots come from the open compositions, scratch-image calls go to the
 * window's scratch view and image I/O, and messages and translation are passed through unchanged.
 */
#include "MainPrintHost.h"

#include "MainWindowHost.h"
#include "PictureImage.h"
#include "TF_FILHO.h"
#include "TImageIO.h"
#include "TImageView.h"

#include <QMainWindow>

namespace {
/** The composition as drawn: its background, the photo at its zoom and
 *  scroll, the hair at its place, cut to the client area. */
Picture24 snapshotOf(TF_FILHO *c)
{
    // A missing composition gives an empty picture rather than a snapshot.
    if (!c)
        return {};
    return c->ViewSnapshot();
}
} // namespace

int MainPrintHost::PrintableCount() const
{
    return m_window.Compositions().size();
}

Picture24 MainPrintHost::CompositionSnapshot(int index)
{
    const QList<TF_FILHO *> list = m_window.Compositions();
    // An index outside the list, such as 2 when only two compositions are open, gives an empty
    // picture instead of reading past the end.
    return index >= 0 && index < list.size() ? snapshotOf(list[index]) : Picture24();
}

Picture24 MainPrintHost::ActiveSnapshot()
{
    return snapshotOf(m_window.ActiveComposition());
}

void MainPrintHost::FinishResizeInProgress()
{
    TF_FILHO *c = m_window.ActiveComposition();
    // Bakes the hair size only while a resize handle is attached; with no active composition or no
    // handle, nothing happens.
    if (c && c->ResizeHandleAttached())
        c->BakeHairSize();
}

void MainPrintHost::HideColourPanel()
{
    m_window.HideColourPanel();
}

void MainPrintHost::SetScratch(const Picture24 &picture)
{
    m_window.ScratchView()->SetBitmap(picture);
}

const Picture24 &MainPrintHost::Scratch() const
{
    return m_window.ScratchView()->Bitmap();
}

ImageStatus MainPrintHost::WriteScratchBitmap(const QString &fileName)
{
    return m_window.ScratchIO()->SaveToFile(fileName);
}

QString MainPrintHost::PreviewTransferFile() const
{
    const CompositionHandOff &h = m_window.HandOff();
    // AppDir and CatalogueFolder are joined as they stand, so any separator between them has to
    // come from those values.
    const QString file = h.AppDir + h.CatalogueFolder + QStringLiteral("/Test.BMP");
    // Asked for just before the preview writes it.
    h.Claim(file);
    return file;
}

void MainPrintHost::ShowMessage(const QString &text, const QString &caption)
{
    m_window.ShowMessage(text, caption);
}

QString MainPrintHost::TranslateText(const QString &text) const
{
    return m_window.TranslateText(text);
}

QWidget *MainPrintHost::DialogParent()
{
    return &m_window.Frame();
}
