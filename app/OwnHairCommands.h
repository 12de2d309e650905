#pragma once

#include "OwnHairMarking.h"

class MainWindowHost;
class TMenuItem;

/**
 * "Esconder o Cabelo da Cliente": the active look hides her own hair
 * wherever it shows outside the new hair, or shows it again. The entry's
 * check follows the active look.
 */
class OwnHairCommands
{
public:
    /** The entry was clicked: its check (already turned) is the look's. */
    static void ToggleHide(MainWindowHost &window, TMenuItem *entry);
    /** The check as the active look has it. */
    static void ShowState(MainWindowHost &window, TMenuItem *entry);
    /** "Marcar Cabelo da Cliente" and "Desmarcar Cabelo da Cliente": the
     *  active look's brush marks her own hair or takes it away; the same
     *  command again ends it. Her hair is searched now if it was not. */
    static void Mark(MainWindowHost &window, OwnHairMarking::Mode mode);
};
