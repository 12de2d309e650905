// Photos from phones (HEIC, WebP with a Display P3 profile) opened through
// every door the main window has: the open dialog, a drop from a file
// manager and the command line's photo list.
#include "ColourReference.h"
#include "CommandLine.h"
#include "CompositionTestAccess.h"
#include "MainWindowFixture.h"
#include "PhoneTestPictures.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TOpenImageDialog.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// Each test starts the program, writes phone photos with the test pictures helper into the
// program's directory and opens them through one entry point. It then checks the compositions that
// opened and the messages the program reported into m_messages, which stay empty when all went
// well.
class PhonePhotosTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Half pure P3 red, half a P3 skin tone, as a phone stores them.
    static Picture24 p3Photo()
    {
        // 64 by 48 pixels: columns 0 to 31 are red, so pixel (48, 24) lies in the skin-tone half.
        Picture24 p(64, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                p.setPixel(x, y, x < 32 ? 0xFF0000 : 0xC8785A);
        return p;
    }

    QString write(const QString &name, const std::vector<std::uint8_t> &bytes) const
    {
        // AppDir is joined with no separator added.
        const QString path = m_salon->AppDir() + name;
        QFile file(path);
        // A failed open writes nothing but still returns the path, so the failure only shows when
        // the file is opened.
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    const Picture24 &photoOf(int composition) const
    {
        // Compositions are indexed in the order they opened, as the drop test checks for a webp
        // dropped before a heic.
        return parts(F_HAIR->Compositions()[composition])->Image1->Bitmap();
    }

    // The skin half must show the sRGB colour of the P3 value, not the raw
    // value; WebP here is lossless, so exactly so within rounding.
    void expectSkinConverted(const Picture24 &picture, int tolerance)
    {
        QCOMPARE(picture.width(), 64);
        QCOMPARE(picture.height(), 48);
        const std::uint32_t expected = ColourReference::p3ToSrgb(0xC8785A);
        QVERIFY2(ColourReference::distance(picture.pixel(48, 24), expected) <= tolerance,
                 qPrintable(QString::number(picture.pixel(48, 24), 16)));
        // The pixel must also differ from the raw P3 value by at least 10, so a decoder that
        // copied the values and ignored the profile fails even inside the tolerance.
        QVERIFY(ColourReference::distance(picture.pixel(48, 24), 0xC8785A) >= 10);
    }

private slots:
    void init() { StartProgram(1); }

    void cleanup()
    {
        // Runners capture locals by reference, so they are cleared before the next test can show a
        // dialog.
        TOpenImageDialog::SetRunner({});
        CloseProgram();
    }

    void theOpenDialogOpensAHeicWithItsColours()
    {
        const auto p3 = PhoneTestPictures::displayP3Profile();
        const QString heic =
            write(QStringLiteral("IMG_4021.HEIC"), PhoneTestPictures::heic(p3Photo(), 95, 8, 1, {}, p3));
        QString offered;
        // The runner stands in for the user: it records the filter the dialog offers, picks the
        // file, and returning true accepts the dialog.
        TOpenImageDialog::SetRunner([&](TOpenImageDialog &dialog) {
            offered = dialog.Filter();
            dialog.SetFileName(heic);
            return true;
        });
        F_HAIR->MenuItem(QStringLiteral("AbrirFoto1"))->trigger();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY(offered.contains(QStringLiteral("*.heic")));
        QVERIFY(offered.contains(QStringLiteral("*.webp")));
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        // HEVC is lossy: a few levels either way.
        expectSkinConverted(photoOf(0), 4);
    }

    void droppedWebpAndHeicOpenAndABrokenOneIsReported()
    {
        const auto p3 = PhoneTestPictures::displayP3Profile();
        const QString webp =
            write(QStringLiteral("zap.webp"), PhoneTestPictures::webp(p3Photo(), -1, {}, p3));
        // This file gets no profile argument, so only the webp's colours are checked.
        const QString heic = write(QStringLiteral("foto.heif"), PhoneTestPictures::heic(p3Photo(), 95));
        auto cut = PhoneTestPictures::heic(p3Photo(), 95);
        // Half the bytes keep the start of the file but lose the rest of the data, so this file
        // must fail with a message.
        cut.resize(cut.size() / 2);
        const QString broken = write(QStringLiteral("cortada.heic"), cut);
        QMimeData mime;
        // The broken file sits between the two sound ones, so the test shows that one failure
        // doesn't stop the files after it.
        mime.setUrls({QUrl::fromLocalFile(webp), QUrl::fromLocalFile(broken), QUrl::fromLocalFile(heic)});
        // The drag enter is sent first and must be accepted, as a file manager's drop would need.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_HAIR, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(F_HAIR, &drop);
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QCOMPARE(parts(F_HAIR->Compositions()[0])->lblFilename, webp);
        QCOMPARE(parts(F_HAIR->Compositions()[1])->lblFilename, heic);
        // WebP here is lossless, so a tolerance of 1 allows only for rounding in the conversion.
        expectSkinConverted(photoOf(0), 1);
        QCOMPARE(m_messages.size(), 1);
        // Exactly one message, and it names the broken file's fault in the program's own wording.
        QVERIFY2(m_messages[0].contains(QStringLiteral("inválido ou corrompido")), qPrintable(m_messages[0]));
    }

    void photosNamedOnTheCommandLineOpen()
    {
        const QString heic = write(QStringLiteral("cliente.heic"), PhoneTestPictures::heic(p3Photo(), 95));
        // The extension is upper case, so the file type must be recognised whatever the case.
        const QString webp = write(QStringLiteral("cliente.WEBP"), PhoneTestPictures::webp(p3Photo(), 90));
        // The program name comes first, as it would in argv.
        const CommandLine line =
            CommandLine::Parse({QStringLiteral("quenda"), heic, webp}, m_salon->AppDir());
        QVERIFY(line.error.isEmpty());
        for (const QString &photo : line.photos)
            F_HAIR->OpenPhotoFile(photo);
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QVERIFY(m_messages.isEmpty());
        // A width of 64 on both shows each photo decoded at full size.
        QCOMPARE(photoOf(0).width(), 64);
        QCOMPARE(photoOf(1).width(), 64);
    }
};

QTEST_MAIN(PhonePhotosTest)
#include "PhonePhotosTest.moc"
