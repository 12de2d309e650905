/*
 * Saves every open composition, with its window arrangement, into a consultation file, and opens
 * such files again. Save gets a file name from ask (the test runner or a file dialog), turns the
 * open windows into a ConsultationDocument with Snapshot and writes it with ConsultationFile. Open
 * reads a document and passes it to Restore, which reopens each look through LookWindows and
 * rebuilds the windows' stacking. Looks whose photo file no longer holds the stored bytes get a
 * copy written by PhotoFileFor into one temporary folder per run. That folder holds a lock, so
 * RemoveLeftPhotoFolders can tell a running program's folder from an abandoned one. The last
 * folder used, the runner and the restored-folder path are statics shared by these calls.
 */
#include "ConsultationCommands.h"

#include "BusyCursor.h"
#include "ClientEraser.h"
#include "CompositionRenderer.h"
#include "CompositionRestore.h"
#include "ConsultationFile.h"
#include "ImageFile.h"
#include "LookWindows.h"
#include "MainWindowHost.h"
#include "PhotoBytes.h"
#include "SavedLooks.h"
#include "TF_FILHO.h"
#include "TImageView.h"
#include "WorkName.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>

namespace {

// The runner is empty until SetRunner; while it is empty, ask shows the real file dialogs.
ConsultationCommands::Runner &runner()
{
    static ConsultationCommands::Runner r;
    return r;
}

// Empty until a file is first chosen; afterwards it holds that file's folder, shared by the save
// and open dialogs.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

// The same prefix and lock name are used both to create the folder and to find leftover folders,
// whose names RemoveLeftPhotoFolders matches as the prefix followed by "*".
const QString kRestoredPrefix = QStringLiteral("quenda-consulta-");
const QString kRestoredLock = QStringLiteral(".quenda.lock");

// Photos of opened consultations whose own files are not on this computer
// (or no longer hold them): written here for the commands that read the
// photo from its file, under their own names, and removed at the end. A
// lock inside tells a running program's folder from one a crash left.
QTemporaryDir &restoredPhotos()
{
    // QTemporaryDir replaces the XXXXXX with unique characters and, as a static, removes the
    // folder when the program ends normally.
    static QTemporaryDir dir(QDir::tempPath() + QLatin1Char('/') + kRestoredPrefix +
                             QStringLiteral("XXXXXX"));
    static QLockFile lock(dir.filePath(kRestoredLock));
    // The lock is tried with no wait; if it cannot be taken, the next call tries again.
    if (dir.isValid() && !lock.isLocked())
        lock.tryLock(0);
    return dir;
}

// Set once the folder exists, so asking never makes one.
QString &restoredFolder()
{
    // RestoredPhotosNotShown and RemoveLeftPhotoFolders read this path instead of calling
    // restoredPhotos(), which would create the folder; it stays empty in a run that wrote no
    // photo.
    static QString path;
    return path;
}

void shredFilesBelow(const QString &folder)
{
    // Hidden and system files are included so every file is overwritten before the folder is
    // removed, the lock file among them.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        ClientEraser::Shred(it.next());
}

// The thumbnail is fitted inside a 256 by 256 box.
constexpr int kThumbnailSide = 256;

} // namespace

const QString &ConsultationCommands::Filter()
{
    static const QString filter = QStringLiteral("Consultas Quenda (*.quenda)");
    return filter;
}

void ConsultationCommands::SetRunner(Runner r)
{
    runner() = std::move(r);
}

QString ConsultationCommands::SuggestedFile(MainWindowHost &w)
{
    const QString folder = lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
    return QDir(folder).filePath(WorkName::Suggested(w) + QString::fromLatin1(ConsultationFile::kExtension));
}

QString ConsultationCommands::ask(MainWindowHost &w, bool saving)
{
    QString file;
    if (runner()) {
        file = runner()(saving);
    } else {
        const QString folder = lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
        const QString filter = w.TranslateText(Filter());
        file = saving ? QFileDialog::getSaveFileName(&w.Frame(),
                                                     w.TranslateText(QStringLiteral("Salvar Consulta")),
                                                     SuggestedFile(w), filter)
                      : QFileDialog::getOpenFileName(
                            &w.Frame(), w.TranslateText(QStringLiteral("Abrir Consulta")), folder, filter);
    }
    if (file.isEmpty())
        return file;
    // Only a saved name with no suffix gets the extension added: "maria" gains it, while
    // "maria.v2" is kept as typed.
    if (saving && QFileInfo(file).suffix().isEmpty())
        file += QString::fromLatin1(ConsultationFile::kExtension);
    // A cancelled dialog returns above, so the remembered folder changes only when a file was
    // chosen.
    lastFolder() = QFileInfo(file).absolutePath();
    return file;
}

