/*
 * Converts an OwnHairLook to and from a JSON object with Portuguese keys: the photo size, the
 * doubt, the face box with optional eyes and landmarks, an optional stored matte as hexadecimal
 * runs, and the correction strokes. Write gives null for a look never searched. Read takes null
 * back as an empty look. Otherwise Read checks every field against the photo size and the class
 * limits before building the look through FromStored, so `out` is assigned only when the whole
 * object is valid. Each error names the JSON path under the caller's `field`.
 */
#include "OwnHairJson.h"

#include "Picture24.h"

#include <cmath>

namespace {

// NoFace falls through to the final return, as does any value outside the enum. Read matches the
// saved text against these same names.
const char *doubtName(OwnHairLook::Doubt d)
{
    switch (d) {
    case OwnHairLook::Doubt::None:
        return "nenhuma";
    case OwnHairLook::Doubt::TooLittle:
        return "poucoCabelo";
    case OwnHairLook::Doubt::LikeSurround:
        return "comoOFundo";
    case OwnHairLook::Doubt::NoFace:
        break;
    }
    return "semRosto";
}

// Lower-case only, matching hexValue, which rejects upper-case digits.
constexpr char kHex[] = "0123456789abcdef";

// Runs of equal values, each as (value, length - 1): a matte is mostly long
// runs of none and all.
std::string runs(const std::vector<std::uint8_t> &alpha)
{
    std::string out;
    // Each run is four hex characters: the value, then the length minus one. A run is capped at
    // 256 so its length fits a byte. For example, 300 zeros followed by five 255s give "00ff" for
    // 256 zeros, "002b" for the other 44, then "ff04".
    for (std::size_t i = 0; i < alpha.size();) {
        std::size_t n = 1;
        while (i + n < alpha.size() && n < 256 && alpha[i + n] == alpha[i])
            ++n;
        for (const unsigned byte : {unsigned(alpha[i]), unsigned(n - 1)}) {
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        i += n;
    }
    return out;
}

// Gives -1 for anything but 0-9 and a-f, so upper-case hex or stray characters fail the decode.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reverses runs into exactly `size` bytes. It fails on a length that is not a multiple of four, a
// non-hex character, a run that would pass `size`, or a total short of it. On failure `out` may
// hold a partial result.
bool unruns(const std::string &text, std::size_t size, std::vector<std::uint8_t> &out)
{
    if (text.size() % 4 != 0)
        return false;
    out.clear();
    out.reserve(size);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k)
            if ((v[k] = hexValue(text[i + std::size_t(k)])) < 0)
                return false;
        // The stored byte is the length minus one, so n ranges from 1 to 256.
        const std::size_t n = std::size_t(v[2] * 16 + v[3]) + 1;
        // Checked before inserting, so a corrupt count cannot grow `out` beyond the expected size.
        if (out.size() + n > size)
            return false;
        out.insert(out.end(), n, std::uint8_t(v[0] * 16 + v[1]));
    }
    return out.size() == size;
}

// Flattens the points into one array laid out as x, y, x, y, and so on.
Json pointsJson(const std::vector<StrokePoint> &points)
{
    Json xy = Json::array();
    for (const StrokePoint &p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return xy;
}

} // namespace

