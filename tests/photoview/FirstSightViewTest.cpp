// The photo view with a large JPEG: the reduced picture on screen at once,
// the whole one in its place when decoded, anyone asking for the pixels
// given the whole picture, and a view closed during the decode.
#include "CameraJpegFiles.h"
#include "CodecTestPictures.h"
#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "PictureImage.h"
#include "TImageIO.h"
#include "TImageView.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class FirstSightViewTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_big;
    QString m_cut;

    std::unique_ptr<TImageView> shownView()
    {
        auto view = std::make_unique<TImageView>();
        view->resize(400, 300);
        view->show();
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_big = m_dir.filePath(QStringLiteral("grande.jpg"));
        QVERIFY(ImageFile::save(m_big.toStdString(), CodecTestPictures::photoLike(2600, 1700)));
        // A camera file cut halfway: its EXIF thumbnail is whole, the
        // photo's data ends early.
        CameraJpegFiles::Parts parts;
        parts.photo = CodecTestPictures::photoLike(2700, 1800);
        parts.thumbnail = CodecTestPictures::photoLike(150, 100);
        std::vector<std::uint8_t> bytes = CameraJpegFiles::Make(parts);
        bytes.resize(bytes.size() / 2);
        m_cut = m_dir.filePath(QStringLiteral("cortada.jpg"));
        CodecTestPictures::writeFile(m_cut.toStdString(), bytes);
    }
    void init() { DecodedPhotoCache::Clear(); }

    void theReducedPictureShowsAndTheWholeOneReplacesIt()
    {
        auto view = shownView();
        TImageIO io(QStringLiteral("io"), view.get(), nullptr);
        view->SetZoom(20);
        QVERIFY(io.LoadFromFile(m_big));
        QVERIFY(view->PictureDecoding());
        // Laid out for the whole picture already.
        QCOMPARE(view->Layout().bitmapWidth(), 2600);
        QCOMPARE(view->Layout().bitmapHeight(), 1700);
        const QImage early = view->ClientArea()->grab().toImage();
        // Something of the photo, not the bare background, is on screen.
        const QColor background = view->Background();
        int photoPixels = 0;
        for (int y = 0; y < early.height(); y += 7)
            for (int x = 0; x < early.width(); x += 7)
                photoPixels += early.pixelColor(x, y) != background;
        QVERIFY(photoPixels > 100);

        QTRY_VERIFY(!view->PictureDecoding());
        Picture24 ordinary;
        QVERIFY(ImageFile::load(m_big.toStdString(), ordinary));
        QCOMPARE(std::as_const(*view).Bitmap(), ordinary);
        // What is drawn now is drawn from the whole picture.
        Picture24 expected;
        view->Layout().renderDrawn(ordinary, expected);
        const QImage late = view->ClientArea()->grab().toImage();
        const ViewRect drawn = view->Layout().drawnRect();
        QCOMPARE(PictureImage::FromQImage(late.copy(drawn.x, drawn.y, drawn.width, drawn.height), Qt::white),
                 expected);
    }

    void theWholeDecodeWaitsForTheReducedPictureToBeShown()
    {
        // Until the stand-in is painted the whole decode would only slow
        // it; a view nobody paints starts it at once.
        auto view = shownView();
        TImageIO io(QStringLiteral("io"), view.get(), nullptr);
        QVERIFY(io.LoadFromFile(m_big));
        QVERIFY(view->PictureDecoding());
        QVERIFY(!view->WholeDecodeStarted());
        view->ClientArea()->repaint();
        QVERIFY(!view->WholeDecodeStarted());
        QTRY_VERIFY(view->WholeDecodeStarted() || !view->PictureDecoding());
        QTRY_VERIFY(!view->PictureDecoding());

        DecodedPhotoCache::Clear();
        TImageView hidden;
        TImageIO hiddenIo(QStringLiteral("io"), &hidden, nullptr);
        QVERIFY(hiddenIo.LoadFromFile(m_big));
        QVERIFY(hidden.PictureDecoding());
        QVERIFY(hidden.WholeDecodeStarted());
    }

    void askingForThePixelsWaitsForTheWholePicture()
    {
        auto view = shownView();
        TImageIO io(QStringLiteral("io"), view.get(), nullptr);
        QVERIFY(io.LoadFromFile(m_big));
        QVERIFY(view->PictureDecoding());
        Picture24 ordinary;
        QVERIFY(ImageFile::load(m_big.toStdString(), ordinary));
        QCOMPARE(view->Bitmap().width(), 2600);
        QVERIFY(!view->PictureDecoding());
        QCOMPARE(view->Bitmap(), ordinary);
        // A second view of the same file shares the pixels at once.
        auto second = shownView();
        TImageIO io2(QStringLiteral("io2"), second.get(), nullptr);
        QVERIFY(io2.LoadFromFile(m_big));
        QVERIFY(!second->PictureDecoding());
        QVERIFY(std::as_const(*second).Bitmap().sharesPixelsWith(std::as_const(*view).Bitmap()));
    }

    void aViewClosedDuringTheDecodeIsSafe()
    {
        for (int i = 0; i < 3; ++i) {
            auto view = shownView();
            TImageIO io(QStringLiteral("io"), view.get(), nullptr);
            QVERIFY(io.LoadFromFile(m_big));
            QVERIFY(view->PictureDecoding());
            QTest::qWait(i * 20);
            view.reset();
            DecodedPhotoCache::Clear();
        }
        // Posts the decode made for the closed views reach nobody.
        QTest::qWait(300);
    }

    void aNewPictureDuringTheDecodeWins()
    {
        auto view = shownView();
        TImageIO io(QStringLiteral("io"), view.get(), nullptr);
        QVERIFY(io.LoadFromFile(m_big));
        Picture24 small(30, 20);
        small.fill(1, 2, 3);
        view->SetBitmap(small);
        QVERIFY(!view->PictureDecoding());
        QTest::qWait(300);
        QCOMPARE(std::as_const(*view).Bitmap(), small);
        QCOMPARE(view->Layout().bitmapWidth(), 30);
    }

    void aWholeDecodeThatFailsIsReportedOnceAndNeverSaved()
    {
        auto view = shownView();
        TImageIO io(QStringLiteral("io"), view.get(), nullptr);
        QSignalSpy lost(view.get(), &TImageView::PictureLost);
        QVERIFY(io.LoadFromFile(m_cut));
        QVERIFY(view->PictureDecoding());
        QVERIFY(view->DecodeFailure().empty());
        QTRY_COMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0).at(0).toString(), QString::fromUtf8(ImageMessages::kCorrupt));
        QCOMPARE(view->DecodeFailure(), std::string(ImageMessages::kCorrupt));
        QVERIFY(!view->PictureDecoding());
        // The stand-in, enlarged to the size laid out, is what is left.
        QCOMPARE(std::as_const(*view).Bitmap().width(), 2700);
        QCOMPARE(view->Layout().bitmapWidth(), 2700);
        // It never goes into a file as if it were the photo.
        const QString copy = m_dir.filePath(QStringLiteral("copia.bmp"));
        QVERIFY(!io.SaveToFile(copy));
        QVERIFY(!QFile::exists(copy));
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
        // A new picture ends the failure.
        Picture24 small(30, 20);
        small.fill(1, 2, 3);
        view->SetBitmap(small);
        QVERIFY(view->DecodeFailure().empty());
        QVERIFY(io.SaveToFile(copy));
    }
};

QTEST_MAIN(FirstSightViewTest)
#include "FirstSightViewTest.moc"