ConsultationDocument ConsultationCommands::Snapshot(MainWindowHost &w, const QString &programVersion)
{
    ConsultationDocument doc;
    doc.programVersion = programVersion.toStdString();
    TF_FILHO *active = w.ActiveComposition();
    for (TF_FILHO *c : w.Compositions()) {
        auto *window = qobject_cast<QMdiSubWindow *>(c->parentWidget());
        // A composition outside a sub-window, or whose photo is lost, is skipped. The active index
        // is taken from the kept list's size before the push, so it indexes the document and not
        // Compositions(): with A lost and B active, active is 0.
        if (!window || c->PhotoLost())
            continue;
        ConsultationComposition item{c->Model(), LookWindows::ArrangementOf(w, c)};
        if (c == active)
            doc.active = int(doc.compositions.size());
        doc.compositions.push_back(std::move(item));
    }
    // The thumbnail shows the active composition, or the first kept one when none of them was
    // active; with nothing kept there is none.
    const ConsultationComposition *shown =
        doc.active >= 0 ? &doc.compositions[std::size_t(doc.active)]
                        : (doc.compositions.empty() ? nullptr : &doc.compositions.front());
    if (shown) {
        const RenderView view = CompositionRenderer::Fitted(shown->model, kThumbnailSide, kThumbnailSide);
        // A fit of zero width or height leaves the thumbnail unset.
        if (view.width > 0 && view.height > 0)
            doc.thumbnail = CompositionModel::Share(CompositionRenderer::Render(shown->model, view));
    }
    return doc;
}

QString ConsultationCommands::PhotoFileFor(const CompositionModel &model)
{
    const QString own = QString::fromStdString(model.PhotoFile());
    const PhotoBytes::Found stored = PhotoBytes::Find(model.OriginalPhoto(), std::string());
    // The photo's own file, when it still holds the bytes the consultation
    // stored: the commands reading it then see the photo as it was opened.
    if (stored.bytes && PhotoBytes::FileHolds(own.toStdString(), *stored.bytes))
        return own;
    QTemporaryDir &dir = restoredPhotos();
    // With no usable temporary folder or no original photo, the photo's own name is returned even
    // though it does not hold the stored bytes.
    if (!dir.isValid() || !model.OriginalPhoto())
        return own;
    // Recorded only here, once the folder is about to be written to.
    restoredFolder() = dir.path();
    // Each copy gets its own numbered subfolder (1, 2, 3 … for the whole run), so two looks whose
    // photos share a file name never overwrite each other.
    static int count = 0;
    const QString folder = dir.path() + QLatin1Char('/') + QString::number(++count);
    QDir().mkpath(folder);
    QString name = QFileInfo(own).fileName();
    if (stored.bytes) {
        const QString file = folder + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("foto") : name);
        QFile out(file);
        // The copy counts only when every byte was written and flushed; otherwise the photo's own
        // name is returned.
        if (out.open(QIODevice::WriteOnly) &&
            out.write(reinterpret_cast<const char *>(stored.bytes->data()), qint64(stored.bytes->size())) ==
                qint64(stored.bytes->size()) &&
            out.flush())
            return file;
        return own;
    }
    // Kept as pixels: written losslessly, under the photo's name.
    const QString file = folder + QLatin1Char('/') +
                         (name.isEmpty() ? QStringLiteral("foto") : QFileInfo(name).completeBaseName()) +
                         QStringLiteral(".png");
    return ImageFile::save(file.toStdString(), *model.OriginalPhoto()) ? file : own;
}