Json OwnHairJson::Write(const OwnHairLook &look)
{
    // Read takes null back as an empty look, so an unsearched look survives a round trip.
    if (!look.Searched())
        return Json();
    Json o = Json::object();
    o["largura"] = look.PhotoWidth();
    o["altura"] = look.PhotoHeight();
    o["duvida"] = doubtName(look.Unsure());
    const OwnHairSeed &seed = look.Seed();
    Json face = Json::object();
    // The box is written as x, y, width, height. The eyes, when known, are written as left x, left
    // y, right x, right y.
    face["caixa"] = Json::array({seed.face.x, seed.face.y, seed.face.width, seed.face.height});
    if (seed.eyesKnown)
        face["olhos"] = Json::array({seed.leftEye.x, seed.leftEye.y, seed.rightEye.x, seed.rightEye.y});
    if (!seed.landmarks.empty()) {
        // The landmarks are copied into StrokePoints only to reuse the flattening used for
        // strokes.
        std::vector<StrokePoint> points;
        for (const FacePoint &p : seed.landmarks)
            points.push_back({p.x, p.y});
        face["pontos"] = pointsJson(points);
    }
    o["rosto"] = std::move(face);
    const HairMatte &m = look.Stored();
    // No "mascara" member is written for an empty stored matte. Read then leaves the matte empty.
    if (!m.IsEmpty()) {
        Json matte = Json::object();
        matte["largura"] = m.photoWidth;
        matte["altura"] = m.photoHeight;
        matte["caixa"] = Json::array({m.box.left, m.box.top, m.box.width, m.box.height});
        matte["valores"] = runs(m.alpha);
        o["mascara"] = std::move(matte);
    }
    // Always written, as an empty array when there are no corrections.
    Json corrections = Json::array();
    for (const HairCorrection &c : look.Corrections()) {
        Json s = Json::object();
        s["raio"] = c.stroke.radius;
        s["pontos"] = pointsJson(c.stroke.points);
        s["acrescenta"] = c.add;
        corrections.push_back(std::move(s));
    }
    o["correcoes"] = std::move(corrections);
    return o;
}

