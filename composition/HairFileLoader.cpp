/*
 * Turns a catalogue folder, category code and hair number into a file path, finds that file on
 * disk without regard to case, decodes it through the host's scratch loader and puts it on the
 * look through the overlay view. All state is shared through `p`: the folder `Hair`, the category
 * code `lblTipo`, `HairNumber`, the overlay `Image2`, the resize handle `SH1` and the document.
 * LoadHair and ChangeHair join the hair change and its move into a single operation, then draw.
 * ChangeHair also carries the colouring over to the new hair, and StartResizing reloads only the
 * overlay before attaching the handle.
 */
#include "HairFileLoader.h"

#include "BusyCursor.h"
#include "CompositionHandOff.h"
#include "CompositionHost.h"
#include "CompositionParts.h"
#include "HairColouring.h"
#include "HairFiles.h"
#include "HairOverlayView.h"
#include "TImage.h"
#include "TImageView.h"
#include "TResizeHandle.h"

#include <QFileInfo>
#include <QWidget>

QString HairFileLoader::categoryName(const QString &category) const
{
    // A category that is not a whole number gives an empty name, and the built path then has an
    // empty folder between two slashes.
    bool ok = false;
    const int code = category.toInt(&ok);
    return ok ? p.m_host->CategoryName(code) : QString();
}

QString HairFileLoader::categoryName() const
{
    return categoryName(p.lblTipo);
}

QString HairFileLoader::HairFilePathFor(int number) const
{
    return HairFilePathIn(p.Hair, p.lblTipo, number);
}

QString HairFileLoader::ExistingHairFile(int number) const
{
    return ExistingHairFileIn(p.Hair, p.lblTipo, number);
}

QString HairFileLoader::HairFilePathIn(const QString &collection, const QString &category, int number) const
{
    return HairFiles::HairFilePath(p.m_host->HandOff().AppDir, collection, categoryName(category), number);
}

QString HairFileLoader::ExistingHairFileIn(const QString &collection, const QString &category,
                                           int number) const
{
    const QString resolved =
        HairFiles::Resolve(p.m_host->HandOff().AppDir, HairFilePathIn(collection, category, number));
    // Resolve also returns folders, so only a regular file counts here.
    return (!resolved.isEmpty() && QFileInfo(resolved).isFile()) ? resolved : QString();
}

ImageStatus HairFileLoader::ReadHairFile(const QString &fileName, Picture24 &hair, QString &resolved) const
{
    resolved = HairFiles::Resolve(p.m_host->HandOff().AppDir, fileName);
    // When nothing matches on disk, the path is read as given, so the loader's own failure message
    // is what the caller gets.
    if (resolved.isEmpty())
        resolved = fileName;
    return p.m_host->LoadHairThroughScratch(resolved, hair);
}

void HairFileLoader::tell(const ImageStatus &status) const
{
    // The message always names the current hair's path, whatever file was read.
    p.m_host->ShowFileMessage(QString::fromStdString(status.message), HairFilePathFor(p.HairNumber),
                              QStringLiteral("QUENDA"));
}

ImageStatus HairFileLoader::LoadHair(const QString &fileName)
{
    Picture24 hair;
    QString read;
    const ImageStatus status = ReadHairFile(fileName, hair, read);
    // On a failed read nothing is applied; the look and the overlay stay as they were.
    if (!status)
        return status;
    // At its own size where the overlay stands, shown or hidden as it is.
    const PhotoRect at = m_view.PlacementAtOwnSize(QSize(hair.width(), hair.height()));
    // The change and the move are joined with With into one operation, so the new hair is applied
    // already at its place.
    m_view.Apply(CompositionOperation::ChangeHair(
                     {p.Hair.toStdString(), p.lblTipo.toStdString(), p.HairNumber, read.toStdString()},
                     CompositionModel::Share(std::move(hair)))
                     .With(CompositionOperation::Move(at)));
    m_view.Draw();
    return status;
}

ImageStatus HairFileLoader::ReloadOverlayFromFile()
{
    const QString path = HairFilePathFor(p.HairNumber);
    const QString resolved = HairFiles::Resolve(p.m_host->HandOff().AppDir, path);
    Picture24 hair;
    const ImageStatus status = p.m_host->LoadHairThroughScratch(resolved.isEmpty() ? path : resolved, hair);
    if (status) {
        // The picture is moved into the overlay first; the shared model copy is then taken from
        // `Image2`, because `hair` is moved from.
        p.Image2->SetPicture(std::move(hair));
        m_view.ApplyAsShown(CompositionOperation::HairFromFile(CompositionModel::Share(p.Image2->Picture())));
    }
    return status;
}

void HairFileLoader::ChangeHair(int newNumber)
{
    BusyCursor busy;
    // The resize handle is let go before the hair under it is replaced.
    if (p.SH1->Attached())
        p.SH1->Detach();
    // The step object lives until the method returns, the early return on a failed read included.
    const CompositionDocument::Step step(p.m_document);
    int number = newNumber;
    // A number with no file falls back to hair 1: stepping Right from hair 12 of a category with
    // twelve hairs asks for 13, finds nothing and reads 1.
    if (ExistingHairFile(number).isEmpty())
        number = 1;
    // Read before Apply, since the change replaces the hair and drops its colouring.
    const ShadeRecipe shade = p.m_document.Model().Shade(); // the next hair takes the same colouring
    const QString file = HairFilePathFor(number);
    Picture24 hair;
    QString read;
    const ImageStatus status = ReadHairFile(file, hair, read);
    if (!status) {
        // The hair shown stays; nothing half changed.
        p.m_host->ShowFileMessage(QString::fromStdString(status.message), file, QStringLiteral("QUENDA"));
        return;
    }
    // The keys' round of preset colours starts again with the new hair.
    p.PresetIndex = 0;
    // At its own size at the remembered place; any resize and preset colour
    // are dropped with the old hair.
    const QRect remembered(p.L.toInt(), p.T.toInt(), hair.width(), hair.height());
    // If the overlay already stands at the remembered top-left, its own placement is kept at the
    // new size; otherwise the remembered rectangle is used.
    const PhotoRect at = remembered.topLeft() == p.Image2->pos()
                             ? m_view.PlacementAtOwnSize(remembered.size())
                             : m_view.PlacementAt(remembered);
    m_view.Apply(CompositionOperation::ChangeHair(
                     {p.Hair.toStdString(), p.lblTipo.toStdString(), number, read.toStdString()},
                     CompositionModel::Share(std::move(hair)))
                     .With(CompositionOperation::Move(at)));
    m_view.Draw();
    // The colouring is laid on only after the new hair is applied and drawn.
    if (shade.IsActive())
        m_colouring.ApplyShade(shade);
    p.m_host->HairChanged(p.m_self);
}

void HairFileLoader::StartResizing()
{
    const CompositionDocument::Step step(p.m_document);
    // A hidden overlay is shown, since the handle frames it on screen.
    if (!p.Image2->isVisible())
        p.Image2->show();
    // The size is taken before the reload, which brings the overlay back to the file's natural
    // size; the resize below restores it.
    const QSize size = p.Image2->size();
    const ImageStatus status = ReloadOverlayFromFile();
    // A failed read is told to the user, but the tool still starts on the overlay as it was.
    if (!status)
        tell(status);
    p.Image2->resize(size);
    m_view.ApplyAsShown(m_view.PlaceOfOverlay(CompositionOperation::Kind::Resize));
    p.SH1->Attach(p.Image2);
}
