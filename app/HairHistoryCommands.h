#pragma once

class TF_FILHO;

/**
 * "Desfazer no Cabelo" and "Refazer no Cabelo": the active composition's
 * hair one step back or forward in its document's history. Every change of
 * the look is an operation on the document, which makes the steps; nothing
 * here needs to watch the commands.
 */
class HairHistoryCommands
{
public:
    static void Undo(TF_FILHO *composition);
    static void Redo(TF_FILHO *composition);
};
