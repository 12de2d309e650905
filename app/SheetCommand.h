#pragma once

#include "ConsultationSheet.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class MainWindowHost;
class TF_CONSULTA;

/**
 * "Folha de Consulta...": offers the open compositions, as they are now, to
 * the consultation sheet window. Each carries its face (searched once per
 * photo and remembered), its hair's category and number for the caption.
 */
class SheetCommand
{
public:
    using CategoryName = std::function<QString(int code)>;
    /** Replaces the modal run of the window (tests). */
    using Runner = std::function<void(TF_CONSULTA &)>;
    static void SetRunner(Runner runner);

    static void Run(MainWindowHost &window, const CategoryName &categoryName);
    /** The open compositions as looks, in window order. */
    /** The client selected in the "Clientes" window, with the colour
     *  formula of their latest visit that has one; nothing without one. */
    static std::optional<SheetClient> SelectedClient(MainWindowHost &window);
    static std::vector<SheetLook> Looks(MainWindowHost &window, const CategoryName &categoryName);
};
