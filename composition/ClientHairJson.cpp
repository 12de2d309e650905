/*
 * Converts the client-hair layer's strokes to and from JSON. Write gives an object whose tracos
 * list holds each stroke's radius, its points flattened into alternating x and y, and its two
 * flags only when true. Read checks every stroke and fails with a message naming the field. Only
 * after all strokes pass does it build a layer of unfilled strokes and assign it to out, so a
 * failure leaves out as it was.
 */
#include "ClientHairJson.h"

#include <cmath>

Json ClientHairJson::Write(const ClientHairLayer &layer)
{
    Json strokes = Json::array();
    for (const BrushStroke &s : layer.Strokes()) {
        Json points = Json::array();
        for (const StrokePoint &p : s.points) {
            points.push_back(p.x);
            points.push_back(p.y);
        }
        Json o = Json::object();
        o["raio"] = s.radius;
        o["pontos"] = std::move(points);
        // Written only when on, so files of strokes without it stay as they were.
        if (s.keepHairOut)
            o["pouparCabelo"] = true;
        if (s.underHairOnly)
            o["soSobOCabelo"] = true;
        strokes.push_back(std::move(o));
    }
    Json o = Json::object();
    o["tracos"] = std::move(strokes);
    return o;
}

bool ClientHairJson::Read(const Json &value, const std::string &field, ClientHairLayer &out,
                          std::string &error)
{
    auto fail = [&error](const std::string &where, const char *what) {
        error = "campo \"" + where + "\": " + what;
        return false;
    };
    // Null is accepted as an empty layer, with no checks.
    if (value.is_null()) {
        out = ClientHairLayer();
        return true;
    }
    const Json &strokes = JsonText::Field(value, "tracos");
    // A value that is not an object, or a tracos that is missing or not a list, fails here.
    if (!value.is_object() || !strokes.is_array())
        return fail(field + ".tracos", "esperava uma lista de traços");
    // The stroke count is capped before any stroke is read.
    if (JsonText::Items(strokes).size() > kMaxStrokes)
        return fail(field + ".tracos", "traços demais");
    std::vector<BrushStroke> read;
    for (const Json &s : JsonText::Items(strokes)) {
        BrushStroke stroke;
        const Json &radius = JsonText::Field(s, "raio");
        const double r = JsonText::Number(radius);
        // !(r > 0) also rejects NaN; the radius must lie above 0 and at most
        // PhotoInpaint::kMaxRadius.
        if (!radius.is_number() || !(r > 0) || r > PhotoInpaint::kMaxRadius)
            return fail(field + ".tracos.raio", "esperava um raio positivo");
        stroke.radius = r;
        const Json::array_t &xy = JsonText::Items(JsonText::Field(s, "pontos"));
        // Points come as one flat list: [10, 20, 30, 40] is two points, so an empty list, an odd
        // count or more than kMaxPoints pairs fails.
        if (xy.empty() || xy.size() % 2 != 0 || xy.size() > 2 * kMaxPoints)
            return fail(field + ".tracos.pontos", "esperava pares de coordenadas");
        for (std::size_t i = 0; i < xy.size(); i += 2) {
            const double x = JsonText::Number(xy[i]), y = JsonText::Number(xy[i + 1]);
            // Each coordinate must be a number no more than 1e7 from zero either way.
            if (!xy[i].is_number() || !xy[i + 1].is_number() || std::abs(x) > 1e7 || std::abs(y) > 1e7)
                return fail(field + ".tracos.pontos", "coordenada fora do intervalo");
            stroke.points.push_back({x, y});
        }
        const Json &keep = JsonText::Field(s, "pouparCabelo");
        // A missing flag reads as false; any other value that is not a boolean fails.
        if (!keep.is_null() && !keep.is_boolean())
            return fail(field + ".tracos.pouparCabelo", "esperava verdadeiro ou falso");
        stroke.keepHairOut = keep.is_boolean() && keep.get<bool>();
        const Json &under = JsonText::Field(s, "soSobOCabelo");
        if (!under.is_null() && !under.is_boolean())
            return fail(field + ".tracos.soSobOCabelo", "esperava verdadeiro ou falso");
        stroke.underHairOnly = under.is_boolean() && under.get<bool>();
        read.push_back(std::move(stroke));
    }
    // Strokes only: the caller fills them over the photo it read.
    ClientHairLayer layer;
    for (BrushStroke &s : read)
        layer.AddStrokeUnfilled(std::move(s));
    out = std::move(layer);
    return true;
}
