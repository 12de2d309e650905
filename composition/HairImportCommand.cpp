/*
 * Runs one hair import from start to end: the host is asked for a file, which is loaded as a
 * picture over black and possibly one over white. The dialog then cuts out the hair and picks a
 * category, and the cut is encoded and written under the next free number in that category's
 * folder. Each refusal shows a message through the host and returns false. Success calls
 * `imported` and then the host's HairImported, in that order.
 */
#include "HairImportCommand.h"

#include "BusyCursor.h"
#include "HairFiles.h"
#include "HairImport.h"
#include "THairImportDialog.h"

#include <QDir>

bool HairImportCommand::Run(Host &host, const QString &folder, int category,
                            const std::function<void(int)> &imported)
{
    const QString file = host.ChooseImportFile();
    if (file.isEmpty())
        return false;
    Picture24 onBlack, onWhite;
    {
        // This cursor lives only inside this block, so it is gone again before the dialog opens.
        BusyCursor busy;
        const ImageStatus status = HairImport::LoadSource(file.toStdString(), onBlack, onWhite);
        if (!status) {
            host.ShowFileMessage(QString::fromUtf8(HairImport::kUnreadable), file, QStringLiteral("QUENDA"));
            return false;
        }
    }
    const QStringList categories = host.CategoryNames();
    THairImportDialog dialog(
        categories, category, [&host](const QString &t) { return host.TranslateText(t); },
        host.DialogParent());
    // Without a picture over white, the dialog gets a null second picture.
    dialog.SetPicture(onBlack, onWhite.isNull() ? nullptr : &onWhite);
    if (!dialog.Execute())
        return false;

    // This cursor stays until the function returns, over the encoding, the writing and any
    // message.
    BusyCursor busy;
    const CutHair cut = dialog.Result();
    const std::vector<std::uint8_t> gif = HairImport::EncodeHair(cut);
    if (gif.empty()) {
        host.ShowMessage(QString::fromUtf8(HairImport::kNoHair), QStringLiteral("QUENDA"));
        return false;
    }
    const QString appDir = host.AppDir();
    // An out-of-range category gives an empty name here, since QStringList::value returns an empty
    // string.
    const QString wanted = appDir + folder + QLatin1Char('/') + categories.value(dialog.Category());
    const QString existing = HairFiles::Resolve(appDir, wanted);
    const QString target = existing.isEmpty() ? wanted : existing;
    // When Resolve returns empty, the wanted path itself becomes the target and is created first,
    // parents included.
    if (existing.isEmpty())
        QDir().mkpath(target);
    const std::string where = target.toStdString();
    const int number = HairImport::NextFreeNumber(where);
    const std::string problem = HairImport::Write(where, number, gif, HairImport::FacePlace(onBlack, cut));
    if (!problem.empty()) {
        host.ShowFileMessage(QString::fromStdString(problem), target, QStringLiteral("QUENDA"));
        return false;
    }
    if (imported)
        imported(number);
    host.HairImported(folder, dialog.Category(), categories.value(dialog.Category()), number);
    return true;
}
