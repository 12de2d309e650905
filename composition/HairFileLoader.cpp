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

QString HairFileLoader::categoryName() const
{
    bool ok = false;
    const int code = p.lblTipo.toInt(&ok);
    return ok ? p.m_host->CategoryName(code) : QString();
}

QString HairFileLoader::HairFilePathFor(int number) const
{
    return HairFiles::HairFilePath(p.m_host->HandOff().AppDir, p.Hair, categoryName(), number);
}

QString HairFileLoader::ExistingHairFile(int number) const
{
    const QString resolved = HairFiles::Resolve(p.m_host->HandOff().AppDir, HairFilePathFor(number));
    return (!resolved.isEmpty() && QFileInfo(resolved).isFile()) ? resolved : QString();
}

void HairFileLoader::tell(const ImageStatus &status) const
{
    p.m_host->ShowFileMessage(QString::fromStdString(status.message), HairFilePathFor(p.HairNumber),
                              QStringLiteral("QUENDA"));
}

ImageStatus HairFileLoader::LoadHair(const QString &fileName)
{
    const QString resolved = HairFiles::Resolve(p.m_host->HandOff().AppDir, fileName);
    Picture24 hair;
    const ImageStatus status =
        p.m_host->LoadHairThroughScratch(resolved.isEmpty() ? fileName : resolved, hair);
    if (!status)
        return status;
    p.ImageAux2->SetBitmap(hair);
    p.Image2->SetPicture(std::move(hair));
    m_view.ApplyAsShown(
        CompositionOperation::ChangeHair({p.Hair.toStdString(), p.lblTipo.toStdString(), p.HairNumber,
                                          (resolved.isEmpty() ? fileName : resolved).toStdString()},
                                         CompositionModel::Share(p.ImageAux2->Bitmap())));
    return status;
}

ImageStatus HairFileLoader::ReloadOverlayFromFile()
{
    const QString path = HairFilePathFor(p.HairNumber);
    const QString resolved = HairFiles::Resolve(p.m_host->HandOff().AppDir, path);
    Picture24 hair;
    const ImageStatus status = p.m_host->LoadHairThroughScratch(resolved.isEmpty() ? path : resolved, hair);
    if (status) {
        p.Image2->SetPicture(std::move(hair));
        m_view.ApplyAsShown(CompositionOperation::HairFromFile(CompositionModel::Share(p.Image2->Picture())));
    }
    return status;
}

void HairFileLoader::ChangeHair(int newNumber)
{
    BusyCursor busy;
    if (p.SH1->Attached())
        p.SH1->Detach();
    const CompositionDocument::Step step(p.m_document);
    p.PresetIndex = 0;
    p.HairNumber = newNumber;
    if (ExistingHairFile(p.HairNumber).isEmpty())
        p.HairNumber = 1;
    p.m_widget->setWindowTitle(QString::number(p.HairNumber));
    const ShadeRecipe shade = p.m_document.Model().Shade(); // the next hair takes the same colouring
    const ImageStatus status = LoadHair(HairFilePathFor(p.HairNumber));
    if (!status)
        tell(status);
    p.Image2->move(p.L.toInt(), p.T.toInt());
    m_view.Apply(m_view.PlaceOfOverlay(CompositionOperation::Kind::Move));
    if (status && shade.IsActive())
        m_colouring.ApplyShade(shade);
    if (status)
        p.m_host->HairChanged(p.m_self);
}

void HairFileLoader::StartResizing()
{
    const CompositionDocument::Step step(p.m_document);
    if (!p.Image2->isVisible())
        p.Image2->show();
    const QSize size = p.Image2->size();
    const ImageStatus status = ReloadOverlayFromFile();
    if (!status)
        tell(status);
    p.Image2->resize(size);
    m_view.ApplyAsShown(m_view.PlaceOfOverlay(CompositionOperation::Kind::Resize));
    p.SH1->Attach(p.Image2);
}
