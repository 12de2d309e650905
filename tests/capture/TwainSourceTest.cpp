/*
 * Drives TwainSource against the test backend. TwainSource adds to SaneDevice a device chooser, an
 * acquire run on a worker thread, start and finish signals, and an optional modal progress dialog.
 * SetSelectRunner replaces the chooser and SetProgressDialogEnabled turns the dialog off; both are
 * set on the class, not on one source, so cleanup restores them after every test. A DeviceSetup
 * callback gets the open device on the worker before its scan, and slowScan uses it to make reads
 * small and delayed so that cancelling and event checks have time to act. Dialogs are answered
 * through WhenShown callbacks found by object name.
 */
#include "TwainSource.h"

#include "DialogDriver.h"
#include "SaneTestBackend.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {
// A scan slowed down by the test backend: it pauses `delayUs` after each
// piece (about 64 kB) it hands over, and reads come in 1 kB at most.
TwainSource::DeviceSetup slowScan(int delayUs, std::thread::id *worker = nullptr,
                                  std::string *device = nullptr)
{
    // Each option is set only if all before it succeeded, and the first failing status is
    // returned. The pointers are captured by value, so what they point to must outlive the
    // acquire.
    return [=](SaneDevice &d) {
        // Records the thread and the device the setup ran with, for tests that check both.
        if (worker)
            *worker = std::this_thread::get_id();
        if (device)
            *device = d.name();
        ImageStatus s = d.setStringOption("test-picture", "Color pattern");
        if (s)
            s = d.setBoolOption("read-limit", true);
        if (s)
            s = d.setNumberOption("read-limit-size", 1024);
        if (s)
            s = d.setBoolOption("read-delay", true);
        if (s)
            s = d.setNumberOption("read-delay-duration", delayUs);
        return s;
    };
}
} // namespace

class TwainSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!UseSaneTestBackend().empty()); }
    void cleanup()
    {
        TwainSource::SetSelectRunner({});
        TwainSource::SetProgressDialogEnabled(true);
    }

    void selectRunnerSeesTheDevicesAndTheChoiceIsUsed()
    {
        TwainSource::SetProgressDialogEnabled(false);
        QStringList offered;
        // The runner receives the source and the listed devices. Setting a name on the source is
        // how it chooses, and returning true makes SelectSource succeed.
        TwainSource::SetSelectRunner([&](TwainSource &source, const std::vector<SaneDevice::Info> &devices) {
            for (const auto &d : devices)
                offered << QString::fromStdString(d.name);
            source.SetSourceName(QStringLiteral("test:1"));
            return true;
        });
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        QVERIFY(source.SelectSource(nullptr));
        QVERIFY(offered.contains(QStringLiteral("test:0")));
        QVERIFY(offered.contains(QStringLiteral("test:1")));
        QCOMPARE(source.SourceName(), QStringLiteral("test:1"));

        std::string used;
        std::thread::id worker;
        source.SetResolution(30);
        source.SetDeviceSetup(slowScan(1000, &worker, &used));
        Picture24 out;
        const ImageStatus s = source.Acquire(nullptr, out);
        QVERIFY2(s.ok, s.detail.c_str());
        QCOMPARE(used, std::string("test:1"));
        // A thread id other than this one shows the setup, and with it the scan, ran on the
        // worker.
        QVERIFY(worker != std::this_thread::get_id());
        // 80 x 100 mm at 30 dpi.
        QVERIFY(qAbs(out.width() - 94) <= 1);
        QVERIFY(qAbs(out.height() - 118) <= 1);
    }

    void firstDeviceIsUsedWhenNoneWasChosen()
    {
        TwainSource::SetProgressDialogEnabled(false);
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        std::string used;
        source.SetResolution(20);
        // This setup only records the device name, so the scan uses the backend's defaults.
        source.SetDeviceSetup([&](SaneDevice &d) {
            used = d.name();
            return ImageStatus::success();
        });
        Picture24 out;
        QVERIFY(source.Acquire(nullptr, out).ok);
        QCOMPARE(used, std::string("test:0"));
        QVERIFY(!out.isNull());
    }

    void deviceListDialogChoosesAndCancels()
    {
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        bool missed = false;
        QStringList labels;
        WhenShown<QDialog>(
            QStringLiteral("DeviceListDialog"),
            [&](QDialog *dialog) {
                // Each row shows a label and holds the device name under Qt::UserRole. The
                // callback picks test:1 by that name, then presses OK.
                auto *list = dialog->findChild<QListWidget *>(QStringLiteral("DeviceList"));
                for (int i = 0; list && i < list->count(); ++i) {
                    labels << list->item(i)->text();
                    if (list->item(i)->data(Qt::UserRole).toString() == QLatin1String("test:1"))
                        list->setCurrentRow(i);
                }
                auto *box = dialog->findChild<QDialogButtonBox *>();
                QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
            },
            &missed);
        QVERIFY(source.SelectSource(nullptr));
        QVERIFY(!missed);
        QCOMPARE(labels.size(), 2);
        QVERIFY(labels[0].contains(QLatin1String("test:0")));
        QVERIFY(labels[1].contains(QLatin1String("test:1")));
        QCOMPARE(source.SourceName(), QStringLiteral("test:1"));

        // Shown again: the remembered device is selected; Cancel keeps it.
        QString preselected;
        WhenShown<QDialog>(
            QStringLiteral("DeviceListDialog"),
            [&](QDialog *dialog) {
                auto *list = dialog->findChild<QListWidget *>(QStringLiteral("DeviceList"));
                // Records the row the dialog opened on, then moves to row 0 before Cancel. The
                // unchanged name afterwards shows that Cancel drops the new choice.
                preselected = list->currentItem()->data(Qt::UserRole).toString();
                list->setCurrentRow(0);
                auto *box = dialog->findChild<QDialogButtonBox *>();
                QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            },
            &missed);
        QVERIFY(!source.SelectSource(nullptr));
        QVERIFY(!missed);
        QCOMPARE(preselected, QStringLiteral("test:1"));
        QCOMPARE(source.SourceName(), QStringLiteral("test:1"));
    }

    void acquireRunsOnAWorkerWhileEventsFlow()
    {
        TwainSource::SetProgressDialogEnabled(false);
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        source.SetResolution(100);
        std::thread::id worker;
        // slowScan(100000) pauses 0.1 s after each piece of about 64 kB. About 370 kB makes six
        // pauses, roughly 0.6 s of waiting.
        source.SetDeviceSetup(slowScan(100000, &worker)); // ~370 kB: about 0.6 s
        QSignalSpy started(&source, &TwainSource::AcquireStarted);
        QSignalSpy finished(&source, &TwainSource::AcquireFinished);
        int ticks = 0;
        bool busyDuringTicks = true;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&] {
            ++ticks;
            busyDuringTicks = busyDuringTicks && source.Acquiring();
        });
        // The ticker starts only on AcquireStarted, so only ticks during the scan are counted.
        // Five or more ticks show the event loop ran while Acquire had not yet returned.
        connect(&source, &TwainSource::AcquireStarted, &ticker, qOverload<>(&QTimer::start));
        Picture24 out;
        const ImageStatus s = source.Acquire(nullptr, out);
        ticker.stop();
        QVERIFY2(s.ok, s.detail.c_str());
        QVERIFY(worker != std::this_thread::get_id());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QVERIFY(busyDuringTicks);
        QVERIFY(!source.Acquiring());
        QCOMPARE(started.count(), 1);
        QCOMPARE(finished.count(), 1);
        // AcquireFinished carries success as its first argument.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(!out.isNull());
    }

    void cancelFromTheEventLoopFailsTheCaptureAndKeepsThePicture()
    {
        TwainSource::SetProgressDialogEnabled(false);
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        source.SetResolution(300);
        source.SetDeviceSetup(slowScan(200000)); // 3.3 MB: about 10 s unless cancelled
        // A timer fired 100 ms into the scan calls CancelAcquire from the event loop. The result
        // must be kCancelled within 5 s, well before the scan would finish.
        connect(&source, &TwainSource::AcquireStarted, &source,
                [&] { QTimer::singleShot(100, &source, &TwainSource::CancelAcquire); });
        QSignalSpy finished(&source, &TwainSource::AcquireFinished);
        Picture24 out(4, 4);
        out.fill(1, 2, 3);
        const Picture24 before = out;
        QElapsedTimer clock;
        clock.start();
        const ImageStatus s = source.Acquire(nullptr, out);
        QVERIFY(!s.ok);
        QCOMPARE(s.message, std::string(SaneDevice::kCancelled));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(out == before);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // The next capture works.
        source.SetResolution(20);
        // An empty setup means no callback, so the next scan uses the options as they stand.
        source.SetDeviceSetup({});
        QVERIFY(source.Acquire(nullptr, out).ok);
    }

    void progressDialogShowsAndItsCancelButtonStops()
    {
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        source.SetResolution(300);
        source.SetDeviceSetup(slowScan(200000));
        bool missed = false;
        QString label;
        bool modal = false;
        WhenShown<QProgressDialog>(
            QStringLiteral("CaptureProgress"),
            [&](QProgressDialog *dialog) {
                label = dialog->labelText();
                modal = dialog->isModal();
                // Takes the dialog's first push button, its cancel button, and clicks it as soon
                // as the dialog shows.
                auto *cancel = dialog->findChild<QPushButton *>();
                QTest::mouseClick(cancel, Qt::LeftButton);
            },
            &missed);
        Picture24 out;
        const ImageStatus s = source.Acquire(nullptr, out);
        QVERIFY(!missed);
        QCOMPARE(label, QString::fromUtf8(TwainSource::kProgressText));
        QVERIFY(modal);
        QCOMPARE(s.message, std::string(SaneDevice::kCancelled));
        // The default picture was empty and stays empty after the cancelled scan.
        QVERIFY(out.isNull());
        // The dialog is gone with the capture.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QProgressDialog *>(w) && w->isVisible()));
    }

    void secondAcquireWhileBusyIsRefused()
    {
        TwainSource::SetProgressDialogEnabled(false);
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        source.SetResolution(30);
        source.SetDeviceSetup(slowScan(5000));
        ImageStatus inner;
        // This second Acquire on the same source runs while the first is still scanning. It must
        // be refused with kBusy, while the outer one still succeeds.
        connect(&source, &TwainSource::AcquireStarted, &source, [&] {
            Picture24 other;
            inner = source.Acquire(nullptr, other);
        });
        Picture24 out;
        QVERIFY(source.Acquire(nullptr, out).ok);
        QCOMPARE(inner.message, std::string(TwainSource::kBusy));
    }

    void unknownDeviceFailsWithAMessage()
    {
        TwainSource::SetProgressDialogEnabled(false);
        TwainSource source(QStringLiteral("Twain1"), nullptr);
        // No test:7 is configured, so opening fails. AcquireFinished is still emitted once, and
        // the picture stays empty.
        source.SetSourceName(QStringLiteral("test:7"));
        QSignalSpy finished(&source, &TwainSource::AcquireFinished);
        Picture24 out;
        const ImageStatus s = source.Acquire(nullptr, out);
        QVERIFY(!s.ok);
        QCOMPARE(s.message, std::string(SaneDevice::kUnknownDevice));
        QVERIFY(out.isNull());
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_MAIN(TwainSourceTest)
#include "TwainSourceTest.moc"
