/*
 * Reads the salon's face-shape table from INI text and sorts measures into its shapes. Parse walks
 * the sections in file order and keeps the first section of each name. It turns the section's four
 * optional range keys into closed ranges and drops a section with any unreadable range. Classify
 * tries the kept rules in that order, and Holds tests three ratios and the jaw angle against a
 * rule's four ranges. The shipped text is the source of Defaults and the fallback when no rule is
 * usable.
 */
#include "FaceShapeTable.h"

#include "ProfileFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// The shipped table. The thresholds were set on the sample portraits and on
// the proportions the visagism books give for each shape; a salon may set
// its own in the salon folder's file.
const char *const kDefaultText =
    R"(; Formatos de rosto para o Visagismo, na ordem em que são testados: o primeiro
; cujas faixas valem é o formato do rosto; o último vale para qualquer rosto.
; Comprimento = comprimento do rosto (da linha do cabelo ao queixo) / largura
; Testa = largura da testa / largura das maçãs do rosto
; Mandibula = largura da mandíbula / largura das maçãs do rosto
; AnguloMandibula = ângulo no canto da mandíbula, em graus
; Uma faixa é "mínimo..máximo"; um dos lados pode ficar em branco.

[longo]
Nome=Longo
Comprimento=1,40..
Conselho=Encurte o rosto visualmente: franja reta ou lateral, volume nas laterais, ondas e comprimentos até os ombros. Evite volume no alto da cabeça e fios muito longos e lisos.

[coracao]
Nome=Coração
Testa=0,88..
Mandibula=..0,78
Conselho=Equilibre a testa larga com o queixo fino: franja lateral ou cortininha, volume do queixo para baixo, chanel e long bob. Evite volume no alto e nas têmporas.

[diamante]
Nome=Diamante
Testa=..0,76
Mandibula=..0,80
Conselho=Suavize as maçãs do rosto: franja para alargar a testa, volume na altura do queixo, mechas atrás das orelhas. Evite volume nas laterais à altura das maçãs.

[quadrado]
Nome=Quadrado
Comprimento=..1,15
Mandibula=0,86..
AnguloMandibula=..128
Conselho=Suavize os ângulos: ondas, camadas desfiadas e franja lateral; comprimentos abaixo do queixo valorizam. Evite chanel reto na linha da mandíbula e franja reta pesada.

[redondo]
Nome=Redondo
Comprimento=..1,05
Conselho=Alongue o rosto: volume no alto da cabeça, risca lateral, camadas abaixo do queixo e franja lateral. Evite volume nas laterais e cortes que terminem na altura das bochechas.

[oval]
Nome=Oval
Conselho=Rosto equilibrado: quase todos os cortes funcionam. Valorize olhos e maçãs do rosto; franjas leves e repicados ficam bem, curtos ou longos.
)";

// Index i here goes with index i of the ranges array in Parse.
const char *const kKeys[] = {"Comprimento", "Testa", "Mandibula", "AnguloMandibula"};

// "min..max", either end left out; a comma or a point before the decimals.
bool parseRange(std::string text, FaceShapeRule::Range &range)
{
    // A comma becomes a point, so "1,40" and "1.40" read alike.
    for (char &c : text)
        if (c == ',')
            c = '.';
    // The text splits at the first ".."; text without it is not a range.
    const size_t dots = text.find("..");
    if (dots == std::string::npos)
        return false;
    // A blank side gives `none`, the open default. Otherwise the whole trimmed side must parse as
    // a finite number, so "1.4x" fails.
    auto number = [](const std::string &t, double &out, double none) {
        size_t a = 0, b = t.size();
        while (a < b && std::isspace(static_cast<unsigned char>(t[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1])))
            --b;
        if (a == b) {
            out = none;
            return true;
        }
        const std::string s = t.substr(a, b - a);
        char *end = nullptr;
        out = std::strtod(s.c_str(), &end);
        return end == s.c_str() + s.size() && std::isfinite(out);
    };
    FaceShapeRule::Range r;
    // "1,40.." gives min 1.40 with max left at +infinity, and ".." alone holds for any value.
    // "2..1" fails because min > max.
    if (!number(text.substr(0, dots), r.min, r.min) || !number(text.substr(dots + 2), r.max, r.max) ||
        r.min > r.max)
        return false;
    // `range` is written only on success, so a failure leaves it as it was.
    range = r;
    return true;
}

bool sameKey(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool FaceShapeRule::Holds(const FaceMeasures &m) const
{
    // All four ranges must hold. A ratio whose divisor is 0 comes out as 0, which fails "1,40.."
    // but passes "..1,05".
    return length.Holds(m.LengthPerWidth()) && forehead.Holds(m.ForeheadPerCheekbones()) &&
           jaw.Holds(m.JawPerCheekbones()) && jawAngle.Holds(m.jawAngle);
}

std::string FaceShapeTable::DefaultText()
{
    return kDefaultText;
}

FaceShapeTable FaceShapeTable::Defaults()
{
    return Parse(kDefaultText);
}

FaceShapeTable FaceShapeTable::Parse(std::string_view bytes, std::string *problems)
{
    const std::string text = ProfileFile::decode(bytes);
    const ProfileFile profile = ProfileFile::parse(bytes);
    FaceShapeTable table;
    for (const ProfileFile::SectionSpan &span : ProfileFile::sections(text)) {
        // Find looks only at rules already kept, and case does not count. So "[Oval]" after
        // "[oval]" is skipped, but a name whose first section was dropped is read again from a
        // later one.
        if (span.name.empty() || table.Find(span.name))
            continue; // the first section of a name is the one read
        FaceShapeRule rule;
        rule.key = span.name;
        // Without Nome, the shape shows its section name.
        rule.name = profile.value(span.name, "Nome", span.name);
        rule.advice = profile.value(span.name, "Conselho");
        FaceShapeRule::Range *ranges[] = {&rule.length, &rule.forehead, &rule.jaw, &rule.jawAngle};
        bool ok = true;
        for (int i = 0; i < 4; ++i) {
            // An absent key leaves its range open.
            if (!profile.contains(span.name, kKeys[i]))
                continue;
            // Every unreadable key of the section is reported, not only the first, before the rule
            // is dropped.
            if (!parseRange(profile.value(span.name, kKeys[i]), *ranges[i])) {
                ok = false;
                if (problems)
                    *problems += "[" + span.name + "] " + kKeys[i] + "\n";
            }
        }
        if (ok)
            table.m_rules.push_back(std::move(rule));
    }
    // The comparison keeps Defaults, which parses kDefaultText itself, from calling back into
    // Parse without end.
    if (table.m_rules.empty() && bytes != std::string_view(kDefaultText))
        return Defaults();
    return table;
}

const FaceShapeRule &FaceShapeTable::Classify(const FaceMeasures &m) const
{
    // A static rule, so the returned reference stays valid for an empty table.
    static const FaceShapeRule none{"oval", "Oval", {}, {}, {}, {}, {}};
    for (const FaceShapeRule &r : m_rules)
        if (r.Holds(m))
            return r;
    // The last rule serves as the catch-all even when its own ranges do not hold.
    return m_rules.empty() ? none : m_rules.back();
}

const FaceShapeRule *FaceShapeTable::Find(std::string_view key) const
{
    for (const FaceShapeRule &r : m_rules)
        if (sameKey(r.key, key))
            return &r;
    return nullptr;
}
