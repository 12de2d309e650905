// The on-screen sheet's pictures pass through one file of fixed name in the
// salon folder, which a second program on the same salon writes as well.
// Whatever another program leaves in it between our write and our read,
// each cell shows the composition it stands for.
#include "ImageFile.h"
#include "PrintCommands.h"
#include "PrintHost.h"
#include "TF_PREVIEW.h"
#include "TF_PREVIEW2.h"
#include "TRasterIMG.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
Picture24 solid(int width, int height, std::uint32_t rgb)
{
    Picture24 p(width, height);
    p.fill(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    return p;
}

/** Two compositions; `intruder` decides what lands in the transfer file
 *  after each of our writes, as another program's write would. */
class TwoCompositions : public PrintHost
{
public:
    explicit TwoCompositions(QString transfer) : m_transfer(std::move(transfer)) {}

    std::function<void(const QString &file)> intruder;
    int writes = 0;

    static Picture24 Composition(int index)
    {
        return solid(60 + 20 * index, 80, index == 0 ? 0xc03020u : 0x2040d0u);
    }

    int PrintableCount() const override { return 2; }
    Picture24 CompositionSnapshot(int index) override { return Composition(index); }
    Picture24 ActiveSnapshot() override { return Composition(0); }
    void FinishResizeInProgress() override {}
    void HideColourPanel() override {}
    void SetScratch(const Picture24 &picture) override { m_scratch = picture; }
    const Picture24 &Scratch() const override { return m_scratch; }
    ImageStatus WriteScratchBitmap(const QString &fileName) override
    {
        ++writes;
        const ImageStatus status = ImageFile::save(fileName.toStdString(), m_scratch);
        if (status && intruder)
            intruder(fileName);
        return status;
    }
    QString PreviewTransferFile() const override { return m_transfer; }
    void ShowMessage(const QString &, const QString &) override { ++messages; }
    QString TranslateText(const QString &text) const override { return text; }
    QWidget *DialogParent() override { return nullptr; }

    int messages = 0;

private:
    QString m_transfer;
    Picture24 m_scratch;
};
} // namespace

class PreviewTransferTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        F_PREVIEW = new TF_PREVIEW;
        F_PREVIEW2 = new TF_PREVIEW2(m_dir.path() + QLatin1Char('/'));
    }
    void cleanup()
    {
        delete F_PREVIEW;
        F_PREVIEW = nullptr;
        delete F_PREVIEW2;
        F_PREVIEW2 = nullptr;
    }

    void eachCellShowsItsOwnCompositionThroughTheFile()
    {
        TwoCompositions host(m_dir.path() + QStringLiteral("/Test.BMP"));
        PrintCommands(host).FillSheets();
        QCOMPARE(host.writes, 2);
        for (int k = 0; k < 2; ++k)
            QVERIFY(F_PREVIEW2->Cell(k + 1)->Picture().Picture() == TwoCompositions::Composition(k));
        // The file holds the last picture that passed, as before.
        Picture24 last;
        QVERIFY(ImageFile::load(host.PreviewTransferFile().toStdString(), last));
        QVERIFY(last == TwoCompositions::Composition(1));
    }

    void anotherProgramsPictureInTheFileNeverReachesACell()
    {
        TwoCompositions host(m_dir.path() + QStringLiteral("/Test.BMP"));
        // Another client's picture, of either the same size or another.
        int turn = 0;
        host.intruder = [&turn](const QString &file) {
            const Picture24 other = solid(turn++ % 2 ? 60 : 75, 80, 0x10f010u);
            QVERIFY(ImageFile::save(file.toStdString(), other));
        };
        PrintCommands(host).FillSheets();
        QCOMPARE(turn, 2);
        for (int k = 0; k < 2; ++k)
            QVERIFY(F_PREVIEW2->Cell(k + 1)->Picture().Picture() == TwoCompositions::Composition(k));
        QCOMPARE(host.messages, 0);
    }

    void aCutFileInTheWayStillShowsTheComposition()
    {
        TwoCompositions host(m_dir.path() + QStringLiteral("/Test.BMP"));
        host.intruder = [](const QString &file) { QVERIFY(QFile::resize(file, 100)); };
        PrintCommands(host).FillSheets();
        for (int k = 0; k < 2; ++k)
            QVERIFY(F_PREVIEW2->Cell(k + 1)->Picture().Picture() == TwoCompositions::Composition(k));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(PreviewTransferTest)
#include "PreviewTransferTest.moc"
