#pragma once

/**
 * Options kept outside the menus (a control of a composition's own), in
 * the same user settings as the remembered menu options: off until one was
 * stored.
 */
class RememberedFlags
{
public:
    static constexpr const char *kOrganisation = "Quenda";
    static constexpr const char *kApplication = "Quenda";

    static bool Flag(const char *name);
    static void SetFlag(const char *name, bool on);
};
