#pragma once

#include "RememberedFlags.h"

#include <QObject>
#include <QString>

class TF_HAIR;

/**
 * The options the program's additions brought ("Ajuste Automático",
 * "Bordas Suaves", "Abrir Foto Inteira") and the catalogue collection
 * chosen keep their last state from one run to the next, in the user's
 * configuration folder. A first start finds nothing stored: the options
 * that only improve what is shown ("Bordas Suaves", "Abrir Foto Inteira")
 * are turned on, the others stay as built (off, the main collection).
 * Windows never attached (tests) keep everything as built.
 */
class RememberedOptions : public QObject
{
public:
    static constexpr const char *kOrganisation = RememberedFlags::kOrganisation;
    static constexpr const char *kApplication = RememberedFlags::kApplication;

    /** Puts the stored state back on `frame`'s entries, then keeps storing
     *  every change of them for as long as the frame lives. */
    static void Attach(TF_HAIR &frame);
    /** The file the options are kept in. */
    static QString SettingsFile();

private:
    explicit RememberedOptions(TF_HAIR &frame);
    void restore();
    void watch();

    TF_HAIR &m_frame;
};