bool OwnHairJson::Read(const Json &value, const std::string &field, OwnHairLook &out, std::string &error)
{
    auto fail = [&error](const std::string &where, const char *what) {
        error = "campo \"" + where + "\": " + what;
        return false;
    };
    // Null is not an error: it gives a fresh, unsearched look.
    if (value.is_null()) {
        out = OwnHairLook();
        return true;
    }
    if (!value.is_object())
        return fail(field, "esperava o cabelo da cliente");
    // Accepts only integral numbers within [lo, hi]: 12.0 gives 12, while 12.5 and -1 fail.
    auto whole = [](const Json &v, double lo, double hi, int &n) {
        const double d = JsonText::Number(v);
        if (!v.is_number() || d != std::floor(d) || d < lo || d > hi)
            return false;
        n = int(d);
        return true;
    };
    // A count of 0 allows any length. Every item must be a finite number no larger than 1e7 in
    // magnitude.
    auto reals = [](const Json &v, std::size_t count, std::vector<double> &out) {
        const Json::array_t &items = JsonText::Items(v);
        if (!v.is_array() || (count && items.size() != count))
            return false;
        out.clear();
        for (const Json &i : items) {
            const double d = JsonText::Number(i);
            if (!i.is_number() || !std::isfinite(d) || std::abs(d) > 1e7)
                return false;
            out.push_back(d);
        }
        return true;
    };
    int width = 0, height = 0;
    // Either size failing reports the "largura" path.
    if (!whole(JsonText::Field(value, "largura"), 1, Picture24::kMaxSide, width) ||
        !whole(JsonText::Field(value, "altura"), 1, Picture24::kMaxSide, height))
        return fail(field + ".largura", "tamanho da foto fora do intervalo");
    OwnHairLook::Doubt doubt = OwnHairLook::Doubt::NoFace;
    bool known = false;
    const std::string said = JsonText::Text(JsonText::Field(value, "duvida"));
    // Only an exact name sets `known`; a missing or unknown text fails. The NoFace start value is
    // never used unread.
    for (auto d : {OwnHairLook::Doubt::None, OwnHairLook::Doubt::NoFace, OwnHairLook::Doubt::TooLittle,
                   OwnHairLook::Doubt::LikeSurround})
        if (said == doubtName(d)) {
            doubt = d;
            known = true;
        }
    if (!known)
        return fail(field + ".duvida", "valor desconhecido");

    OwnHairSeed seed;
    const Json &face = JsonText::Field(value, "rosto");
    std::vector<double> v;
    // The face box is required, while the eyes and landmarks are optional.
    if (!reals(JsonText::Field(face, "caixa"), 4, v))
        return fail(field + ".rosto.caixa", "esperava 4 números");
    seed.face = {v[0], v[1], v[2], v[3]};
    if (const Json &eyes = JsonText::Field(face, "olhos"); !eyes.is_null()) {
        if (!reals(eyes, 4, v))
            return fail(field + ".rosto.olhos", "esperava 4 números");
        seed.eyesKnown = true;
        seed.leftEye = {v[0], v[1]};
        seed.rightEye = {v[2], v[3]};
    }
    if (const Json &points = JsonText::Field(face, "pontos"); !points.is_null()) {
        // The count must equal exactly twice OwnHairSeed::kLandmarks.
        if (!reals(points, 2 * OwnHairSeed::kLandmarks, v))
            return fail(field + ".rosto.pontos", "esperava 136 números");
        for (std::size_t i = 0; i < v.size(); i += 2)
            seed.landmarks.push_back({v[i], v[i + 1]});
    }

    HairMatte matte;
    if (const Json &m = JsonText::Field(value, "mascara"); !m.is_null()) {
        int w = 0, h = 0;
        // The matte's size is bounded by the photo's, from 1 up to the photo's width and height.
        if (!whole(JsonText::Field(m, "largura"), 1, width, w) ||
            !whole(JsonText::Field(m, "altura"), 1, height, h))
            return fail(field + ".mascara.largura", "tamanho fora do intervalo");
        const Json::array_t &box = JsonText::Items(JsonText::Field(m, "caixa"));
        int b[4] = {};
        // The box must start inside the matte and end at most at its edge. With w = 100 and x =
        // 90, the width may be only 1..10.
        if (box.size() != 4 || !whole(box[0], 0, w - 1, b[0]) || !whole(box[1], 0, h - 1, b[1]) ||
            !whole(box[2], 1, w - b[0], b[2]) || !whole(box[3], 1, h - b[1], b[3]))
            return fail(field + ".mascara.caixa", "caixa fora da foto");
        const Json &values = JsonText::Field(m, "valores");
        matte.photoWidth = w;
        matte.photoHeight = h;
        matte.box = {b[0], b[1], b[2], b[3]};
        // The decoded values must fill the box exactly: a 40 × 30 box needs runs totalling 1200.
        if (!values.is_string() ||
            !unruns(JsonText::Text(values), std::size_t(b[2]) * std::size_t(b[3]), matte.alpha))
            return fail(field + ".mascara.valores", "valores com tamanho ou codificação errados");
    }

    std::vector<HairCorrection> corrections;
    const Json &list = JsonText::Field(value, "correcoes");
    if (!list.is_null()) {
        // A list over kMaxCorrections is refused before any stroke is read.
        if (!list.is_array() || JsonText::Items(list).size() > kMaxCorrections)
            return fail(field + ".correcoes", "esperava uma lista de traços");
        for (const Json &s : JsonText::Items(list)) {
            HairCorrection c;
            const double r = JsonText::Number(JsonText::Field(s, "raio"));
            // Writing `!(r > 0)` also refuses NaN.
            if (!JsonText::Field(s, "raio").is_number() || !(r > 0) || r > 1e5)
                return fail(field + ".correcoes.raio", "esperava um raio positivo");
            c.stroke.radius = r;
            // The points must be non-empty, with an even count and at most kMaxPoints pairs.
            if (!reals(JsonText::Field(s, "pontos"), 0, v) || v.empty() || v.size() % 2 ||
                v.size() > 2 * kMaxPoints)
                return fail(field + ".correcoes.pontos", "esperava pares de coordenadas");
            for (std::size_t i = 0; i < v.size(); i += 2)
                c.stroke.points.push_back({v[i], v[i + 1]});
            const Json &add = JsonText::Field(s, "acrescenta");
            if (!add.is_boolean())
                return fail(field + ".correcoes.acrescenta", "esperava verdadeiro ou falso");
            c.add = add.get<bool>();
            corrections.push_back(std::move(c));
        }
    }
    // This is the only write to `out`, reached after every check. FromStored may still lower the
    // doubt.
    out = OwnHairLook::FromStored(width, height, doubt, std::move(matte), std::move(seed),
                                  std::move(corrections));
    return true;
}
