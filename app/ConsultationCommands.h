#pragma once

#include "ConsultationDocument.h"

#include <QString>

#include <functional>

class MainWindowHost;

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

    static void Save(MainWindowHost &window);
    static void Open(MainWindowHost &window);

    /** The open compositions as a document, in the Janela menu's order. */
    static ConsultationDocument Snapshot(MainWindowHost &window, const QString &programVersion);
    /** Opens every composition of `document` beside those already open,
     *  each where and as it was; the active one active. */
    static void Restore(MainWindowHost &window, const ConsultationDocument &document);

    /** Replaces the file dialog (tests): returns the chosen file, empty
     *  when cancelled; `saving` tells which dialog it stands for. */
    using Runner = std::function<QString(bool saving)>;
    static void SetRunner(Runner runner);
    /** What "Salvar Consulta" offers: the folder last used (else the home
     *  folder) and a name of the client (else the photo) and the day. */
    static QString SuggestedFile(MainWindowHost &window);

private:
    static QString ask(MainWindowHost &window, bool saving);
    static QString photoFileFor(const CompositionModel &model);
};
