#pragma once

class QFileDialog;

/**
 * Room for what the program's own (non-native) file dialogs show: the
 * size, type and date columns as wide as their texts, the places list as
 * wide as its names, and a dialog wide enough to hold them beside the
 * names. Portuguese texts ("Pasta", "Computador", sizes in KiB) are longer
 * than the widths the dialog starts with, which cut them to "...".
 */
class FileDialogColumns
{
public:
    /** Call after the dialog's options and before it is shown. */
    static void Fit(QFileDialog &dialog);
};
