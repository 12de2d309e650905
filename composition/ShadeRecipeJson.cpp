#include "ShadeRecipeJson.h"

#include <cmath>

namespace {

JsonValue shadeJson(const HairShade &s)
{
    if (s.IsNone())
        return JsonValue();
    JsonValue::Object o;
    o["nivel"] = s.level;
    o["tom"] = s.tone;
    o["nome"] = s.name;
    o["cor"] = std::int64_t(s.rgb);
    o["matiz"] = s.hueShift;
    o["croma"] = s.chromaFactor;
    return JsonValue(std::move(o));
}

struct Reader
{
    const JsonValue &root;
    std::string &error;

    bool refuse(const std::string &field, const char *what)
    {
        error = "campo \"coloracao." + field + "\": " + what;
        return false;
    }
    bool integer(const std::string &field, int lo, int hi, int &out, const JsonValue *from = nullptr)
    {
        const JsonValue &v = (from ? *from : root)[field];
        if (v.isNull())
            return true;
        if (!v.isNumber() || v.number() != std::floor(v.number()) || v.number() < lo || v.number() > hi)
            return refuse(field, "esperava um número inteiro no intervalo");
        out = int(v.number());
        return true;
    }
    bool flag(const std::string &field, bool &out)
    {
        const JsonValue &v = root[field];
        if (v.isNull())
            return true;
        if (!v.isBool())
            return refuse(field, "esperava true ou false");
        out = v.boolValue();
        return true;
    }
    bool real(const JsonValue &v, const std::string &field, double lo, double hi, double &out)
    {
        if (v.isNull())
            return true;
        if (!v.isNumber() || !(v.number() >= lo && v.number() <= hi))
            return refuse(field, "esperava um número no intervalo");
        out = v.number();
        return true;
    }
    bool shade(const std::string &field, HairShade &out)
    {
        const JsonValue &v = root[field];
        if (v.isNull()) {
            out = {};
            return true;
        }
        if (!v.isObject() || !v["tom"].isString() || !v["nome"].isString())
            return refuse(field, "esperava um tom da tabela");
        HairShade s;
        int rgb = 0;
        if (!integer("nivel", 1, 99, s.level, &v) || !integer("cor", 0, 0xFFFFFF, rgb, &v) ||
            !real(v["matiz"], field + ".matiz", -180, 180, s.hueShift) ||
            !real(v["croma"], field + ".croma", 0, 5, s.chromaFactor))
            return false;
        if (s.level == 0)
            return refuse(field + ".nivel", "falta o nível");
        s.tone = v["tom"].string();
        s.name = v["nome"].string();
        s.rgb = std::uint32_t(rgb);
        out = std::move(s);
        return true;
    }
};

} // namespace

JsonValue ShadeRecipeJson::Write(const ShadeRecipe &r)
{
    JsonValue::Object o;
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
        JsonValue::Object light;
        light["luminosidade"] = r.light.lightness;
        light["contraste"] = r.light.spread;
        o["luzMedida"] = JsonValue(std::move(light));
    }
    return JsonValue(std::move(o));
}

bool ShadeRecipeJson::Read(const JsonValue &value, ShadeRecipe &recipe, std::string &error)
{
    recipe = {};
    if (value.isNull())
        return true;
    Reader r{value, error};
    if (!value.isObject())
        return r.refuse("", "esperava uma receita de coloração");
    ShadeRecipe out;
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
    const JsonValue &light = value["luzMedida"];
    if (!light.isNull()) {
        if (!light.isObject())
            return r.refuse("luzMedida", "esperava a luz medida");
        if (!r.real(light["luminosidade"], "luzMedida.luminosidade", 0, 100, out.light.lightness) ||
            !r.real(light["contraste"], "luzMedida.contraste", 0, 100, out.light.spread))
            return false;
        out.light.measured = true;
    }
    recipe = std::move(out);
    return true;
}
