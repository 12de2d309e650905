// The retouch editor on its own, driven by real mouse and key events, with
// a host that records what comes back.
#include "TF_DRAW.h"

#include "ImageCursors.h"
#include "ImageFile.h"
#include "PictureImage.h"
#include "RetouchHost.h"
#include "TColorComboBoxEx.h"
#include "TImageView.h"
#include "TLineWidthComboBox.h"
#include "TMenuItem.h"
#include "TShape.h"
#include "TSpeedButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Background colour of every picture the tests hand in. A pixel that still holds it shows the pen
// never reached there, and at 363 the screen shows it as QColor(0, 0xFF, 0).
constexpr std::uint32_t kKey = 0x00FF00;

// Builds a w by h picture in one colour, splitting the packed value into bytes with red from the
// top byte, in the order fill takes them.
Picture24 filled(int w, int h, std::uint32_t rgb)
{
    Picture24 p(w, h);
    p.fill(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
    return p;
}

// Stands where the program that opens the editor would be. It keeps a copy of every picture
// returned or printed and every message text, and lets a test decide whether a return is taken and
// whether printing is offered.
class RecordingHost : public RetouchHost
{
public:
    // Records the picture even when `accept` is false, so a refused return still counts in
    // `returned`, as returnButtonHandsThePictureBackAndCloses expects with two entries after one
    // refusal and one acceptance.
    bool ReturnRetouch(Picture24 &picture) override
    {
        returned.push_back(picture);
        return accept;
    }
    // Only the first argument is kept; the file tests look for the failing path inside it.
    void ShowMessage(const QString &text, const QString &) override { messages << text; }
    // Read when the host is set: printEntryWaitsForAPrinter sets canPrint and then calls SetHost
    // again before the Print entry turns on.
    bool CanPrintPicture() const override { return canPrint; }
    void PrintPicture(const Picture24 &picture) override { printed.push_back(picture); }

    // True by default, so the return button closes the editor unless a test refuses.
    bool accept = true;
    bool canPrint = false;
    std::vector<Picture24> returned;
    std::vector<Picture24> printed;
    QStringList messages;
};

// Answers the next file dialog of this name with `path` typed into its name
// field, or cancels it when the path is empty. The count of dialogs seen is
// shared, so it stays valid however long the answer waits.
QTimer *answerFileDialogs(const QString &name, const QString &path, std::shared_ptr<int> asked)
{
    // Parented to the application rather than to the editor, so it outlives the editor's dialogs.
    // It polls every 10 ms because the dialog runs modally and the triggering call only returns
    // once the dialog has been answered.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    // The lambda copies the name, the path, the shared counter and the timer pointer, so it needs
    // nothing from the caller's frame.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            // Skips other windows, hidden dialogs and dialogs with another object name, which is
            // how the open and save dialogs are told apart.
            if (!dialog || !dialog->isVisible() || dialog->objectName() != name)
                continue;
            if (!path.isEmpty()) {
                // The editor's dialogs are Qt's own widget dialogs (designedParts checks
                // DontUseNativeDialog), so the name field can be found by its object name and
                // typed into.
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(path);
                // A dialog shown again may still be reloading its folder and
                // put back the file chosen before: answer once it holds ours.
                if (dialog->selectedFiles().value(0) != path)
                    return;
            }
            // Counted before the dialog closes, so the caller sees the new count as soon as its
            // trigger() returns.
            ++*asked;
            // Stopping and deleting answers each dialog only once; deleteLater is needed because
            // this runs inside the timer's own timeout.
            timer->stop();
            timer->deleteLater();
            if (path.isEmpty())
                dialog->reject();
            else
                QMetaObject::invokeMethod(dialog, "accept");
            return;
        }
    });
    timer->start();
    // Handed back so the test can watch it. A timer that never found its dialog is deleted in
    // cleanup.
    return timer;
}

