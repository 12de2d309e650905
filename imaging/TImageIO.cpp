/*
 * Loads and saves a TImageView's bitmap through ImageFile, giving the loaders the view's
 * background colour for compositing.
 */
#include "TImageIO.h"

#include "TImageView.h"

#include <QFile>

TImageIO::TImageIO(const QString &name, TImageView *view, QObject *parent) : QObject(parent), m_view(view)
{
    setObjectName(name);
}

std::string TImageIO::LocalPath(const QString &fileName)
{
    // QFile::encodeName gives the name in the local 8-bit file-name encoding, as a std::string for
    // ImageFile.
    return QFile::encodeName(fileName).toStdString();
}

ImageStatus TImageIO::LoadFromFile(const QString &fileName)
{
    LoadOptions options;
    // rgb() packs the colour as 0xAARRGGBB, and the mask drops the alpha byte, leaving 0xRRGGBB.
    options.background = m_view->Background().rgb() & 0xFFFFFFu;
    Picture24 picture;
    ImageStatus status = ImageFile::load(LocalPath(fileName), picture, options);
    if (status)
        m_view->SetBitmap(std::move(picture));
    return status;
}

ImageStatus TImageIO::LoadFromFileGIF(const QString &fileName)
{
    Picture24 picture;
    std::uint32_t background = m_view->Background().rgb() & 0xFFFFFFu;
    ImageStatus status = ImageFile::loadGif(LocalPath(fileName), picture, background);
    // Only on success are the view's background and bitmap replaced, the background taking
    // whatever value background holds after loadGif.
    if (status) {
        m_view->SetBackground(QColor::fromRgb(background));
        m_view->SetBitmap(std::move(picture));
    }
    return status;
}

ImageStatus TImageIO::SaveToFile(const QString &fileName) const
{
    return ImageFile::save(LocalPath(fileName), m_view->Bitmap(), m_options);
}
