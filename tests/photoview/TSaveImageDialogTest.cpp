/*
 * Exercises the save-image dialog wrapper in two ways. Static runner hooks stand in for the file
 * dialog and the options dialog, so the extension and option rules can be checked without any
 * window. The real QFileDialog and options dialog are driven through WhenShown callbacks, which
 * act once the named dialog is on screen. FilterIndex is 1-based, so entry 7 (BMP) is combo row 6.
 * Options edited during a run are kept only when that run confirms a save.
 */
#include "TSaveImageDialog.h"

#include "DialogDriver.h"
#include "ImageDialogFilter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Types a name into the file dialog as a user would and presses Return.
void typeAndConfirm(QFileDialog *dialog, const QString &name)
{
    // The lookup relies on the object names inside Qt's non-native file dialog. A failed QVERIFY
    // here returns from this helper only, with the failure recorded for the calling test.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // Clearing first means the typed name replaces any text already in the field rather than being
    // appended to it.
    edit->clear();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Moves the file type box to `entry` with the keyboard, as a user would.
void chooseEntry(QFileDialog *dialog, int entry)
{
    auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo);
    // The box needs focus for the arrow keys to reach it.
    combo->setFocus();
    // The box is stepped one row at a time so it changes the way a user's keystrokes would.
    // `entry` must be a valid row: past the last row the index stops moving and this loop never
    // ends.
    while (combo->currentIndex() > entry)
        QTest::keyClick(combo, Qt::Key_Up);
    while (combo->currentIndex() < entry)
        QTest::keyClick(combo, Qt::Key_Down);
}
} // namespace

class TSaveImageDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function. The hooks are static, so leaving a runner set would hide the
    // real dialogs from every later test.
    void cleanup()
    {
        TSaveImageDialog::SetRunner({});
        TSaveImageDialog::SetOptionsRunner({});
    }

    void startsOnTheBmpEntryWithDefaults()
    {
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        // 1-based index of the BMP entry in the standard filter list.
        QCOMPARE(dialog.FilterIndex(), 7);
        QCOMPARE(dialog.DefaultExt(), QStringLiteral("bmp"));
        QCOMPARE(dialog.Options().jpegQuality, 75);
        QCOMPARE(dialog.Filter(), ImageDialogFilter::Standard());
        // setProperty returns true only for a property declared with Q_PROPERTY, so this checks
        // that Title is such a property and not a dynamic one.
        QVERIFY(dialog.setProperty("Title", QStringLiteral("Salvar composição")));
        QCOMPARE(dialog.Title(), QStringLiteral("Salvar composição"));
    }

    // Each row gives the name as typed, a 1-based filter entry and the name Execute must produce.
    // An extension is added only when the last path component has none. A dot in a folder, a
    // leading dot or a trailing dot does not count: "foto." becomes "foto.bmp", not "foto..bmp".
    // Entries without a written format, and an out-of-range entry such as 40, fall back to BMP. An
    // existing extension wins even over a different entry, as with .pcx under JPEG.
    void extensionRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bmp entry") << "/x/foto" << 7 << "/x/foto.bmp";
        QTest::newRow("typed jpg kept") << "/x/foto.jpg" << 7 << "/x/foto.jpg";
        QTest::newRow("jpeg entry") << "/x/foto" << 2 << "/x/foto.jpg";
        QTest::newRow("tiff entry") << "/x/foto" << 4 << "/x/foto.tif";
        QTest::newRow("png entry") << "/x/foto" << 6 << "/x/foto.png";
        QTest::newRow("all graphics: default") << "/x/foto" << 1 << "/x/foto.bmp";
        QTest::newRow("ico, not written: default") << "/x/foto" << 10 << "/x/foto.bmp";
        QTest::newRow("avi, not written: default") << "/x/foto" << 12 << "/x/foto.bmp";
        QTest::newRow("no such entry: default") << "/x/foto" << 40 << "/x/foto.bmp";
        QTest::newRow("dot in folder only") << "/x/a.b/foto" << 7 << "/x/a.b/foto.bmp";
        QTest::newRow("trailing dot") << "/x/foto." << 7 << "/x/foto.bmp";
        QTest::newRow("leading dot is a name") << "/x/.foto" << 7 << "/x/.foto.bmp";
        QTest::newRow("other extension kept") << "/x/foto.pcx" << 2 << "/x/foto.pcx";
    }
    void extensionRules()
    {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        QFETCH(QString, expected);
        // The runner plays the user: it writes the name and entry into the dialog and returns true
        // as an accept. Execute then applies the extension rules to what it wrote.
        TSaveImageDialog::SetRunner([&](TSaveImageDialog &d) {
            d.SetFileName(typed);
            d.SetFilterIndex(entry);
            return true;
        });
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        QVERIFY(dialog.Execute());
        QCOMPARE(dialog.FileName(), expected);
    }

    void cancelledRunnerChangesNothing()
    {
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        dialog.SetFileName(QStringLiteral("/x/old.bmp"));
        // A false return is a cancel: Execute must report false and leave the earlier file name
        // untouched.
        TSaveImageDialog::SetRunner([](TSaveImageDialog &) { return false; });
        QVERIFY(!dialog.Execute());
        QCOMPARE(dialog.FileName(), QStringLiteral("/x/old.bmp"));
    }

    void optionsAreClampedAndKeptBetweenRuns()
    {
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        // EditOptions keeps the runner's changes because it returns true.
        TSaveImageDialog::SetOptionsRunner([](SaveOptions &o) {
            o.jpegQuality = 40;
            return true;
        });
        QVERIFY(dialog.EditOptions(nullptr));
        QCOMPARE(dialog.Options().jpegQuality, 40);
        TSaveImageDialog::SetRunner([](TSaveImageDialog &d) {
            d.SetFileName(QStringLiteral("/x/a.jpg"));
            return true;
        });
        // Two save runs in a row must not reset the quality to its default of 75.
        QVERIFY(dialog.Execute());
        QVERIFY(dialog.Execute());
        QCOMPARE(dialog.Options().jpegQuality, 40);

        // The runner changes the quality but returns false, so the change must be dropped.
        TSaveImageDialog::SetOptionsRunner([](SaveOptions &o) {
            o.jpegQuality = 10;
            return false; // cancelled
        });
        QVERIFY(!dialog.EditOptions(nullptr));
        QCOMPARE(dialog.Options().jpegQuality, 40);

        // SetOptions clamps the quality into 1..100: 0 becomes 1, and 500 becomes 100.
        dialog.SetOptions({0});
        QCOMPARE(dialog.Options().jpegQuality, 1);
        dialog.SetOptions({500});
        QCOMPARE(dialog.Options().jpegQuality, 100);
    }

    void realDialogPreselectsBmpAppendsAndRemembersTheEntry()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList entries = ImageDialogFilter::ToEntries(ImageDialogFilter::Standard());
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        // The bare name typed later resolves inside this temporary folder.
        dialog.SetInitialDir(dir.path());
        bool missed = false;
        QString selected, buttonText;
        // The callback runs while Execute's modal loop is open. It records the preselected filter
        // and the options button's label, then types a name with no extension.
        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                selected = d->selectedNameFilter();
                if (auto *b = d->findChild<QPushButton *>(QStringLiteral("OptionsButton")))
                    buttonText = b->text();
                typeAndConfirm(d, QStringLiteral("foto"));
            },
            &missed);
        QVERIFY(dialog.Execute());
        QVERIFY(!missed);
        // Combo rows are 0-based, so row 6 is FilterIndex 7, the BMP entry.
        QCOMPARE(selected, entries.at(6));
        QCOMPARE(buttonText, QStringLiteral("Opções..."));
        QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("foto.bmp")));
        QCOMPARE(dialog.FilterIndex(), 7);

        // The user picks JPEG: a bare name gets ".jpg", and the entry stays
        // chosen for the next run.
        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                // Row 1 is FilterIndex 2, the JPEG entry, so the bare "foto2" gets ".jpg".
                chooseEntry(d, 1);
                typeAndConfirm(d, QStringLiteral("foto2"));
            },
            &missed);
        QVERIFY(dialog.Execute());
        QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("foto2.jpg")));
        QCOMPARE(dialog.FilterIndex(), 2);
        // The third run only reads the preselected filter and rejects. Row 1 shows the JPEG choice
        // carried over, and rejecting leaves FilterIndex at 2.
        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                selected = d->selectedNameFilter();
                d->reject();
            },
            &missed);
        QVERIFY(!dialog.Execute());
        QVERIFY(!missed);
        QCOMPARE(selected, entries.at(1));
        QCOMPARE(dialog.FilterIndex(), 2);
    }

    // "foto" typed where foto.bmp exists must ask, since the name saved is
    // foto.bmp.
    void bareNameOfAnExistingFileAsksBeforeReplacing()
    {
        QTemporaryDir dir;
        QFile existing(dir.filePath(QStringLiteral("foto.bmp")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old");
        existing.close();

        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        dialog.SetInitialDir(dir.path());
        bool missed = false;
        bool asked = false;
        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                // The message-box watcher must be set up before Return is pressed. Return opens
                // the box modally, so arming it afterwards would come too late.
                WhenShown<QMessageBox>(
                    QString(),
                    [&](QMessageBox *box) {
                        // The prompt must name foto.bmp, the name after the extension is added,
                        // not the typed "foto".
                        asked = box->text().contains(QLatin1String("foto.bmp"));
                        // "No": back in the file dialog, which the user then leaves.
                        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
                        // The reject is queued so it runs after the box has closed and the file
                        // dialog's own loop is running again.
                        QTimer::singleShot(0, d, &QDialog::reject);
                    },
                    &missed);
                typeAndConfirm(d, QStringLiteral("foto"));
            },
            &missed);
        // Answering No and then leaving the file dialog makes the whole run a cancel.
        QVERIFY(!dialog.Execute());
        QVERIFY(!missed);
        QVERIFY(asked);

        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                WhenShown<QMessageBox>(
                    QString(),
                    [&](QMessageBox *box) {
                        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                    },
                    &missed);
                typeAndConfirm(d, QStringLiteral("foto"));
            },
            &missed);
        // Yes accepts the replacement, so the existing foto.bmp is the saved name.
        QVERIFY(dialog.Execute());
        QVERIFY(!missed);
        QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("foto.bmp")));
    }

    void optionsFromTheButtonCountOnlyWhenSaving()
    {
        QTemporaryDir dir;
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        dialog.SetInitialDir(dir.path());
        TSaveImageDialog::SetOptionsRunner([](SaveOptions &o) {
            o.jpegQuality = 33;
            return true;
        });
        bool missed = false;
        // Clicking the options button inside the file dialog runs the options hook set above,
        // which sets the quality to 33.
        auto clickOptions = [](QFileDialog *d) {
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("OptionsButton")), Qt::LeftButton);
        };
        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                clickOptions(d);
                d->reject();
            },
            &missed);
        // The save is rejected after the options were edited, so the quality stays at the default
        // 75.
        QVERIFY(!dialog.Execute());
        QCOMPARE(dialog.Options().jpegQuality, 75);

        WhenShown<QFileDialog>(
            QStringLiteral("SaveImageDialog"),
            [&](QFileDialog *d) {
                clickOptions(d);
                typeAndConfirm(d, QStringLiteral("a.jpg"));
            },
            &missed);
        QVERIFY(dialog.Execute());
        QVERIFY(!missed);
        // The same edit followed by a confirmed save is applied.
        QCOMPARE(dialog.Options().jpegQuality, 33);
    }

    void optionsDialogEditsTheQuality()
    {
        TSaveImageDialog dialog(QStringLiteral("SD_SALVAR"), nullptr);
        dialog.SetOptions({60});
        bool missed = false;
        int shown = 0;
        // Drives the real options dialog through its object names: the spin box must show the
        // current quality before it is changed.
        WhenShown<QDialog>(
            QStringLiteral("SaveOptionsDialog"),
            [&](QDialog *d) {
                auto *spin = d->findChild<QSpinBox *>(QStringLiteral("JpegQuality"));
                shown = spin->value();
                spin->setValue(55);
                QTest::mouseClick(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
            },
            &missed);
        // OK stores the spin box value, 55.
        QVERIFY(dialog.EditOptions(nullptr));
        QVERIFY(!missed);
        QCOMPARE(shown, 60);
        QCOMPARE(dialog.Options().jpegQuality, 55);

        WhenShown<QDialog>(
            QStringLiteral("SaveOptionsDialog"),
            [&](QDialog *d) {
                d->findChild<QSpinBox *>(QStringLiteral("JpegQuality"))->setValue(99);
                QTest::mouseClick(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
            },
            &missed);
        // Cancel drops the 99 typed into the spin box, so 55 remains.
        QVERIFY(!dialog.EditOptions(nullptr));
        QCOMPARE(dialog.Options().jpegQuality, 55);
    }
};

QTEST_MAIN(TSaveImageDialogTest)
#include "TSaveImageDialogTest.moc"
