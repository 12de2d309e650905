/*
 * Converts a shade recipe to and from a JSON object with Portuguese field names. Write emits every
 * field, a null for each unset shade, and the measured light only when it was measured. Read
 * resets the recipe, then checks each present field's kind and range through a small Reader that
 * records the first bad field in the error text and stops there. The recipe is replaced only when
 * every check passes.
 */
#include "ShadeRecipeJson.h"

#include <cmath>

namespace {

Json shadeJson(const HairShade &s)
{
    // An unset shade is written as null, which shade() reads back as an empty shade.
    if (s.IsNone())
        return Json();
    Json o = Json::object();
    o["nivel"] = s.level;
    o["tom"] = s.tone;
    o["nome"] = s.name;
    // The colour goes out as a plain integer; shade() takes it back only in 0..0xFFFFFF.
    o["cor"] = std::int64_t(s.rgb);
    o["matiz"] = s.hueShift;
    o["croma"] = s.chromaFactor;
    return o;
}

struct Reader
{
    const Json &root;
    std::string &error;

    // Always returns false, so a failing check can return it directly; an empty field gives the
    // top-level name "coloracao.".
    bool refuse(const std::string &field, const char *what)
    {
        error = "campo \"coloracao." + field + "\": " + what;
        return false;
    }
    // A null field leaves out untouched and passes. Otherwise the value must be a whole number in
    // [lo, hi]: for a 0..100 field, 2.0 is taken, while 2.5 or 101 fail. With from, the field is
    // read from that nested object, and the error names only the inner field.
    bool integer(const std::string &field, int lo, int hi, int &out, const Json *from = nullptr)
    {
        const Json &v = JsonText::Field(from ? *from : root, field);
        if (v.is_null())
            return true;
        const double n = JsonText::Number(v);
        if (!v.is_number() || n != std::floor(n) || n < lo || n > hi)
            return refuse(field, "esperava um número inteiro no intervalo");
        out = int(n);
        return true;
    }
    bool flag(const std::string &field, bool &out)
    {
        const Json &v = JsonText::Field(root, field);
        if (v.is_null())
            return true;
        if (!v.is_boolean())
            return refuse(field, "esperava true ou false");
        out = v.get<bool>();
        return true;
    }
    bool real(const Json &v, const std::string &field, double lo, double hi, double &out)
    {
        if (v.is_null())
            return true;
        const double n = JsonText::Number(v);
        // The negated test also rejects NaN, which fails both comparisons.
        if (!v.is_number() || !(n >= lo && n <= hi))
            return refuse(field, "esperava um número no intervalo");
        out = n;
        return true;
    }
    bool shade(const std::string &field, HairShade &out)
    {
        const Json &v = JsonText::Field(root, field);
        // A null shade clears the output, whereas the other readers leave theirs as it was.
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_object() || !JsonText::Field(v, "tom").is_string() ||
            !JsonText::Field(v, "nome").is_string())
            return refuse(field, "esperava um tom da tabela");
        HairShade s;
        int rgb = 0;
        if (!integer("nivel", 1, 99, s.level, &v) || !integer("cor", 0, 0xFFFFFF, rgb, &v) ||
            !real(JsonText::Field(v, "matiz"), field + ".matiz", -180, 180, s.hueShift) ||
            !real(JsonText::Field(v, "croma"), field + ".croma", 0, 5, s.chromaFactor))
            return false;
        // integer() never stores 0 for "nivel" because its range is 1..99, so a zero here can only
        // be the level s started with when the field was absent.
        if (s.level == 0)
            return refuse(field + ".nivel", "falta o nível");
        s.tone = JsonText::Text(JsonText::Field(v, "tom"));
        s.name = JsonText::Text(JsonText::Field(v, "nome"));
        s.rgb = std::uint32_t(rgb);
        out = std::move(s);
        return true;
    }
};

} // namespace

Json ShadeRecipeJson::Write(const ShadeRecipe &r)
{
    Json o = Json::object();
    o["tom"] = shadeJson(r.shade);
    o["intensidade"] = r.intensity;
    o["brilho"] = r.shine;
    o["mechas"] = r.highlights;
    o["tomMechas"] = shadeJson(r.highlightShade);
    o["larguraMechas"] = r.highlightWidth;
    o["densidadeMechas"] = r.highlightDensity;
    o["degrade"] = r.ombre;
    o["tomPontas"] = shadeJson(r.ombreEnd);
    o["alturaDegrade"] = r.ombreHeight;
    o["suavidadeDegrade"] = r.ombreSoftness;
    o["luzDaFoto"] = r.matchLight;
    if (r.light.measured) {
        Json light = Json::object();
        light["luminosidade"] = r.light.lightness;
        light["contraste"] = r.light.spread;
        o["luzMedida"] = std::move(light);
    }
    return o;
}

bool ShadeRecipeJson::Read(const Json &value, ShadeRecipe &recipe, std::string &error)
{
    // Cleared first, so both a null value and a failed read leave a default recipe.
    recipe = {};
    if (value.is_null())
        return true;
    Reader r{value, error};
    if (!value.is_object())
        return r.refuse("", "esperava uma receita de coloração");
    ShadeRecipe out;
    // The && chain stops at the first failing field, so error names only that one.
    const bool ok =
        r.shade("tom", out.shade) && r.integer("intensidade", 0, 100, out.intensity) &&
        r.integer("brilho", 0, 100, out.shine) && r.flag("mechas", out.highlights) &&
        r.shade("tomMechas", out.highlightShade) &&
        r.integer("larguraMechas", ShadeRecipe::kMinWidth, ShadeRecipe::kMaxWidth, out.highlightWidth) &&
        r.integer("densidadeMechas", 0, 100, out.highlightDensity) && r.flag("degrade", out.ombre) &&
        r.shade("tomPontas", out.ombreEnd) && r.integer("alturaDegrade", 0, 100, out.ombreHeight) &&
        r.integer("suavidadeDegrade", 0, 100, out.ombreSoftness) && r.flag("luzDaFoto", out.matchLight);
    if (!ok)
        return false;
    const Json &light = JsonText::Field(value, "luzMedida");
    if (!light.is_null()) {
        if (!light.is_object())
            return r.refuse("luzMedida", "esperava a luz medida");
        if (!r.real(JsonText::Field(light, "luminosidade"), "luzMedida.luminosidade", 0, 100,
                    out.light.lightness) ||
            !r.real(JsonText::Field(light, "contraste"), "luzMedida.contraste", 0, 100, out.light.spread))
            return false;
        // Marked measured only after both values pass; absent inner values keep their defaults.
        out.light.measured = true;
    }
    recipe = std::move(out);
    return true;
}
