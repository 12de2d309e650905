#pragma once

#include "ConsultationDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class MainWindowHost;
class TF_FILHO;

/**
 * "Salvar Consulta..." and "Abrir Consulta...": every open composition,
 * with its window, into one .quenda file and back (see ConsultationFile).
 * Snapshot and Restore are the two halves without the questions, for
 * whatever else keeps consultations (a recovery file).
 */
class ConsultationCommands
{
public:
    /** The file dialogs' filter. */
    static const QString &Filter();

    /** True when the file was written. */
    static bool Save(MainWindowHost &window);
    static void Open(MainWindowHost &window);

    /** The open compositions as a document, in the Janela menu's order. */
    static ConsultationDocument Snapshot(MainWindowHost &window, const QString &programVersion);
    /** Opens every composition of `document` beside those already open,
     *  each where and as it was; the active one active. */
    static void Restore(MainWindowHost &window, const ConsultationDocument &document);

    /** The photos of opened consultations written to the temporary folder
     *  (see PhotoFileFor) that no window of `open` shows: erasing a client
     *  takes them along. */
    static QStringList RestoredPhotosNotShown(const QList<TF_FILHO *> &open);
    /** Removes, bytes overwritten first, the temporary photo folders that
     *  programs no longer running left (a crash skips the removal at the
     *  end). */
    static void RemoveLeftPhotoFolders();

    /** Replaces the file dialog (tests): returns the chosen file, empty
     *  when cancelled; `saving` tells which dialog it stands for. */
    using Runner = std::function<QString(bool saving)>;
    static void SetRunner(Runner runner);
    /** What "Salvar Consulta" offers: the folder last used (else the home
     *  folder) and a name of the client (else the photo) and the day. */
    static QString SuggestedFile(MainWindowHost &window);
    /** Where the commands that read a look's photo again (Replay, Inserir)
     *  find it: the photo's own file while it holds the bytes the look
     *  keeps, else a copy of them (or of its pixels) in this run's
     *  temporary photo folder; its own name when nothing could be written. */
    static QString PhotoFileFor(const CompositionModel &model);

private:
    static QString ask(MainWindowHost &window, bool saving);
};
