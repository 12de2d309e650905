/*
 * Orders hair file names and turns a chosen file into a hair id and an import category. Less ranks
 * names through HairNumber and then case-folded text, Ordered sorts a listing with it,
 * PickedHairId strips a path down to an id, and ImportCategory picks the first usable category
 * code from its candidates.
 */
#include "HairCatalogue.h"

#include <algorithm>
#include <cctype>

namespace {
std::string lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

long long HairCatalogue::HairNumber(const std::string &fileName)
{
    const std::size_t dot = fileName.rfind('.');
    // A dot at 0 leaves no digits, and a dot past 18 would allow more than 18 digits, which could
    // overflow a long long. For example, "12.GIF" has its dot at 2 and gives 12, and "a.gif" gives
    // -1.
    if (dot == 0 || dot == std::string::npos || dot > 18)
        return -1;
    long long number = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        const unsigned char c = static_cast<unsigned char>(fileName[i]);
        if (!std::isdigit(c))
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool HairCatalogue::Less(const std::string &a, const std::string &b)
{
    const long long na = HairNumber(a), nb = HairNumber(b);
    // Numbered names come before all others.
    if ((na >= 0) != (nb >= 0))
        return na >= 0;
    if (na >= 0 && na != nb)
        return na < nb;
    const std::string la = lower(a), lb = lower(b);
    if (la != lb)
        return la < lb;
    // Names equal apart from case fall back to byte order, so "A.gif" sorts before "a.gif" and no
    // two different names tie.
    return a < b;
}

std::vector<std::string> HairCatalogue::Ordered(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(), Less);
    return names;
}

std::string HairCatalogue::PickedHairId(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() >= 2 && name[1] == '.')
        return name.substr(0, 1);
    // A name of four characters or fewer gives an empty id.
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

int HairCatalogue::ImportCategory(int shownPage, int compositionCategory, int lastPage, int mainCategory,
                                  int count)
{
    // The candidates are tried in the order given, and the first in range 0..count-1 wins.
    for (const int code : {shownPage, compositionCategory, lastPage, mainCategory})
        if (code >= 0 && code < count)
            return code;
    return 0;
}
