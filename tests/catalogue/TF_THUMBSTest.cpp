// The catalogue browser through the main window's commands, with real mouse
// and key events on its pages.
#include "TF_THUMBS.h"

#include "BeardControl.h"
#include "BeardView.h"
#include "CompositionTestAccess.h"
#include "ImageFile.h"
#include "MainWindowFixture.h"
#include "ProgramWindows.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TGradientPanel.h"
#include "TMenuItem.h"
#include "TThumbGrid.h"
#include "TThumbNail.h"
#include "TThumbview.h"
#include "TToolItem.h"

#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {
// Tool names indexed by hair-type code: clicking entry i sets HairType to i. Codes 0–6 open tab
// i+1, and code 7 ("BT_Thumbs") opens tab 0, the photos page; escClosesTheBrowserFromAnyPage walks
// the same order.
const char *const kButtons[] = {"BT_CC", "BT_CE", "BT_MC", "BT_ME", "BT_LC", "BT_LE", "BT_M", "BT_Thumbs"};

// Creates or truncates the file and returns true only when every byte was written, so a short
// write fails the QVERIFY around the call. An empty array still gives true once the file opens,
// which is how 7.GIF becomes a zero-length file.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/** Client point of the middle of item `index` of a grid, in widget pixels. */
QPoint itemCentre(TThumbGrid *grid, int index)
{
    // Items are laid out row by row: index % columns picks the column and index / columns the row.
    // For example, index 7 with 3 columns gives x = 4 + 1*104 + 50 = 158 and y = 4 + 2*104 + 50 =
    // 262, before the scroll offsets are subtracted.
    const int columns = grid->Columns();
    const int x = 4 + (index % columns) * 104 + 50 - grid->OffsetX();
    const int y = 4 + (index / columns) * 104 + 50 - grid->OffsetY();
    // The offsets computed above count from the client rectangle, so its top-left is added to give
    // a point in the grid widget's own coordinates, which is what QTest mouse calls expect.
    return grid->ClientRect().topLeft() + QPoint(x, y);
}
} // namespace

// Each private slot is one case, wrapped by init and cleanup. m_messages collects the texts the
// program showed, so an empty list means no message box appeared, and counts such as
// CompositionCount start from zero in every case.
class TF_THUMBSTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Absolute path of category `code` in the main collection, ending with '/' so that a file name
    // can be appended directly. The category name is looked up by the same code that indexes the
    // grids.
    QString category(int code) const
    {
        return m_salon->AppDir() + QStringLiteral("Quenda5/") + TestSalon::Categories()[code] +
               QLatin1Char('/');
    }

    // Triggers the main window's action by its tool name, as a toolbar click would, without
    // synthesising mouse events.
    void click(const char *tool) { F_HAIR->ToolItem(QLatin1String(tool))->trigger(); }

    // ThumbGrid is indexed by category code, not by tab: grid(0) lives on tab 1 because tab 0
    // holds the photos.
    TThumbGrid *grid(int code) const { return F_THUMBS->ThumbGrid[code]; }

    // Bare file names in the grid's own order, which is the catalogue's sort order. The section
    // after the last '/' drops the folder, so the results compare with names such as "10.GIF".
    QStringList gridFiles(int code) const
    {
        QStringList names;
        for (int i = 0; i < grid(code)->ImageCount(); ++i)
            names << grid(code)->ImageFileName(i).section(QLatin1Char('/'), -1);
        return names;
    }

    void openPhoto()
    {
        // Opens the salon's test photo as the first composition. Later counts in a case start from
        // this single composition.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CompositionCount(), 1);
    }

