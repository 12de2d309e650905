#include "ClientHairJson.h"

#include <cmath>

JsonValue ClientHairJson::Write(const ClientHairLayer &layer)
{
    JsonValue::Array strokes;
    for (const BrushStroke &s : layer.Strokes()) {
        JsonValue::Array points;
        points.reserve(s.points.size() * 2);
        for (const StrokePoint &p : s.points) {
            points.emplace_back(p.x);
            points.emplace_back(p.y);
        }
        JsonValue::Object o;
        o["raio"] = s.radius;
        o["pontos"] = JsonValue(std::move(points));
        // Written only when on, so files of strokes without it stay as they were.
        if (s.keepHairOut)
            o["pouparCabelo"] = true;
        strokes.emplace_back(std::move(o));
    }
    JsonValue::Object o;
    o["tracos"] = JsonValue(std::move(strokes));
    return JsonValue(std::move(o));
}

bool ClientHairJson::Read(const JsonValue &value, const std::string &field, ClientHairLayer &out,
                          std::string &error)
{
    auto fail = [&error](const std::string &where, const char *what) {
        error = "campo \"" + where + "\": " + what;
        return false;
    };
    if (value.isNull()) {
        out = ClientHairLayer();
        return true;
    }
    const JsonValue &strokes = value["tracos"];
    if (!value.isObject() || !strokes.isArray())
        return fail(field + ".tracos", "esperava uma lista de traços");
    if (strokes.array().size() > kMaxStrokes)
        return fail(field + ".tracos", "traços demais");
    std::vector<BrushStroke> read;
    for (const JsonValue &s : strokes.array()) {
        BrushStroke stroke;
        const JsonValue &radius = s["raio"];
        if (!radius.isNumber() || !(radius.number() > 0) || radius.number() > PhotoInpaint::kMaxRadius)
            return fail(field + ".tracos.raio", "esperava um raio positivo");
        stroke.radius = radius.number();
        const JsonValue &points = s["pontos"];
        if (!points.isArray() || points.array().empty() || points.array().size() % 2 != 0 ||
            points.array().size() > 2 * kMaxPoints)
            return fail(field + ".tracos.pontos", "esperava pares de coordenadas");
        const JsonValue::Array &xy = points.array();
        for (std::size_t i = 0; i < xy.size(); i += 2) {
            if (!xy[i].isNumber() || !xy[i + 1].isNumber() || std::abs(xy[i].number()) > 1e7 ||
                std::abs(xy[i + 1].number()) > 1e7)
                return fail(field + ".tracos.pontos", "coordenada fora do intervalo");
            stroke.points.push_back({xy[i].number(), xy[i + 1].number()});
        }
        const JsonValue &keep = s["pouparCabelo"];
        if (!keep.isNull() && !keep.isBool())
            return fail(field + ".tracos.pouparCabelo", "esperava verdadeiro ou falso");
        stroke.keepHairOut = keep.isBool() && keep.boolValue();
        read.push_back(std::move(stroke));
    }
    // Strokes only: the caller fills them over the photo it read.
    ClientHairLayer layer;
    for (BrushStroke &s : read)
        layer.AddStrokeUnfilled(std::move(s));
    out = std::move(layer);
    return true;
}
