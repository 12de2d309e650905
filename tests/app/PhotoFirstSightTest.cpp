// A large camera photo opened in the program: its embedded preview on
// screen at once, the whole photo in its place when decoded, and a photo
// whose whole decode fails after the preview was shown closing its window
// with the reason, as a file that does not open at all would.
#include "CameraJpegFiles.h"
#include "ClientConsultation.h"
#include "CodecTestPictures.h"
#include "CompositionTestAccess.h"
#include "ConsultationCommands.h"
#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "ImageStatus.h"
#include "MainWindowFixture.h"
#include "RecoveryWindows.h"
#include "SheetCommand.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class PhotoFirstSightTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CameraJpegFiles::Where m_where;
    std::vector<std::uint8_t> m_camera;

    QString write(const QString &name, const std::vector<std::uint8_t> &bytes)
    {
        const QString path = m_dir.filePath(name);
        CodecTestPictures::writeFile(path.toStdString(), bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CameraJpegFiles::Parts parts;
        parts.photo = CodecTestPictures::photoLike(2700, 1800);
        parts.thumbnail = CodecTestPictures::photoLike(150, 100);
        m_camera = CameraJpegFiles::Make(parts, m_where);
    }
    void init()
    {
        DecodedPhotoCache::Clear();
        StartProgram(2);
    }
    void cleanup() { CloseProgram(); }

    void thePreviewShowsFirstAndTheWholePhotoFollows()
    {
        const QString path = write(QStringLiteral("camera.jpg"), m_camera);
        F_HAIR->OpenPhotoFile(path);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        TImageView *view = CompositionTestAccess(F_HAIR->ActiveComposition())->Image1;
        // Opening did not wait for the whole photo.
        QVERIFY(view->PictureDecoding());
        QCOMPARE(view->Layout().bitmapWidth(), 2700);
        QTRY_VERIFY(!view->PictureDecoding());
        Picture24 ordinary;
        QVERIFY(ImageFile::load(path.toStdString(), ordinary));
        QCOMPARE(std::as_const(*view).Bitmap(), ordinary);
        QVERIFY(view->DecodeFailure().empty());
        QVERIFY(m_messages.isEmpty());
    }

    void aPhotoDamagedPastItsPreviewClosesItsWindowAndSaysWhy()
    {
        // Cut in the middle of the photo's data: its EXIF thumbnail is whole.
        std::vector<std::uint8_t> cut(m_camera.begin(),
                                      m_camera.begin() + std::ptrdiff_t(m_camera.size() / 2));
        const QString path = write(QStringLiteral("cortada.jpg"), cut);
        F_HAIR->OpenPhotoFile(path);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QVERIFY(m_messages.isEmpty());
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].startsWith(QString::fromUtf8(ImageMessages::kCorrupt)),
                 qPrintable(m_messages[0]));
        QVERIFY(m_messages[0].contains(QDir::toNativeSeparators(path)));
        // The program goes on: a sound photo opens after it.
        F_HAIR->OpenPhotoFile(write(QStringLiteral("inteira.jpg"), m_camera));
        QCOMPARE(F_HAIR->CompositionCount(), 1);
    }

    void aPhotoLostWhileACommandWaitsForItClosesToo()
    {
        std::vector<std::uint8_t> cut(m_camera.begin(),
                                      m_camera.begin() + std::ptrdiff_t(m_camera.size() / 2));
        const QString path = write(QStringLiteral("cortada2.jpg"), cut);
        F_HAIR->OpenPhotoFile(path);
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        TF_FILHO *c = F_HAIR->ActiveComposition();
        // Something asks for the pixels at once: it gets a picture of the
        // size laid out, and the window still goes.
        const Picture24 &photo = CompositionTestAccess(c)->Image1->Bitmap();
        QCOMPARE(photo.width(), 2700);
        QCOMPARE(photo.height(), 1800);
        QTRY_COMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
    }

    void whatIsKeptWhileALostPhotosWindowClosesLeavesItOut()
    {
        const QString sound = write(QStringLiteral("inteira2.jpg"), m_camera);
        F_HAIR->OpenPhotoFile(sound);
        QTRY_VERIFY(!CompositionTestAccess(F_HAIR->ActiveComposition())->Image1->PictureDecoding());
        std::vector<std::uint8_t> cut(m_camera.begin(),
                                      m_camera.begin() + std::ptrdiff_t(m_camera.size() / 2));
        F_HAIR->OpenPhotoFile(write(QStringLiteral("cortada3.jpg"), cut));
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        // Saved before the lost photo's window had its turn to close: the
        // consultation, the recovery file, the sheet and the client's
        // history each keep the sound photo only, never the preview
        // enlarged in the other's place.
        const ConsultationDocument saved = ConsultationCommands::Snapshot(*F_HAIR, QStringLiteral("teste"));
        const Autosave::State recovered = RecoveryWindows::Snapshot(*F_HAIR);
        const std::vector<SheetLook> sheet = SheetCommand::Looks(*F_HAIR, {});
        ConsultationRecord history;
        QVERIFY(ClientConsultation::FromWindows(*F_HAIR, history));
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        for (const ConsultationDocument *doc : {&saved, &recovered.document}) {
            QCOMPARE(doc->compositions.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(doc->compositions[0].model.PhotoFile()), sound);
            QVERIFY(doc->active <= 0);
        }
        QCOMPARE(sheet.size(), std::size_t(1));
        QCOMPARE(history.looks.size(), 1);
        // The lost photo's window still goes, with its reason.
        QTRY_COMPARE(F_HAIR->CompositionCount(), 1);
        QCOMPARE(m_messages.size(), 1);
    }
};

QTEST_MAIN(PhotoFirstSightTest)
#include "PhotoFirstSightTest.moc"
