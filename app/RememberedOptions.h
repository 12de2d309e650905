#pragma once

#include <QObject>
#include <QString>

class TF_HAIR;

/**
 * The options the program's additions brought ("Ajuste Automático",
 * "Bordas Suaves") and the catalogue collection chosen keep their last
 * state from one run to the next, in the user's configuration folder. A
 * first start finds nothing stored and leaves everything as built: off,
 * and the main collection.
 */
class RememberedOptions : public QObject
{
public:
    static constexpr const char *kOrganisation = "Quenda";
    static constexpr const char *kApplication = "Quenda";

    /** Puts the stored state back on `frame`'s entries, then keeps storing
     *  every change of them for as long as the frame lives. */
    static void Attach(TF_HAIR &frame);
    /** An option kept outside the menus (a control of a composition's
     *  own); false until one was stored. */
    static bool Flag(const char *name);
    static void SetFlag(const char *name, bool on);
    /** The file the options are kept in. */
    static QString SettingsFile();

private:
    explicit RememberedOptions(TF_HAIR &frame);
    void restore();
    void watch();

    TF_HAIR &m_frame;
};