// Reads the file back through ImageFile for comparison with the editor's bitmap. The path goes
// through the file system's encoding. The load result is not checked, so a failed read shows up as
// a mismatch.
Picture24 load(const QString &path)
{
    Picture24 p;
    ImageFile::load(QFile::encodeName(path).toStdString(), p);
    return p;
}
} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it.
class TF_DRAWTest : public QObject
{
    Q_OBJECT

private:
    // A fresh editor for each test, made in init and deleted in cleanup.
    TF_DRAW *m_draw = nullptr;
    // Reset by assignment in init, so records never carry from one test to the next.
    RecordingHost m_host;
    // The image view's drawing surface. Mouse events go here, so their positions are view pixels,
    // not picture pixels.
    QWidget *client() const { return m_draw->Image->ClientArea(); }

    void press(Qt::MouseButton button, QPoint at) { QTest::mousePress(client(), button, {}, at); }
    // Builds the move event itself so it carries the held buttons. The event is sent straight to
    // the drawing surface and delivered at once, without moving the real pointer.
    void dragTo(Qt::MouseButtons held, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(client()->mapToGlobal(at)), Qt::NoButton,
                         held, Qt::NoModifier);
        QApplication::sendEvent(client(), &move);
    }
    void release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(client(), button, {}, at); }
    // Reads a picture pixel as 0xRRGGBB in picture coordinates, so scrolled and zoomed tests must
    // convert view points themselves.
    std::uint32_t at(int x, int y) const { return m_draw->Image->Bitmap().pixel(x, y); }
    // QPointer turns null once a timer has answered and deleted itself, so cleanup's delete of it
    // does nothing.
    QList<QPointer<QTimer>> m_watchers;
    void watch(QTimer *timer) { m_watchers << timer; }