QStringList ConsultationCommands::RestoredPhotosNotShown(const QList<TF_FILHO *> &open)
{
    QStringList files;
    if (restoredFolder().isEmpty())
        return files;
    QDirIterator it(restoredFolder(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QFileInfo(it.next()).absoluteFilePath();
        // startsWith skips the lock file together with any file whose name begins with the lock's
        // name.
        if (QFileInfo(file).fileName().startsWith(kRestoredLock))
            continue;
        // Paths are compared as absolute paths, so a window that shows a copy keeps it off the
        // list.
        const bool shown = std::any_of(open.begin(), open.end(), [&](const TF_FILHO *c) {
            return c && QFileInfo(c->PhotoFile()).absoluteFilePath() == file;
        });
        if (!shown)
            files << file;
    }
    return files;
}

void ConsultationCommands::RemoveLeftPhotoFolders()
{
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &info :
         temp.entryInfoList({kRestoredPrefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = info.absoluteFilePath();
        // This run's own folder and folders owned by another user are left alone.
        if (folder == restoredFolder() || info.ownerId() != ::getuid())
            continue;
        // Held by a running program (a dead one's lock is stale at once).
        QLockFile lock(QDir(folder).filePath(kRestoredLock));
        lock.setStaleLockTime(0);
        // A failed try means another program holds the folder; a successful one is released at
        // once, as only the test was needed, before the files are shredded.
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        shredFilesBelow(folder);
        QDir(folder).removeRecursively();
    }
}

void ConsultationCommands::Restore(MainWindowHost &w, const ConsultationDocument &doc)
{
    // The busy cursor lasts until every window is open and stacked.
    BusyCursor busy;
    std::vector<std::pair<int, QMdiSubWindow *>> opened;
    QMdiSubWindow *activeWindow = nullptr;
    for (std::size_t i = 0; i < doc.compositions.size(); ++i) {
        const ConsultationComposition &item = doc.compositions[i];
        // Each look is opened on the file PhotoFileFor gives and placed by its saved window
        // arrangement.
        TF_FILHO *c = LookWindows::Open(w, item.model, PhotoFileFor(item.model), item.window);
        auto *window = c ? qobject_cast<QMdiSubWindow *>(c->parentWidget()) : nullptr;
        // As kept in the file it came from.
        if (c)
            SavedLooks::Mark({c});
        if (window) {
            // A look that fails to open adds no entry; if it was the active one, no window is
            // activated at the end.
            opened.emplace_back(item.window.stacking, window);
            if (int(i) == doc.active)
                activeWindow = window;
        }
    }
    // Bottom first, so each raise puts the next one above.
    std::stable_sort(opened.begin(), opened.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // stable_sort keeps the document order for equal stacking values, so of two equal ones the
    // later ends higher.
    for (const auto &[stacking, window] : opened)
        window->raise();
    if (activeWindow)
        w.MdiArea()->setActiveSubWindow(activeWindow);
}

bool ConsultationCommands::Save(MainWindowHost &w)
{
    // Checked before any dialog, so nothing is asked when there is nothing to save.
    if (w.Compositions().isEmpty()) {
        w.ShowMessage(QStringLiteral("É preciso abrir uma foto primeiro!"), QStringLiteral("QUENDA"));
        return false;
    }
    const QString file = ask(w, true);
    if (file.isEmpty())
        return false;
    ConsultationFile::Result result;
    {
        // The block limits the busy cursor to snapshot and writing, so it is gone before an error
        // message is shown.
        BusyCursor busy;
#ifdef QUENDA_VERSION
        const ConsultationDocument doc = Snapshot(w, QStringLiteral(QUENDA_VERSION));
#else
        const ConsultationDocument doc = Snapshot(w, QString());
#endif
        // Every photo turned out unreadable: their windows say so as they
        // close, and an empty consultation would only overwrite a file.
        if (doc.compositions.empty())
            return false;
        result = ConsultationFile::Write(doc, QDir::toNativeSeparators(file).toStdString());
    }
    if (!result) {
        w.ShowFileMessage(QString::fromStdString(result.error), file, QStringLiteral("QUENDA"));
        return false;
    }
    // Looks are marked as saved only after a successful write.
    SavedLooks::Mark(w.Compositions());
    return true;
}

void ConsultationCommands::Open(MainWindowHost &w)
{
    const QString file = ask(w, false);
    if (file.isEmpty())
        return;
    std::string error;
    std::optional<ConsultationDocument> doc;
    {
        // The busy cursor covers only the read; Restore sets its own.
        BusyCursor busy;
        doc = ConsultationFile::Read(file.toStdString(), error);
    }
    if (!doc) {
        w.ShowFileMessage(QString::fromStdString(error), file, QStringLiteral("QUENDA"));
        return;
    }
    Restore(w, *doc);
}
