// "Importar Cabelo..." in the real main window: the menu entry, the import
// into the active composition's category, the new hair reached with Right,
// Left and replay, the call a catalogue page makes, and the bad inputs.
#include "CompositionTestAccess.h"
#include "HairImport.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "ProgramWindows.h"
#include "TBitBtn.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TF_THUMBS.h"
#include "THairImportDialog.h"
#include "TImage.h"
#include "TImageView.h"
#include "TMenuItem.h"
#include "TOpenImageDialog.h"
#include "TThumbGrid.h"
#include "TToolItem.h"
#include "TestSalon.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// A brown lock of hair on a plain blue backdrop, 300 x 420.
Picture24 lockOnBackdrop()
{
    // The lock covers columns 60 to 239 and rows 40 to 379, a 180 x 340 block; the import test
    // later expects the written hair to be those 340 rows plus a margin above and below.
    Picture24 p(300, 420);
    p.fill(0x30, 0x60, 0xD0);
    for (int y = 40; y < 380; ++y)
        for (int x = 60; x < 240; ++x)
            p.setPixel(x, y, 0x5A3218 + ((x + y) % 7));
    return p;
}

} // namespace

// Drives the import command through the real main window, with the open dialog and the import
// dialog replaced by runners so no person is asked; each slot starts from a freshly prepared salon
// and program.
class HairImportCommandTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Path of the lock picture written in init, the file most slots hand to the open dialog.
    QString m_picture;
    // Category the import dialog reported when the runner last ran; -1 until a runner has run.
    int m_dialogCategory = -1;
    // Whether the import dialog had found hair when the runner reached its button.
    bool m_dialogHadHair = false;

    QString categoryFolder(int category, const QString &collection = QStringLiteral("Quenda5")) const
    {
        // AppDir is joined with no separator added, as the picture path in init is.
        return m_salon->AppDir() + collection + QLatin1Char('/') + TestSalon::Categories().at(category);
    }

    // Installs runners for both dialogs so the next import opens `file` without a chooser; with
    // moveSlider, one Page Up on the tolerance slider must change the tolerance or the dialog is
    // reported as not accepted.
    void answerWith(const QString &file, bool moveSlider = true)
    {
        TOpenImageDialog::SetRunner([file](TOpenImageDialog &d) {
            d.SetFileName(file);
            return true;
        });
        THairImportDialog::SetRunner([this, moveSlider](THairImportDialog &d) {
            m_dialogCategory = d.Category();
            d.show();
            if (moveSlider) {
                const int before = d.Tolerance();
                QTest::keyClick(d.TB_TOLERANCIA, Qt::Key_PageUp);
                if (d.Tolerance() == before)
                    return false;
            }
            m_dialogHadHair = d.HasHair();
            // The button is disabled without hair; an accept then still
            // reaches the write, which must refuse it.
            if (d.BT_IMPORTAR->isEnabled())
                QTest::mouseClick(d.BT_IMPORTAR, Qt::LeftButton);
            else
                d.accept();
            // The runner's answer is whether the dialog ended accepted, whether by the button or
            // by accept().
            return d.result() == QDialog::Accepted;
        });
    }