private slots:
    // The editor is shown and exposed before each test, so mouse events, keys and screen grabs
    // reach a real window. It starts on a 200 by 150 picture in the key colour.
    void init()
    {
        m_host = RecordingHost();
        m_draw = new TF_DRAW(QStringLiteral("/nonexistent/"));
        m_draw->SetHost(&m_host);
        m_draw->SetPicture(filled(200, 150, kKey));
        m_draw->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_draw));
    }
    // Leftover answer timers go first, so none fires at a dialog of the next test.
    void cleanup()
    {
        for (const QPointer<QTimer> &t : std::as_const(m_watchers))
            delete t.data();
        m_watchers.clear();
        delete m_draw;
        m_draw = nullptr;
    }

    // Uses its own editor on the stack rather than m_draw, so every check sees the window exactly
    // as constructed, before any picture is set.
    void designedParts()
    {
        TF_DRAW fresh(QStringLiteral("/nonexistent/"));
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Retoque Quenda"));
        QCOMPARE(fresh.size(), QSize(593, 442));
        QCOMPARE(fresh.Panel1->height(), 40);
        // Left edges in increasing order, which fixes the toolbar's order from left to right.
        const std::pair<QWidget *, int> order[] = {
            {fresh.Shape1, 11},        {fresh.UndoButton, 44},        {fresh.SpeedButton1, 82},
            {fresh.GotasButton, 109},  {fresh.ColorComboBoxEx1, 149}, {fresh.LineWidthComboBox1, 205},
            {fresh.QuendaButton1, 292}};
        for (const auto &[widget, x] : order)
            QCOMPARE(widget->x(), x);
        QCOMPARE(fresh.Shape1->size(), QSize(26, 26));
        QCOMPARE(fresh.ColorComboBoxEx1->width(), 50);
        QCOMPARE(fresh.LineWidthComboBox1->width(), 65);
        QCOMPARE(fresh.Shape1->Hint(), QStringLiteral("Cor Ativa"));
        QCOMPARE(fresh.UndoButton->Hint(), QStringLiteral("Desfazer"));
        QCOMPARE(fresh.QuendaButton1->Hint(), QStringLiteral("Retornar Retoque ao Quenda"));
        QCOMPARE(fresh.ColorComboBoxEx1->Hint(), QStringLiteral("Cores Opcionais"));
        QCOMPARE(fresh.LineWidthComboBox1->Hint(), QStringLiteral("Largura da Linha"));
        QCOMPARE(fresh.GotasButton->Hint(), QStringLiteral("Dropper"));
        QCOMPARE(fresh.SpeedButton1->Hint(), QStringLiteral("Draw"));
        QVERIFY(fresh.SpeedButton1->isChecked());
        QVERIFY(!fresh.DropperMode());
        // White from the blank snapshot, width 20 of 30.
        QCOMPARE(fresh.ColorComboBoxEx1->ColorValue(), QColor(Qt::white));
        QCOMPARE(fresh.Shape1->BrushColor(), QColor(Qt::white));
        QCOMPARE(fresh.Model().PenColour(), 0xFFFFFFu);
        QCOMPARE(fresh.LineWidthComboBox1->MaxLineWidth(), 30);
        QCOMPARE(fresh.LineWidthComboBox1->GetLineWidth(), 20);
        QCOMPARE(fresh.Model().PenWidth(), 20);
        QCOMPARE(fresh.StatusPanel1->text(), QStringLiteral("Click the right mouse button to pick a color!"));
        QCOMPARE(fresh.Image->CursorId(), int(ImageCursors::Pen));
        QVERIFY(fresh.EditFileName.isEmpty());

        // Object name paired with caption; the '&' marks the accelerator letter.
        const std::pair<const char *, const char *> captions[] = {
            {"File1", "&Arquivo"},          {"Open1", "&Abrir"},     {"Save1", "&Salvar"},
            {"Saveas1", "Salvar &Como..."}, {"Print1", "&Imprimir"}, {"Exit1", "Sai&r"},
            {"Edit1", "&Editar"},           {"Undo1", "&Desfazer"},  {"Cut1", "&Recortar"},
            {"Copy1", "&Copiar"},           {"Paste1", "C&olar"}};
        for (const auto &[name, caption] : captions)
            QCOMPARE(fresh.MenuItem(QString::fromLatin1(name))->Caption(), QString::fromUtf8(caption));
        QCOMPARE(fresh.MenuItem(QStringLiteral("Undo1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(fresh.MenuItem(QStringLiteral("Cut1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
        QCOMPARE(fresh.MenuItem(QStringLiteral("Copy1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(fresh.MenuItem(QStringLiteral("Paste1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        // The file dialogs are made when first needed, not with the window.
        QVERIFY(fresh.findChildren<QFileDialog *>().isEmpty());
        // Calling the accessors here creates the dialogs, which is why two exist at the end.
        for (QFileDialog *d : {fresh.OpenDialog1(), fresh.SaveDialog1()}) {
            QCOMPARE(d->nameFilters(),
                     QStringList({QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("All files (*)")}));
            QCOMPARE(d->defaultSuffix(), QStringLiteral("bmp"));
            QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        }
        // The same dialog comes back on every call, so it is made once and kept.
        QCOMPARE(fresh.OpenDialog1(), fresh.OpenDialog1());
        QCOMPARE(fresh.OpenDialog1()->objectName(), QStringLiteral("OpenDialog1"));
        QCOMPARE(fresh.OpenDialog1()->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(fresh.SaveDialog1()->acceptMode(), QFileDialog::AcceptSave);
        // Saving over an existing file asks nothing more, so one answered dialog is all a save
        // needs.
        QVERIFY(fresh.SaveDialog1()->testOption(QFileDialog::DontConfirmOverwrite));
        // Exactly two dialogs, both children of the editor and made only by the two accessor calls
        // above.
        QCOMPARE(fresh.findChildren<QFileDialog *>().size(), 2);
    }

    // With no printing host the entry starts disabled. SetHost with canPrint enables it,
    // triggering it passes the current bitmap to the host, and SetHost(nullptr) disables it again.
    void printEntryWaitsForAPrinter()
    {
        QVERIFY(!m_draw->MenuItem(QStringLiteral("Print1"))->isEnabled());
        m_host.canPrint = true;
        m_draw->SetHost(&m_host);
        QAction *print = m_draw->MenuItem(QStringLiteral("Print1"));
        QVERIFY(print->isEnabled());
        print->trigger();
        QCOMPARE(m_host.printed.size(), std::size_t(1));
        QCOMPARE(m_host.printed[0], m_draw->Image->Bitmap());
        m_draw->SetHost(nullptr);
        QVERIFY(!print->isEnabled());
    }

    // A right press in pen mode first takes the colour under the pointer and then draws with it
    // while the button is held. Here the press at (20, 20) picks the single set pixel's colour.
    // The stroke runs to (120, 20), and the column at x = 70 crosses it in 20 pixels, the pen
    // width.
    void rightPressInPenModePicksThenDrawsWhileHeld()
    {
        Picture24 p = filled(200, 150, kKey);
        p.setPixel(20, 20, 0x7A3B10);
        m_draw->SetPicture(p);
        press(Qt::RightButton, {20, 20});
        QCOMPARE(m_draw->Shape1->BrushColor(), QColor(0x7A, 0x3B, 0x10));
        QVERIFY(m_draw->Drawing());
        dragTo(Qt::RightButton, {120, 20});
        release(Qt::RightButton, {120, 20});
        QVERIFY(!m_draw->Drawing());
        // Width 20 across the line, in exactly the picked colour.
        int column = 0;
        for (int y = 0; y < 150; ++y)
            column += at(70, y) == 0x7A3B10u;
        QCOMPARE(column, 20);
        // The combo's selection is not moved by a pick.
        QCOMPARE(m_draw->ColorComboBoxEx1->ColorValue(), QColor(Qt::white));
        // The status shows the last pointer position in picture coordinates.
        QCOMPARE(m_draw->StatusPanel0->text(), QStringLiteral("X: 120   Y: 20"));
    }

    // The press is at (30, 40), yet the colour picked is the one set at (38, 48). So the dropper
    // samples (8, 8) away from the press, and the drag that follows paints nothing.
    void dropperPicksBesideThePointerAndDrawsNothing()
    {
        Picture24 p = filled(200, 150, kKey);
        p.setPixel(38, 48, 0x102030);
        m_draw->SetPicture(p);
        QTest::mouseClick(m_draw->GotasButton, Qt::LeftButton);
        QVERIFY(m_draw->DropperMode());
        QCOMPARE(m_draw->Image->CursorId(), int(ImageCursors::Dropper));
        press(Qt::LeftButton, {30, 40});
        dragTo(Qt::LeftButton, {100, 100});
        release(Qt::LeftButton, {100, 100});
        QCOMPARE(m_draw->Shape1->BrushColor(), QColor(0x10, 0x20, 0x30));
        QCOMPARE(m_draw->Image->Bitmap(), p);
        QTest::mouseClick(m_draw->SpeedButton1, Qt::LeftButton);
        QVERIFY(!m_draw->DropperMode());
        QCOMPARE(m_draw->Image->CursorId(), int(ImageCursors::Pen));
        // The picked colour is the pen's now.
        press(Qt::LeftButton, {10, 100});
        dragTo(Qt::LeftButton, {60, 100});
        release(Qt::LeftButton, {60, 100});
        QCOMPARE(at(30, 100), 0x102030u);
    }

    // Undo keeps one snapshot, taken at each press. Before any press it holds the picture handed
    // in. After two strokes, undo gives the picture after the first stroke, and a second undo by
    // the button gives that same picture again.
    void undoBringsBackThePressAndAgainOnASecondUndo()
    {
        const Picture24 original = m_draw->Image->Bitmap();
        // Before any press: the picture handed in, never an earlier one.
        QTest::keyClick(m_draw, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_draw->Image->Bitmap(), original);
        press(Qt::LeftButton, {10, 10});
        dragTo(Qt::LeftButton, {150, 10});
        release(Qt::LeftButton, {150, 10});
        const Picture24 first = m_draw->Image->Bitmap();
        QVERIFY(first != original);
        press(Qt::LeftButton, {10, 100});
        dragTo(Qt::LeftButton, {150, 100});
        release(Qt::LeftButton, {150, 100});
        QTest::keyClick(m_draw, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_draw->Image->Bitmap(), first);
        QTest::mouseClick(m_draw->UndoButton, Qt::LeftButton);
        QCOMPARE(m_draw->Image->Bitmap(), first);
    }

    // The picture is 2000 by 1500 at zoom 100, scrolled to (500, 400). The press at view (10, 30)
    // lands on picture (510, 430) and the drag ends at (560, 430), so (530, 430) is painted in the
    // default white pen. Picture (30, 30), where an unscrolled view would have painted, stays
    // untouched.
    void penLandsUnderThePointerOnAScrolledPicture()
    {
        m_draw->SetPicture(filled(2000, 1500, kKey));
        m_draw->Image->SetViewXY(500, 400);
        QCOMPARE(m_draw->Image->ViewX(), 500);
        press(Qt::LeftButton, {10, 30});
        dragTo(Qt::LeftButton, {60, 30});
        release(Qt::LeftButton, {60, 30});
        QCOMPARE(at(530, 430), 0xFFFFFFu);
        QCOMPARE(at(30, 30), kKey);
        QCOMPARE(m_draw->StatusPanel0->text(), QStringLiteral("X: 560   Y: 430"));
        // What the screen shows under the pointer is the new paint.
        const QImage shown = client()->grab().toImage();
        QCOMPARE(QColor(shown.pixel(30, 30)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(30, 60)), QColor(0, 0xFF, 0));
    }

    // Setting a picture keeps zoom 100; the fit comes only from the shortcut. The window is
    // activated first so the key shortcuts reach it.
    void aBigPhotoFitsTheWindowAndZoomsByKeys()
    {
        m_draw->SetPicture(filled(2400, 1600, kKey));
        for (const char *name : {"View1", "ZoomFit1", "ZoomIn1", "ZoomOut1"})
            QVERIFY2(m_draw->MenuItem(QString::fromLatin1(name)), name);
        QCOMPARE(m_draw->MenuItem(QStringLiteral("ZoomFit1"))->Caption(),
                 QStringLiteral("Ajustar à &Janela"));
        QCOMPARE(m_draw->Image->Zoom(), 100);
        m_draw->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_draw));
        QTest::keyClick(m_draw, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        const int fit = m_draw->Image->Zoom();
        QVERIFY(fit < 100);
        // The whole picture is in sight: no scrolling is left to do.
        QCOMPARE(m_draw->Image->ViewX(), 0);
        QCOMPARE(m_draw->Image->ClientToPictureX(0), 0);
        // The fitted picture is no larger than the view widget in either direction.
        QVERIFY(2400 * fit / 100 <= m_draw->Image->width());
        QVERIFY(1600 * fit / 100 <= m_draw->Image->height());
        QTest::keyClick(m_draw, Qt::Key_F9);
        QVERIFY(m_draw->Image->Zoom() > fit);
        // Two steps out are needed: when the fit falls exactly on a step, one F8 from the step
        // above lands back on the fit itself.
        QTest::keyClick(m_draw, Qt::Key_F8);
        QTest::keyClick(m_draw, Qt::Key_F8);
        QVERIFY(m_draw->Image->Zoom() < fit);
    }

    // At zoom 50, each view pixel covers two picture pixels, added to the picture offset set by
    // the scroll.
    void penLandsUnderThePointerAtHalfSize()
    {
        m_draw->SetPicture(filled(2000, 1500, kKey));
        m_draw->Image->SetZoom(50);
        m_draw->Image->SetViewXY(100, 80); // zoomed pixels: picture (200, 160) at the corner
        press(Qt::LeftButton, {10, 30});
        dragTo(Qt::LeftButton, {60, 30});
        release(Qt::LeftButton, {60, 30});
        // Picture pixels: (2 * 10 + 200, 2 * 30 + 160) to (2 * 60 + 200, ...).
        QCOMPARE(at(220, 220), 0xFFFFFFu);
        QCOMPARE(at(270, 220), 0xFFFFFFu);
        QCOMPARE(at(320, 220), 0xFFFFFFu);
        // Picture y 260 is 40 below the line, outside the pen. Picture (10, 30), where an
        // unzoomed, unscrolled view would have painted, also keeps the key.
        QCOMPARE(at(270, 260), kKey);
        QCOMPARE(at(10, 30), kKey);
        QCOMPARE(m_draw->StatusPanel0->text(), QStringLiteral("X: 320   Y: 220"));
        // What the screen shows under the pointer is the new paint.
        const QImage shown = client()->grab().toImage();
        // View (35, 30) maps to picture (270, 220), on the line. View (35, 60) maps to picture y
        // 280, off it.
        QCOMPARE(QColor(shown.pixel(35, 30)), QColor(Qt::white));
        QCOMPARE(QColor(shown.pixel(35, 60)), QColor(0, 0xFF, 0));
    }

    // A keyboard change in either list reaches the model and the swatch, not only the combo's own
    // value.
    void widthAndColourFollowTheLists()
    {
        auto *widths = m_draw->LineWidthComboBox1;
        widths->setFocus();
        QTest::keyClick(widths, Qt::Key_Up); // 19
        QCOMPARE(m_draw->Model().PenWidth(), 19);
        auto *colours = m_draw->ColorComboBoxEx1;
        colours->setFocus();
        QTest::keyClick(colours, Qt::Key_Up); // Aqua
        QCOMPARE(m_draw->Shape1->BrushColor(), QColor(0, 0xFF, 0xFF));
        QCOMPARE(m_draw->Model().PenColour(), 0x00FFFFu);
    }

    // At zoom 100 with no scroll, cut copies the whole 2000 by 1500 picture to the clipboard but
    // whitens only the view-sized rectangle from the corner. Its last whitened pixel is (w - 1, h
    // - 1), and pixels at x = w or y = h keep the key.
    void cutWhitensTheViewsRectangleAndPasteDrawsAtTheCorner()
    {
        m_draw->SetPicture(filled(2000, 1500, kKey));
        QTest::keyClick(m_draw, Qt::Key_X, Qt::ControlModifier);
        const QImage clip = QApplication::clipboard()->image();
        QCOMPARE(clip.size(), QSize(2000, 1500));
        const int w = m_draw->Image->width(), h = m_draw->Image->height();
        QCOMPARE(at(w - 1, h - 1), 0xFFFFFFu);
        QCOMPARE(at(w, 0), kKey);
        QCOMPARE(at(0, h), kKey);

        // Paste puts the clipboard image at the top-left corner without resizing the picture. Here
        // a 30 by 20 block covers (0, 0) to (29, 19), and (30, 19) keeps the white left by the
        // cut.
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(QColor(0x11, 0x22, 0x33));
        QApplication::clipboard()->setImage(small);
        QTest::keyClick(m_draw, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(at(0, 0), 0x112233u);
        QCOMPARE(at(29, 19), 0x112233u);
        QCOMPARE(at(30, 19), 0xFFFFFFu);
        QCOMPARE(m_draw->Image->Bitmap().width(), 2000);

        // An empty clipboard makes paste change nothing.
        QApplication::clipboard()->clear();
        const Picture24 before = m_draw->Image->Bitmap();
        QTest::keyClick(m_draw, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(m_draw->Image->Bitmap(), before);
    }

    // The first Save has no name yet, so it opens the save dialog and keeps the chosen name. The
    // file read back matches the bitmap.
    void saveAsksForANameOnlyUntilItHasOne()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("retoque.bmp"));
        auto asked = std::make_shared<int>(0);
        watch(answerFileDialogs(QStringLiteral("SaveDialog1"), name, asked));
        m_draw->MenuItem(QStringLiteral("Save1"))->trigger();
        QCOMPARE(*asked, 1);
        QCOMPARE(m_draw->EditFileName, name);
        QCOMPARE(load(name), m_draw->Image->Bitmap());

        press(Qt::LeftButton, {10, 10});
        dragTo(Qt::LeftButton, {50, 50});
        release(Qt::LeftButton, {50, 50});
        auto askedAgain = std::make_shared<int>(0);
        // Armed to cancel any dialog, so a wrongly shown dialog cannot block the test. A count of
        // 0 shows the second Save asked nothing and wrote to the kept name.
        watch(answerFileDialogs(QStringLiteral("SaveDialog1"), QString(), askedAgain));
        m_draw->MenuItem(QStringLiteral("Save1"))->trigger();
        QCOMPARE(*askedAgain, 0);
        QCOMPARE(load(name), m_draw->Image->Bitmap());
        QVERIFY(m_host.messages.isEmpty());
    }

    // Both helpers share one counter, so 2 means both dialogs appeared and were cancelled. Neither
    // the name nor the picture changed.
    void cancelledDialogsChangeNothing()
    {
        const Picture24 before = m_draw->Image->Bitmap();
        auto asked = std::make_shared<int>(0);
        watch(answerFileDialogs(QStringLiteral("OpenDialog1"), QString(), asked));
        m_draw->MenuItem(QStringLiteral("Open1"))->trigger();
        watch(answerFileDialogs(QStringLiteral("SaveDialog1"), QString(), asked));
        m_draw->MenuItem(QStringLiteral("Saveas1"))->trigger();
        QCOMPARE(*asked, 2);
        QVERIFY(m_draw->EditFileName.isEmpty());
        QCOMPARE(m_draw->Image->Bitmap(), before);
    }

    // A good file replaces the picture and becomes the name. A failed open reports the path
    // through the host and leaves the picture and name as they were. A failed Save As does the
    // same, and the count of 3 covers two opens and that Save As.
    void openReadsTheFileAndFailuresAreReported()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("foto.bmp"));
        Picture24 picture = filled(64, 48, 0x336699);
        QVERIFY(ImageFile::save(QFile::encodeName(good).toStdString(), picture, {}));
        auto asked = std::make_shared<int>(0);
        watch(answerFileDialogs(QStringLiteral("OpenDialog1"), good, asked));
        m_draw->MenuItem(QStringLiteral("Open1"))->trigger();
        QCOMPARE(m_draw->Image->Bitmap(), picture);
        QCOMPARE(m_draw->EditFileName, good);

        const QString corrupt = dir.filePath(QStringLiteral("quebrada.bmp"));
        QFile f(corrupt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Starts with "BM" as a bitmap header does, but the rest is not a bitmap.
        f.write("BM this is no bitmap");
        f.close();
        watch(answerFileDialogs(QStringLiteral("OpenDialog1"), corrupt, asked));
        m_draw->MenuItem(QStringLiteral("Open1"))->trigger();
        QCOMPARE(m_host.messages.size(), 1);
        QVERIFY(m_host.messages[0].contains(corrupt));
        QCOMPARE(m_draw->Image->Bitmap(), picture);
        QCOMPARE(m_draw->EditFileName, good);

        // A folder nobody can create files in, not even an administrator.
        const QString unwritable = QStringLiteral("/proc/retoque.bmp");
        watch(answerFileDialogs(QStringLiteral("SaveDialog1"), unwritable, asked));
        m_draw->MenuItem(QStringLiteral("Saveas1"))->trigger();
        QCOMPARE(*asked, 3);
        QCOMPARE(m_host.messages.size(), 2);
        QVERIFY(m_host.messages[1].contains(unwritable));
        QCOMPARE(m_draw->EditFileName, good);
        // Save keeps its name even when writing fails.
        m_draw->EditFileName = dir.filePath(QStringLiteral("falta/pasta.bmp"));
        m_draw->MenuItem(QStringLiteral("Save1"))->trigger();
        QCOMPARE(m_host.messages.size(), 3);
        QCOMPARE(m_draw->EditFileName, dir.filePath(QStringLiteral("falta/pasta.bmp")));
        QCOMPARE(m_draw->Image->Bitmap(), picture);
    }

    // Escape during a drag ends the drawing, closes the window and hands nothing to the host.
    void escapeClosesWithoutReturning()
    {
        press(Qt::LeftButton, {10, 10});
        dragTo(Qt::LeftButton, {50, 50});
        QTest::keyClick(m_draw, Qt::Key_Escape);
        QVERIFY(!m_draw->isVisible());
        QVERIFY(!m_draw->Drawing());
        QVERIFY(m_host.returned.empty());
        QVERIFY(!m_draw->Returned());
    }

    // Escape on an open colour list closes only the list. Once the list is closed and holds the
    // focus, Escape closes the window.
    void escapeOnAnOpenListClosesOnlyTheList()
    {
        auto *colours = m_draw->ColorComboBoxEx1;
        colours->showPopup();
        QTRY_VERIFY(colours->view()->isVisible());
        QTest::keyClick(colours->view(), Qt::Key_Escape);
        QTRY_VERIFY(!colours->view()->isVisible());
        QVERIFY(m_draw->isVisible());
        // With the focus on the closed list, Esc reaches the window.
        colours->setFocus();
        QTest::keyClick(colours, Qt::Key_Escape);
        QVERIFY(!m_draw->isVisible());
    }

    // A refused return leaves the editor open. An accepted one closes it, hands over the current
    // bitmap and sets Returned.
    void returnButtonHandsThePictureBackAndCloses()
    {
        press(Qt::LeftButton, {10, 10});
        dragTo(Qt::LeftButton, {50, 50});
        release(Qt::LeftButton, {50, 50});
        m_host.accept = false;
        QTest::mouseClick(m_draw->QuendaButton1, Qt::LeftButton);
        // Not taken back: the edits stay in the open editor.
        QVERIFY(m_draw->isVisible());
        m_host.accept = true;
        QTest::mouseClick(m_draw->QuendaButton1, Qt::LeftButton);
        QVERIFY(!m_draw->isVisible());
        QCOMPARE(m_host.returned.size(), std::size_t(2));
        QCOMPARE(m_host.returned[1], m_draw->Image->Bitmap());
        QVERIFY(m_draw->Returned());
    }

    // Dropper mode survives closing and a new picture. The check runs from a zero-delay timer
    // inside ShowModal's loop, while the window is shown again, and Exit1Click ends that loop.
    void stateCarriesOverToTheNextShowing()
    {
        QTest::mouseClick(m_draw->GotasButton, Qt::LeftButton);
        m_draw->close();
        m_draw->SetPicture(filled(10, 10, kKey));
        QTimer::singleShot(0, m_draw, [this] {
            QVERIFY(m_draw->DropperMode());
            QVERIFY(m_draw->GotasButton->isChecked());
            m_draw->Exit1Click();
        });
        m_draw->ShowModal();
        QVERIFY(!m_draw->isVisible());
    }
};

// Creates the application and runs the slots. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TF_DRAWTest)
#include "TF_DRAWTest.moc"
