/*
 * Translates each access-log action into the word stored in the database and into the caption the
 * log window shows, and a stored word back into its action, by a linear search of one five-row
 * table.
 */
#include "AccessEntry.h"

namespace {
struct Words
{
    AccessEntry::Action action;
    const char *code;
    const char *caption;
};

// The stored words are part of the database: never renamed.
const Words kWords[] = {
    {AccessEntry::Action::History, "historico", "Histórico visto"},
    {AccessEntry::Action::Consultation, "consulta", "Consulta aberta"},
    {AccessEntry::Action::Export, "exportacao", "Dados exportados"},
    {AccessEntry::Action::Print, "impressao", "Folha de consulta impressa"},
    {AccessEntry::Action::Erasure, "exclusao", "Cliente excluído"},
};
} // namespace

const char *AccessEntry::Code(Action action)
{
    for (const Words &w : kWords)
        if (w.action == action)
            return w.code;
    return "";
}

bool AccessEntry::FromCode(const QString &code, Action &action)
{
    for (const Words &w : kWords)
        if (code == QLatin1String(w.code)) {
            action = w.action;
            return true;
        }
    // An unknown word leaves `action` as the caller set it, so the caller has to check the result
    // first.
    return false;
}

const char *AccessEntry::Caption(Action action)
{
    for (const Words &w : kWords)
        if (w.action == action)
            return w.caption;
    return "";
}