private slots:
    void init()
    {
        PrepareSalon(3);
        // Written beside the salon, outside every category folder, so it is never counted as a
        // hair.
        m_picture = m_salon->AppDir() + QStringLiteral("Mecha.png");
        QVERIFY(ImageFile::save(m_picture.toStdString(), lockOnBackdrop()));
        OpenProgramWindows(QSize(1200, 900));
        F_HAIR->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F_HAIR));
    }

    void cleanup()
    {
        CloseProgram();
        // Cleared after the program closes so no runner from this slot drives a later one.
        TOpenImageDialog::SetRunner({});
        THairImportDialog::SetRunner({});
    }

    void theEntryFollowsTheCollectionAndFitEntries()
    {
        TMenuItem *entry = F_HAIR->MenuItem(QStringLiteral("ImportarCabelo1"));
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("&Importar Cabelo..."));
        // The entry must come after Visualizador42 and GravarAjuste1 in the menu at index 2.
        const QList<QAction *> actions = F_HAIR->MenuAction(2)->menu()->actions();
        const auto at = [&](const char *name) {
            return actions.indexOf(F_HAIR->MenuItem(QString::fromLatin1(name)));
        };
        QVERIFY(at("Visualizador42") >= 0);
        QVERIFY(at("GravarAjuste1") > at("Visualizador42"));
        QVERIFY(at("ImportarCabelo1") > at("GravarAjuste1"));
        // Usable with no photo open.
        QVERIFY(entry->isEnabled());
    }

    // The button of a hair page imports into that page's category and the
    // page shows the new hair at once.
    void theBrowsersButtonImportsIntoItsPageAndRefillsIt()
    {
        F_HAIR->ToolItem(QStringLiteral("BT_ME"))->trigger(); // "Médios e Escuros", code 3
        QVERIFY(F_THUMBS->isVisible());
        // The salon starts with three hairs in category 3, so the import must write the next
        // number, 4.GIF.
        const int before = F_THUMBS->ThumbGrid[3]->ImageCount();
        QCOMPARE(before, 3);
        answerWith(m_picture);
        TBitBtn *button = F_THUMBS->BT_Importar[3];
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        // Joining the messages puts every one of them in the failure text.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(m_dialogCategory, 3);
        QVERIFY(QFile::exists(categoryFolder(3) + QStringLiteral("/4.GIF")));
        QCOMPARE(F_THUMBS->ThumbGrid[3]->ImageCount(), before + 1);
        // The new hair is appended at index `before`, the end of the page.
        QVERIFY(F_THUMBS->ThumbGrid[3]->ImageFileName(before).endsWith(QStringLiteral("/4.GIF")));
        F_THUMBS->close();
    }

    void anImportedHairIsReachedWithRightLeftAndReplay()
    {
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        // These fields choose category 2 and collection Quenda5 as the import target; the dialog's
        // category confirms it.
        parts(c)->lblTipo = QStringLiteral("2");
        parts(c)->Hair = QStringLiteral("Quenda5");
        answerWith(m_picture);
        F_HAIR->MenuItem(QStringLiteral("ImportarCabelo1"))->trigger();
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(m_dialogCategory, 2);
        const QString written = categoryFolder(2) + QStringLiteral("/4.GIF");
        QVERIFY(QFile::exists(written));

        Picture24 hair;
        std::uint32_t key = 0;
        QVERIFY(ImageFile::loadGif(written.toStdString(), hair, key));
        // Around the cut-out the backdrop is white, and the height is the lock's 340 rows plus
        // kMargin on each side.
        QCOMPARE(hair.pixel(0, hair.height() - 1), 0xFFFFFFu);
        QCOMPARE(hair.height(), 340 + 2 * HairCutout::kMargin);

        // In category 0 of the photo, step to the new hair in category 2.
        F_HAIR->FecharTudo1Click();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        parts(c)->lblTipo = QStringLiteral("2");
        c->setFocus();
        // Three presses of Right reach hair number 4, the imported one, whose bitmap has the
        // written GIF's size.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(c, Qt::Key_Right);
        QCOMPARE(parts(c)->HairNumber, 4);
        QCOMPARE(parts(c)->ImageAux2->Bitmap().width(), hair.width());
        QCOMPARE(parts(c)->ImageAux2->Bitmap().height(), hair.height());
        QTest::keyClick(c, Qt::Key_Left);
        QCOMPARE(parts(c)->HairNumber, 3);
        // Replay shows the next hair in a new window: the imported one.
        F_HAIR->Replay1Click();
        TF_FILHO *replayed = F_HAIR->ActiveComposition();
        // Replay opens a new composition window rather than reusing this one.
        QVERIFY(replayed != c);
        QCOMPARE(parts(replayed)->HairNumber, 4);
        QCOMPARE(parts(replayed)->ImageAux2->Bitmap().height(), hair.height());
        QCOMPARE(m_messages, QStringList());
    }

    void aCataloguePageImportsIntoItsOwnCategoryAndCollection()
    {
        // No slider move: the tolerance stays as the dialog opened it.
        answerWith(m_picture, false);
        QList<int> refilled;
        // As a page sees the main window.
        HairImportHost *host = F_HAIR;
        // The callback gets the number of the written hair: 1 in the empty category 5 of Quenda42,
        // then 2 on the second import.
        QVERIFY(host->ImportHair(QStringLiteral("Quenda42"), 5, [&](int n) { refilled << n; }));
        QCOMPARE(m_dialogCategory, 5);
        QCOMPARE(refilled, QList<int>({1}));
        QVERIFY(QFile::exists(categoryFolder(5, QStringLiteral("Quenda42")) + QStringLiteral("/1.GIF")));
        QVERIFY(host->ImportHair(QStringLiteral("Quenda42"), 5, [&](int n) { refilled << n; }));
        QCOMPARE(refilled, QList<int>({1, 2}));
        // The default collection's category 5 gets no 4.GIF from imports aimed at Quenda42.
        QVERIFY(!QFile::exists(categoryFolder(5) + QStringLiteral("/4.GIF")));
    }

    void badInputsAreToldAndWriteNothing()
    {
        const QString folder = categoryFolder(0);
        // Hidden files are counted too, so any file an import leaves behind shows in the final
        // count.
        const int before = QDir(folder).entryList(QDir::Files | QDir::Hidden).size();

        // Not a picture.
        const QString broken = m_salon->AppDir() + QStringLiteral("quebrada.png");
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
        f.close();
        answerWith(broken);
        QVERIFY(!F_HAIR->ImportHair(QString(), 0));
        QCOMPARE(m_messages.size(), 1);
        // An unreadable picture gives exactly one message, starting with kUnreadable.
        QVERIFY(m_messages.last().startsWith(QString::fromUtf8(HairImport::kUnreadable)));

        // All backdrop.
        Picture24 plain(200, 200);
        plain.fill(0x30, 0x60, 0xD0);
        const QString empty = m_salon->AppDir() + QStringLiteral("vazia.png");
        QVERIFY(ImageFile::save(empty.toStdString(), plain));
        answerWith(empty);
        QVERIFY(!F_HAIR->ImportHair(QString(), 0));
        // The whole picture is backdrop, so the dialog found no hair and its button is disabled;
        // the runner's accept() then reaches the write, which refuses it with kNoHair.
        QVERIFY(!m_dialogHadHair);
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages.last(), QString::fromUtf8(HairImport::kNoHair));

        // The category folder is a file.
        const QString blocked = m_salon->AppDir() + QStringLiteral("Bloqueada");
        QVERIFY(QDir().mkpath(blocked + QLatin1Char('/') + TestSalon::Categories().at(1)));
        QVERIFY(QDir(blocked).removeRecursively());
        QFile block(blocked);
        QVERIFY(block.open(QIODevice::WriteOnly));
        // Bloqueada ends up a plain empty file, so no category folder can be made under it.
        block.close();
        answerWith(m_picture);
        QVERIFY(!F_HAIR->ImportHair(QStringLiteral("Bloqueada"), 1));
        QCOMPARE(m_messages.size(), 3);
        QVERIFY(m_messages.last().startsWith(QString::fromUtf8(HairImport::kCannotWrite)));

        // Cancelled: nothing at all.
        THairImportDialog::SetRunner([](THairImportDialog &) { return false; });
        QVERIFY(!F_HAIR->ImportHair(QString(), 0));
        QCOMPARE(m_messages.size(), 3);
        // Across all four attempts, no file was left in category 0.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), before);
    }
};

QTEST_MAIN(HairImportCommandTest)
#include "HairImportCommandTest.moc"
