// The whole interface through a language file: every listed path reaches
// its component, the category folders follow the translated names, and
// messages pass through the file at every showing.
#include "CompositionTestAccess.h"
#include "MainWindowFixture.h"
#include "ProfileFile.h"
#include "ProgramWindows.h"
#include "SalonFolder.h"
#include "TComboBox.h"
#include "TF_FILHO.h"
#include "TF_HAIR.h"
#include "TImage.h"
#include "TLanguage.h"
#include "TMenuItem.h"
#include "TestSalon.h"
#include "TranslationPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test writes language.lng into the salon folder before the windows are made, because
// creating them is what reads the file; cleanup closes the program, so the next test builds a
// fresh window set.
class TranslationTest : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // WriteOnly truncates, so the file holds exactly these bytes. Some tests rewrite it after the
    // windows exist, to show that the file is read again later.
    void writeLanguageFile(const QByteArray &contents)
    {
        QFile f(m_salon->AppDir() + QStringLiteral("language.lng"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }

    // The sample file is read from the source tree. An unreadable file gives an empty array; the
    // first test rejects that, and the others go on to use whatever came back.
    static QByteArray englishFile()
    {
        QFile f(QStringLiteral(QUENDA_SOURCE_DIR "/docs/language.lng"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // Properties are matched by name regardless of case, since the language file writes both
    // CAPTION and Caption. A string list is joined with plain commas so Items compare as one
    // string. An unknown name returns a marker text that no expected value equals, so the
    // comparison fails and shows the name.
    static QString propertyText(QObject *object, const QString &property)
    {
        const QMetaObject *meta = object->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            if (QString::fromLatin1(meta->property(i).name()).compare(property, Qt::CaseInsensitive) == 0) {
                const QVariant v = meta->property(i).read(object);
                return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(','))
                                                            : v.toString();
            }
        }
        return QStringLiteral("<no property %1>").arg(property);
    }

private slots:
    void init() { PrepareSalon(2); }

    void cleanup() { CloseProgram(); }

    // Every listed path, plus the added ones, is resolved on the real windows, and its property
    // must hold the file's value.
    void englishFileReachesEveryListedComponent()
    {
        const QByteArray english = englishFile();
        QVERIFY(!english.isEmpty());
        writeLanguageFile(english);
        ProgramWindows::Create(m_salon->AppDir());
        // The same bytes that were written are parsed, so each expected value is exactly what the
        // program read.
        const ProfileFile file = ProfileFile::parse(std::string_view(english.constData(), english.size()));

        QStringList unresolved;
        int checked = 0;
        for (const QString &window : ProgramWindows::CreationOrder()) {
            for (const QString &path :
                 TranslationPaths::forWindow(window) + TranslationPaths::added(window)) {
                // "F_HAIR.Arquivo1.Caption" becomes the component path ["F_HAIR", "Arquivo1"] and
                // the property "Caption"; each part is trimmed first.
                QStringList parts;
                for (const QString &p : path.split(QLatin1Char('.')))
                    parts << p.trimmed();
                const QString property = parts.takeLast();
                // A path that reaches no component is collected rather than failing at once; the
                // set is compared as a whole after the loop.
                QObject *object = TLanguage::resolve(parts);
                if (!object) {
                    unresolved << path;
                    continue;
                }
                // With an empty default, a missing key and an empty value look the same here; both
                // then fail the non-empty check below.
                const std::string value = file.value("Translations", path.toStdString(), "");
                if (path == QLatin1String("F_HAIR.CB_TIPO.Items")) {
                    // Folder names: the example keeps them as they are.
                    QVERIFY(value.empty());
                    QCOMPARE(propertyText(object, property), TestSalon::Categories().join(QLatin1Char(',')));
                    ++checked;
                    continue;
                }
                QVERIFY2(!value.empty(), qPrintable(path));
                QString expected = QString::fromStdString(value);
                // Items values go through the program's own splitList and are rejoined with
                // commas, so the expectation follows the same splitting rules the program applied.
                if (property.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0)
                    expected = TLanguage::splitList(expected, QStringLiteral(",")).join(QLatin1Char(','));
                QCOMPARE(propertyText(object, property), expected);
                ++checked;
            }
        }
        // Two listed paths name components the main window never had.
        QStringList expectedMissing = {QStringLiteral("F_HAIR.ImprimirColeo1.CAPTION"),
                                       QStringLiteral("F_HAIR.Tonalidade1.CAPTION")};
        // Both lists are sorted so that the order of windows and paths plays no part.
        std::sort(unresolved.begin(), unresolved.end());
        std::sort(expectedMissing.begin(), expectedMissing.end());
        QCOMPARE(unresolved, expectedMissing);
        // The lower bound stops the test from passing when the loop checked almost nothing, for
        // example if the path lists came back empty.
        QVERIFY(checked > 120);
    }

    void translatedCategoriesNameTheFolders()
    {
        // A salon that renamed its folders translates the list too.
        QByteArray english = englishFile();
        // Both line-ending forms are replaced, so the test works with either style in the source
        // tree; only the form actually present changes.
        english.replace("F_HAIR.CB_TIPO.Items=\r\n",
                        "F_HAIR.CB_TIPO.Items=Short and Light,Short and Dark,Medium and Light,"
                        "Medium and Dark,Long and Light,Long and Dark,Men\r\n");
        english.replace("F_HAIR.CB_TIPO.Items=\n",
                        "F_HAIR.CB_TIPO.Items=Short and Light,Short and Dark,Medium and Light,"
                        "Medium and Dark,Long and Light,Long and Dark,Men\n");
        writeLanguageFile(english);
        // English copies of the catalogue folders.
        ProgramWindows::Create(m_salon->AppDir());
        // The names come back from the combo box after creation, so they are the translated list
        // and not the built-in one.
        const QStringList names = F_HAIR->CB_TIPO->Items();
        QCOMPARE(names.size(), 7);
        QCOMPARE(names[0], QStringLiteral("Short and Light"));
        // Each translated folder gets a hair "1" with its own picture, 6 for the first folder down
        // to 0 for the last, so the picture found later shows which folder was read.
        for (int c = 0; c < 7; ++c) {
            QDir().mkpath(m_salon->AppDir() + QStringLiteral("Quenda5/") + names[c]);
            QVERIFY(m_salon->WriteHair(QStringLiteral("Quenda5/%1/1.GIF").arg(names[c]),
                                       TestSalon::HairPicture(6 - c, 2)));
        }
        F_HAIR->show();
        F_HAIR->OpenPhotoFile(m_salon->PhotoPath());
        TF_FILHO *c = F_HAIR->ActiveComposition();
        QVERIFY(c);
        // HairPicture(6, 2) lives only in "Short and Light", so the composition took its hair from
        // the translated first folder.
        QCOMPARE(parts(c)->Image2->Picture(), TestSalon::HairPicture(6, 2));
        QCOMPARE(c->windowTitle(), QStringLiteral("1 - Short and Light"));
        QVERIFY(m_messages.isEmpty());
    }

    void messagesAloneChangeOnlyMessages()
    {
        // An empty Translations value leaves the caption as built. Items with no entry at all stay
        // as built too.
        writeLanguageFile("[Messages]\r\nARQUIVO NÃO ENCONTRADO.=File not found.\r\n"
                          "[Translations]\r\nF_HAIR.Arquivo1.Caption=\r\n");
        ProgramWindows::Create(m_salon->AppDir());
        QCOMPARE(F_HAIR->MenuItem("Arquivo1")->Caption(), QStringLiteral("&Arquivo"));
        QCOMPARE(F_HAIR->MenuItem("AbrirFoto1")->Caption(), QStringLiteral("&Abrir Foto"));
        // Opening a file that does not exist raises the "not found" message.
        F_HAIR->OpenPhotoFile(m_salon->AppDir() + QStringLiteral("nada.jpg"));
        // The translated text, then the file it is about.
        QCOMPARE(m_messages,
                 QStringList({QStringLiteral("File not found.\n") +
                              QDir::toNativeSeparators(m_salon->AppDir() + QStringLiteral("nada.jpg"))}));
        // A message without an entry shows as written; the file is read at
        // every message, so an edit shows at once.
        F_HAIR->InsertHair(QStringLiteral("1"));
        QCOMPARE(m_messages.last(), QStringLiteral("É preciso abrir uma foto primeiro!"));
        // This rewrite comes after the windows were created; the next message picks it up.
        writeLanguageFile("[Messages]\r\nÉ preciso abrir uma foto primeiro!=Open a photo first!\r\n");
        F_HAIR->InsertHair(QStringLiteral("1"));
        QCOMPARE(m_messages.last(), QStringLiteral("Open a photo first!"));
    }

    void blanksAroundFullStopsStillResolve()
    {
        writeLanguageFile("[Translations]\r\nF_HAIR.AbrirFoto1.CAPTION=&Open\r\n");
        ProgramWindows::Create(m_salon->AppDir());
        QCOMPARE(F_HAIR->MenuItem("AbrirFoto1")->Caption(), QStringLiteral("&Open"));
        // A separate TLanguage is pointed at the same file so that it can be given a path list
        // directly.
        TLanguage language;
        language.setLanguageFile(m_salon->AppDir() + QStringLiteral("language.lng"));
        // The key carries blanks around its full stops. The property path also has blanks at both
        // ends, so both must be trimmed before Fechar1 is found.
        writeLanguageFile("[Translations]\r\nF_HAIR . Fechar1 . Caption =&Close\r\n");
        language.setProperties({QStringLiteral(" F_HAIR . Fechar1 . Caption ")});
        language.Translate();
        QCOMPARE(F_HAIR->MenuItem("Fechar1")->Caption(), QStringLiteral("&Close"));
    }

    void salonFolderMessagesAreInTheEnglishFile()
    {
        writeLanguageFile(englishFile());
        TLanguage language;
        language.setLanguageFile(m_salon->AppDir() + QStringLiteral("language.lng"));
        QTemporaryDir dir;
        // Nothing is shipped beside this bin folder, which makes the first choice fail with its
        // message.
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        // The messages as the salon folder choice makes them: nothing
        // shipped, and a user folder that cannot be made.
        const QString missing = SalonFolder::Choose(bin, false, dir.filePath(QStringLiteral("a/quenda")),
                                                    dir.filePath(QStringLiteral("nada")))
                                    .message;
        // A shipped Quenda5 folder gets the second choice past that first failure.
        QDir().mkpath(dir.filePath(QStringLiteral("share/quenda/Quenda5")));
        // A plain file named b makes b/quenda impossible to create.
        QFile blocker(dir.filePath(QStringLiteral("b")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString unmade = SalonFolder::Choose(bin, false, dir.filePath(QStringLiteral("b/quenda")),
                                                   dir.filePath(QStringLiteral("share/quenda")))
                                   .message;
        const QString unwritable =
            QStringLiteral("A pasta do salão não permite gravação. Inicie o Quenda com "
                           "--home e uma pasta onde seja possível gravar.");
        // Each text must be non-empty, and translation must change it. A text equal to itself
        // after translation means the English file has no entry for it.
        for (const QString &text : {missing, unmade, unwritable}) {
            QVERIFY(!text.isEmpty());
            QVERIFY2(language.TranslateText(text) != text, qPrintable(text));
        }
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
