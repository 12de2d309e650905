#include "TImageIO.h"

#include "DecodedPhotoCache.h"
#include "FirstSightDecode.h"
#include "TImageView.h"

#include <QFile>

TImageIO::TImageIO(const QString &name, TImageView *view, QObject *parent) : QObject(parent), m_view(view)
{
    setObjectName(name);
}

std::string TImageIO::LocalPath(const QString &fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

ImageStatus TImageIO::LoadFromFile(const QString &fileName)
{
    LoadOptions options;
    options.background = m_view->Background().rgb() & 0xFFFFFFu;
    const std::string path = LocalPath(fileName);
    // The same photo opened again (another window, an insert, a replay)
    // shares the pixels decoded before.
    const DecodedPhotoCache::FileStamp stamp = DecodedPhotoCache::Stamp(path);
    Picture24 picture = DecodedPhotoCache::Find(stamp, options.background);
    if (!picture.isNull()) {
        m_view->SetBitmap(std::move(picture));
        return ImageStatus::success();
    }
    // A large JPEG is shown reduced at once; the view waits for the whole
    // picture only when its pixels are asked for.
    if (auto first = FirstSightDecode::Begin(path, options, m_view->width(), m_view->height(), stamp)) {
        m_view->SetPictureDecoding(std::move(first->standIn), first->width, first->height,
                                   std::move(first->decode));
        return ImageStatus::success();
    }
    ImageStatus status = ImageFile::load(path, picture, options);
    if (status) {
        DecodedPhotoCache::Remember(stamp, options.background, picture);
        m_view->SetBitmap(std::move(picture));
    }
    return status;
}

ImageStatus TImageIO::LoadFromFileGIF(const QString &fileName)
{
    Picture24 picture;
    std::uint32_t background = m_view->Background().rgb() & 0xFFFFFFu;
    ImageStatus status = ImageFile::loadGif(LocalPath(fileName), picture, background);
    if (status) {
        m_view->SetBackground(QColor::fromRgb(background));
        m_view->SetBitmap(std::move(picture));
    }
    return status;
}

ImageStatus TImageIO::SaveToFile(const QString &fileName) const
{
    const std::string path = ImageFile::savePathFor(LocalPath(fileName));
    const Picture24 &picture = m_view->Bitmap();
    // What stands in for a photo that could not be read whole never goes
    // into a file as if it were the photo.
    if (!m_view->DecodeFailure().empty())
        return ImageStatus::failure(ImageMessages::kNothingToSave, "the photo was never decoded whole");
    ImageStatus status = ImageFile::save(path, picture, m_options);
    // A bitmap file gives back exactly these pixels: reading it again (a
    // pasted photo's temporary file) shares them instead.
    if (status && imageFormatForPath(path) == ImageFormat::Bmp)
        DecodedPhotoCache::Remember(DecodedPhotoCache::Stamp(path), m_view->Background().rgb() & 0xFFFFFFu,
                                    picture);
    return status;
}