private slots:
    // Every case starts a new program, so a page filled in one case cannot carry its cached
    // listing into the next.
    void init() { StartProgram(2, QSize(1000, 800)); }

    void cleanup() { CloseProgram(); }

    void pagesCaptionsAndCollectionEntries()
    {
        QCOMPARE(F_THUMBS->windowTitle(), QStringLiteral("Viewer Quenda 5.0"));
        // The seven hair pages keep their places; the beards come after them.
        QCOMPARE(F_THUMBS->PageControl1->count(), 9);
        const QStringList captions = {"Fotos",          "Curtos/Claros",  "Curtos/Escuros",
                                      "Médios/Claros",  "Médios/Escuros", "Longos/Claros",
                                      "Longos/Escuros", "Masculinos",     "Barbas"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(F_THUMBS->PageControl1->tabText(i), captions[i]);
        // Both collection entries exist with their function keys. Only the 5.0 one starts checked,
        // and the browser stays hidden until a command opens it.
        TMenuItem *v50 = F_HAIR->MenuItem(QStringLiteral("Visualizador50"));
        TMenuItem *v42 = F_HAIR->MenuItem(QStringLiteral("Visualizador42"));
        QCOMPARE(v50->shortcut(), QKeySequence(Qt::Key_F12));
        QCOMPARE(v42->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(v50->isChecked());
        QVERIFY(!v42->isChecked());
        QVERIFY(!F_THUMBS->isVisible());
    }

    void eachButtonOpensItsPageWithOrWithoutAPhoto()
    {
        for (int code = 0; code < 8; ++code) {
            // GradientPanel1 is shown again on each pass, so every button, not only the first, is
            // checked for hiding it.
            F_HAIR->GradientPanel1->show();
            QVERIFY(F_HAIR->ToolItem(QLatin1String(kButtons[code]))->isEnabled());
            click(kButtons[code]);
            QVERIFY(F_THUMBS->isVisible());
            QVERIFY(!F_HAIR->GradientPanel1->isVisible());
            QCOMPARE(F_HAIR->HairType(), QString::number(code));
            // Hair codes 0–6 land on tabs 1–7; code 7 lands on the photos tab 0.
            QCOMPARE(F_THUMBS->PageControl1->currentIndex(), code == 7 ? 0 : code + 1);
            // The test salon's category folders hold 1.GIF and 2.GIF, so each hair grid lists two
            // items. Code 7 has no grid, so it is skipped.
            if (code < 7)
                QCOMPARE(grid(code)->ImageCount(), 2);
        }
        // The photos page lists the salon's photo, once it is on the screen.
        QTRY_COMPARE(F_THUMBS->Thumbview1->Count(), 1);
        QVERIFY(m_messages.isEmpty());
    }

    void categoryPageShowsOnlyPicturesInHairOrder()
    {
        const QString folder = category(0);
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Claros/10.GIF"),
                                   TestSalon::HairPicture(0, 3)));
        // Each file below fails a different check: a name that is not a GIF, text under a GIF
        // name, a folder named like a picture, a header with no image data, a bitmap renamed to
        // .GIF, and an empty file.
        QVERIFY(writeBytes(folder + QStringLiteral("notes.txt"), "notes"));
        QVERIFY(writeBytes(folder + QStringLiteral("3.GIF"), "a text file saved as a hair"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("4.GIF")));
        QVERIFY(writeBytes(folder + QStringLiteral("5.GIF"), QByteArray("GIF89a\x10\x00\x10\x00", 10)));
        // A picture that is no GIF, under a GIF name: the extension check drops it.
        Picture24 bmp(10, 10);
        QVERIFY(ImageFile::save(QFile::encodeName(folder + QStringLiteral("6.bmp")).toStdString(), bmp).ok);
        QVERIFY(QFile::rename(folder + QStringLiteral("6.bmp"), folder + QStringLiteral("6.GIF")));
        QVERIFY(writeBytes(folder + QStringLiteral("7.GIF"), QByteArray()));
        click("BT_CC");
        // Numbers sort as numbers, not as text, so 10.GIF comes after 2.GIF and is last. The file
        // 5.GIF is neither required nor excluded by these checks.
        QCOMPARE(gridFiles(0).mid(0, 2), (QStringList{"1.GIF", "2.GIF"}));
        QVERIFY(gridFiles(0).contains(QStringLiteral("10.GIF")));
        QVERIFY(!gridFiles(0).contains(QStringLiteral("3.GIF")));
        QVERIFY(!gridFiles(0).contains(QStringLiteral("4.GIF")));
        QVERIFY(!gridFiles(0).contains(QStringLiteral("6.GIF")));
        QVERIFY(!gridFiles(0).contains(QStringLiteral("7.GIF")));
        QCOMPARE(gridFiles(0).last(), QStringLiteral("10.GIF"));
        QVERIFY(m_messages.isEmpty());
    }

    void missingAndEmptyFoldersGiveEmptyPages()
    {
        // Category 6 loses its folder while category 5 keeps an empty one. Both cases are read,
        // and neither may raise a message.
        QVERIFY(QDir(category(6)).removeRecursively());
        for (const QString &name : QDir(category(5)).entryList(QDir::Files))
            QVERIFY(QFile::remove(category(5) + name));
        click("BT_M");
        QCOMPARE(grid(6)->ImageCount(), 0);
        click("BT_LE");
        QCOMPARE(grid(5)->ImageCount(), 0);
        QVERIFY(m_messages.isEmpty());
    }

    void tenOnMediumDarkAsksForHairTenOfCategoryThree()
    {
        // A third picture numbered 10 becomes the grid's item at index 2, since 10 sorts after 1
        // and 2.
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Médios e Escuros/10.GIF"),
                                   TestSalon::HairPicture(3, 4)));
        openPhoto();
        click("BT_ME");
        QCOMPARE(gridFiles(3), (QStringList{"1.GIF", "2.GIF", "10.GIF"}));
        // Clicking index 2 picks 10.GIF. The file number becomes PickedHairId and the new
        // composition's HairNumber, and the page code 3 becomes HairType and lblTipo.
        QTest::mouseClick(grid(3), Qt::LeftButton, {}, itemCentre(grid(3), 2));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(F_THUMBS->PickedHairId, QStringLiteral("10"));
        QCOMPARE(F_HAIR->HairType(), QStringLiteral("3"));
        // Two compositions: the photo opened first, plus the one this choice created.
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        TF_FILHO *made = F_HAIR->Compositions().last();
        QCOMPARE(parts(made)->HairNumber, 10);
        QCOMPARE(parts(made)->lblTipo, QStringLiteral("3"));
        // The browser stays open.
        QVERIFY(F_THUMBS->isVisible());
    }

    void aBeardChosenIsLaidOnTheActiveLookAndTakenOffAgain()
    {
        QVERIFY(QDir().mkpath(m_salon->AppDir() + QStringLiteral("Quenda5/Barbas")));
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Barbas/1.GIF"), TestSalon::HairPicture(6, 1)));
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Barbas/2.GIF"), TestSalon::HairPicture(6, 2)));
        // The browser is opened through its own calls rather than a hair tool, and the beard tab
        // is then selected by its constant.
        F_THUMBS->Present();
        F_THUMBS->ShowPage(-1);
        F_THUMBS->PageControl1->setCurrentIndex(TF_THUMBS::kBeardPage);
        TThumbGrid *beards = F_THUMBS->BeardGrid;
        QCOMPARE(beards->ImageCount(), 2);
        // Without a composition there is nothing to lay it on.
        QTest::mouseClick(beards, Qt::LeftButton, {}, itemCentre(beards, 0));
        QCOMPARE(m_messages, QStringList{QStringLiteral("Abra uma foto e depois escolha uma barba!")});
        m_messages.clear();

        openPhoto();
        TF_FILHO *c = F_HAIR->ActiveComposition();
        // The undo count taken before the click proves that laying the beard adds exactly one
        // undoable step.
        const std::size_t steps = c->Document().UndoCount();
        QTest::mouseClick(beards, Qt::LeftButton, {}, itemCentre(beards, 1));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(F_HAIR->CompositionCount(), 1); // laid on the look, no new window
        const BeardLayer &beard = c->Model().Beard();
        QVERIFY(beard.Present());
        // Item index 1 is 2.GIF, so the beard's number is 2 and its master has that picture's
        // width.
        QCOMPARE(beard.number, 2);
        QCOMPARE(beard.collection, std::string("Quenda5"));
        QCOMPARE(beard.master->width(), TestSalon::HairWidth(2));
        QCOMPARE(c->Document().UndoCount(), steps + 1);
        // The drawn photo has no face and the look shows no hair yet: the
        // beard waits in the middle, and the status bar says so.
        QVERIFY(!c->Model().HairVisible());
        const PhotoRect at = c->Model().BeardPlacement();
        QVERIFY(!at.isEmpty());
        // With no face found, the placement's centre equals the photo's centre on both axes.
        QCOMPARE(at.left + at.width / 2, c->Photo().width() / 2.0);
        QCOMPARE(at.top + at.height / 2, c->Photo().height() / 2.0);
        QCOMPARE(F_HAIR->statusBar()->currentMessage(), QString::fromUtf8(BeardControl::kNoFace));
        QVERIFY(c->Beard()->View()->isVisible());

        F_HAIR->MenuItem(QStringLiteral("RemoverBarba1"))->trigger();
        QVERIFY(!c->Model().Beard().Present());
        QVERIFY(!c->Beard()->View()->isVisible());
        // A second removal, with no beard present, must show kNoBeard and change nothing.
        F_HAIR->MenuItem(QStringLiteral("RemoverBarba1"))->trigger();
        QCOMPARE(m_messages, QStringList{QString::fromUtf8(BeardControl::kNoBeard)});
        m_messages.clear();
        // A step back puts it where it was.
        F_HAIR->MenuItem(QStringLiteral("DesfazerCabelo1"))->trigger();
        // Undo restores the same rectangle saved in `at`, not just the beard's presence.
        QCOMPARE(c->Model().BeardPlacement(), at);
        QVERIFY(c->Beard()->View()->isVisible());
        // The shade chart colours the beard with the hair, in one step.
        ShadeRecipe copper;
        copper.shade = {7, "4", "Louro Médio Acobreado", 0xA0522D};
        // One shade change recolours both the hair and the beard but records a single undo step.
        // Afterwards the beard's picture differs from its master.
        const std::size_t before = c->Document().UndoCount();
        c->ApplyShade(copper);
        QCOMPARE(c->Model().Shade(), copper);
        QCOMPARE(c->Model().Beard().shade, copper);
        QVERIFY(c->Model().Beard().picture && !(*c->Model().Beard().picture == *c->Model().Beard().master));
        QCOMPARE(c->Document().UndoCount(), before + 1);
        // No face to fit it to: it stays.
        F_HAIR->MenuItem(QStringLiteral("AjustarBarba1"))->trigger();
        QCOMPARE(m_messages, QStringList{QString::fromUtf8(BeardControl::kFitNoFace)});
        QCOMPARE(c->Model().BeardPlacement(), at);
    }

    void choosingWithoutAPhotoShowsTheMessage()
    {
        click("BT_CE");
        QTest::mouseClick(grid(1), Qt::LeftButton, {}, itemCentre(grid(1), 0));
        // With no composition open, a hair pick shows this message and creates nothing.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Abra uma foto e depois escolha um cabelo!")});
        QCOMPARE(F_HAIR->CompositionCount(), 0);
    }

    void rightKeyChoosesTheNextHairAsAClickWould()
    {
        openPhoto();
        click("BT_MC");
        QTest::mouseClick(grid(2), Qt::LeftButton, {}, itemCentre(grid(2), 0));
        QCOMPARE(F_HAIR->CompositionCount(), 2);
        QCOMPARE(parts(F_HAIR->Compositions().last())->HairNumber, 1);
        // The new composition is active; the grid keeps the keyboard when
        // it is given back to it, as a user clicking into the browser does.
        grid(2)->setFocus();
        // Right moves the selection from 0 to 1 and chooses it as a click would. This makes a
        // third composition, with hair 2 and page code 2.
        QTest::keyClick(grid(2), Qt::Key_Right);
        QCOMPARE(grid(2)->SelectedImage(), 1);
        QCOMPARE(F_HAIR->CompositionCount(), 3);
        QCOMPARE(parts(F_HAIR->Compositions().last())->HairNumber, 2);
        QCOMPARE(parts(F_HAIR->Compositions().last())->lblTipo, QStringLiteral("2"));
    }

    void hoverShowsTheFileInTheCaption()
    {
        click("BT_CC");
        QTest::mouseMove(grid(0), itemCentre(grid(0), 1));
        // An explicit QMouseEvent, sent straight to the grid, makes the hover handling run whether
        // or not the cursor move produced an event.
        QMouseEvent move(QEvent::MouseMove, QPointF(itemCentre(grid(0), 1)),
                         grid(0)->mapToGlobal(QPointF(itemCentre(grid(0), 1))), Qt::NoButton, Qt::NoButton,
                         {});
        QApplication::sendEvent(grid(0), &move);
        // Hovering item 1 puts its full path, ending in 2.GIF, after "Viewer - " in the caption.
        QCOMPARE(F_THUMBS->windowTitle(),
                 QStringLiteral("Viewer - ") + category(0) + QStringLiteral("2.GIF"));
        // Over empty space the caption stays.
        QMouseEvent away(QEvent::MouseMove, QPointF(600, 300), grid(0)->mapToGlobal(QPointF(600, 300)),
                         Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(grid(0), &away);
        QCOMPARE(F_THUMBS->windowTitle(),
                 QStringLiteral("Viewer - ") + category(0) + QStringLiteral("2.GIF"));
    }

    // Pages cache their listing: a filled page is not read again on reopening, but switching
    // collection re-reads it.
    void filledPageIsNotReadAgainAndASwitchReReads()
    {
        const QDir root(m_salon->AppDir());
        // A second collection with three pictures gives the later switch a different count to
        // show.
        QVERIFY(root.mkpath(QStringLiteral("Quenda42/Curtos e Claros")));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda42/Curtos e Claros/%1.GIF").arg(n),
                                       TestSalon::HairPicture(1, n)));
        click("BT_CC");
        QCOMPARE(grid(0)->ImageCount(), 2);
        // This 3.GIF is written after the page was filled. Reopening the browser keeps the cached
        // count of 2.
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Claros/3.GIF"),
                                   TestSalon::HairPicture(0, 3)));
        F_THUMBS->close();
        click("BT_CC");
        QCOMPARE(grid(0)->ImageCount(), 2);

        // The switch sets HairType to 7, changes the folder and caption, swaps the checks and
        // keeps the browser visible.
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();
        QCOMPARE(F_HAIR->HairType(), QStringLiteral("7"));
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda42"));
        QCOMPARE(F_THUMBS->windowTitle(), QStringLiteral("Viewer Pelvane Collection I"));
        QVERIFY(F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->isChecked());
        QVERIFY(!F_HAIR->MenuItem(QStringLiteral("Visualizador50"))->isChecked());
        QVERIFY(F_THUMBS->isVisible());
        click("BT_CC");
        // Three items from the other collection prove the page was read again.
        QCOMPARE(grid(0)->ImageCount(), 3);
        QVERIFY(grid(0)->ImageFileName(0).contains(QStringLiteral("/Quenda42/Curtos e Claros/")));

        F_HAIR->MenuItem(QStringLiteral("Visualizador50"))->trigger();
        QCOMPARE(F_THUMBS->windowTitle(), QStringLiteral("Viewer Quenda 5.0"));
        // Switching back also re-reads, so the 3.GIF written earlier now shows.
        click("BT_CC");
        // Read from disk again: the file added meanwhile is there now.
        QCOMPARE(grid(0)->ImageCount(), 3);
        QVERIFY(grid(0)->ImageFileName(0).contains(QStringLiteral("/Quenda5/Curtos e Claros/")));
    }

    void openingAPhotoFromFileReturnsToTheMainCollection()
    {
        F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->trigger();
        const QDir root(m_salon->AppDir());
        QVERIFY(root.mkpath(QStringLiteral("Quenda42/Masculinos")));
        QVERIFY(
            m_salon->WriteHair(QStringLiteral("Quenda42/Masculinos/1.GIF"), TestSalon::HairPicture(6, 1)));
        click("BT_M");
        QCOMPARE(grid(6)->ImageCount(), 1);
        // Opening a photo from a file returns to the main collection and re-lists the page in
        // view. Grid 6 then shows the main collection's two pictures.
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(F_HAIR->CatalogueFolder(), QStringLiteral("Quenda5"));
        QVERIFY(F_HAIR->MenuItem(QStringLiteral("Visualizador50"))->isChecked());
        QVERIFY(!F_HAIR->MenuItem(QStringLiteral("Visualizador42"))->isChecked());
        QCOMPARE(F_THUMBS->windowTitle(), QStringLiteral("Viewer Quenda 5.0"));
        // The shown page is listed again from the main collection.
        QCOMPARE(grid(6)->ImageCount(), 2);
        QVERIFY(grid(6)->ImageFileName(0).contains(QStringLiteral("/Quenda5/")));
        // Already on the main collection: nothing is read again.
        click("BT_CE");
        const int before = grid(1)->ImageCount();
        // The collection is already the main one here, so this 3.GIF stays unseen and the count
        // does not change.
        QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/Curtos e Escuros/3.GIF"),
                                   TestSalon::HairPicture(1, 3)));
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        QCOMPARE(grid(1)->ImageCount(), before);
    }

    void escClosesTheBrowserFromAnyPage()
    {
        for (int code = 0; code < 8; ++code) {
            click(kButtons[code]);
            QVERIFY(F_THUMBS->isVisible());
            // The key goes to the widget holding the page's content: a hair grid for codes 0–6,
            // the photos view for code 7. QVERIFY2 names the button when the browser stays open.
            QWidget *target = code < 7 ? static_cast<QWidget *>(grid(code)) : F_THUMBS->Thumbview1;
            QTest::keyClick(target, Qt::Key_Escape);
            QVERIFY2(!F_THUMBS->isVisible(), kButtons[code]);
        }
    }

    void photosPageOpensAPhotoAndSelectsTheMoveTool()
    {
        // A second photo saved in the application folder makes the view list two, with this one as
        // thumb 0 and the salon's photo as thumb 1.
        QVERIFY(ImageFile::save(
                    QFile::encodeName(m_salon->AppDir() + QStringLiteral("Cliente.png")).toStdString(),
                    TestSalon::Photo())
                    .ok);
        click("BT_Thumbs");
        TThumbview *view = F_THUMBS->Thumbview1;
        // QTRY_COMPARE polls until the count arrives, since the view fills after it is shown.
        QTRY_COMPARE(view->Count(), 2);
        QCOMPARE(view->Thumb(0)->Title(), QStringLiteral("Cliente.png"));
        // A click away from the thumbnails does nothing.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(400, 300));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        // A click inside thumb 1 opens that photo as the only composition. It also sets PickedFile
        // and HairType 0, checks the move tool, and leaves HandOff().FromFile false.
        QTest::mouseClick(view->Thumb(1), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(F_HAIR->CompositionCount(), 1);
        QCOMPARE(F_THUMBS->PickedFile, m_salon->PhotoPath());
        QCOMPARE(F_HAIR->HairType(), QStringLiteral("0"));
        QVERIFY(F_HAIR->ToolItem(QStringLiteral("BT_SCROLL"))->isChecked());
        QVERIFY(!F_HAIR->HandOff().FromFile);
    }

    void photoThatCannotBeOpenedGivesTheEnginesMessage()
    {
        // Text under a .jpg name still gets a thumbnail entry but cannot be opened.
        QVERIFY(writeBytes(m_salon->AppDir() + QStringLiteral("Avaria.jpg"), "this is not a photograph"));
        click("BT_Thumbs");
        TThumbview *view = F_THUMBS->Thumbview1;
        QTRY_COMPARE(view->Count(), 2);
        QCOMPARE(view->Thumb(0)->Title(), QStringLiteral("Avaria.jpg"));
        // The failure produces a single message and no composition. The message is the engine's
        // kCorrupt text, a newline, then the path with native separators.
        QTest::mouseClick(view->Thumb(0), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(F_HAIR->CompositionCount(), 0);
        QCOMPARE(m_messages.size(), 1);
        // The engine's message, then the file it is about.
        QCOMPARE(m_messages.first(),
                 QString::fromUtf8(ImageMessages::kCorrupt) + QLatin1Char('\n') +
                     QDir::toNativeSeparators(m_salon->AppDir() + QStringLiteral("Avaria.jpg")));
    }
};

// QTEST_MAIN supplies main() with an application object for the widget tests. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TF_THUMBSTest)
#include "TF_THUMBSTest.moc"
