/*
 * Keeps a composition's state (photo, hair, its colours and placement, the client's and her own
 * hair, face, beard) and writes and reads it as JSON text. Each setter normalises its input, many
 * return early when nothing would change, and each change ends in changed(). Pictures are shared,
 * immutable and compared by their pixels; in text they are base64 of their raw rows. Reading goes
 * through Reader, which checks each field's type and range and keeps the first error with the
 * field's name. The two FromJson forms match ToJson and ToJsonWithoutPictures: pictures come from
 * the text or from a Pictures set given apart.
 */
#include "CompositionModel.h"

#include "ClientHairJson.h"
#include "JsonText.h"
#include "OwnHairJson.h"
#include "ShadeRecipeJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char *kFormatName = "quenda-composicao";

// The same pointer, both null included, is equal; exactly one null differs; two pictures are
// otherwise compared by contents.
bool samePixels(const CompositionModel::PicturePtr &a, const CompositionModel::PicturePtr &b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

// ---- base64 of a picture's rows, padding included, so a picture reads
// back byte for byte.

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters of six bits each; one leftover byte gives two characters and
// "==", two give three and "=". Example: 7 bytes give two full groups and one leftover, 12
// characters, matching the reserve's (7 + 2) / 3 * 4.
std::string encode64(const std::uint8_t *data, std::size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v =
            (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (size - i == 1) {
        const std::uint32_t v = std::uint32_t(data[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        const std::uint32_t v = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// Any character outside the alphabet, '=' included, gives -1, which decode64 refuses.
int value64(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes into `out`, which must have exactly the decoded size.
bool decode64(const std::string &text, std::uint8_t *out, std::size_t size)
{
    // The text must be whole groups of four whose decoded capacity exceeds size by at most the two
    // padding bytes. Example: size 7 needs 12 characters: 9 bytes of capacity, 2 over.
    if (text.size() % 4 != 0 || text.size() / 4 * 3 < size || (text.size() / 4 * 3) - size > 2)
        return false;
    std::size_t o = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + std::size_t(k)];
            int d = 0;
            // '=' is accepted only as the third or fourth character of the last group and adds
            // zero bits; a real character after it fails.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
            } else {
                if (pad)
                    return false;
                d = value64(c);
                if (d < 0)
                    return false;
            }
            v = (v << 6) | std::uint32_t(d);
        }
        const std::uint8_t bytes[3] = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
        // Padding removes bytes from the last group. Writing past size fails, and the final check
        // refuses a text that decoded too few.
        for (int k = 0; k < 3 - pad; ++k) {
            if (o >= size)
                return false;
            out[o++] = bytes[k];
        }
    }
    return o == size;
}

// No picture is written as null. byteCount covers the rows as stored, so reading gives a picture
// of the same width and height.
Json pictureJson(const CompositionModel::PicturePtr &picture)
{
    if (!picture)
        return Json();
    Json o = Json::object();
    o["largura"] = picture->width();
    o["altura"] = picture->height();
    o["linhas"] = encode64(picture->bits(), picture->byteCount());
    return o;
}

Json rectJson(const PhotoRect &r)
{
    Json o = Json::object();
    o["esquerda"] = r.left;
    o["topo"] = r.top;
    o["largura"] = r.width;
    o["altura"] = r.height;
    return o;
}

// None has no case of its own: it and any value outside the enumeration are written with the same
// name.
const char *targetName(ColourRecipe::Target t)
{
    switch (t) {
    case ColourRecipe::Target::Selection:
        return "selecao";
    case ColourRecipe::Target::Hair:
        return "cabelo";
    case ColourRecipe::Target::Photograph:
        return "foto";
    case ColourRecipe::Target::None:
        break;
    }
    return "nenhum";
}

Json clientHairJson(const ClientHairLayer &layer)
{
    return ClientHairJson::Write(layer);
}

Json recipeJson(const ColourRecipe &r)
{
    Json sliders = Json::array();
    for (int v : r.sliders)
        sliders.push_back(v);
    Json o = Json::object();
    o["alvo"] = targetName(r.target);
    o["barras"] = std::move(sliders);
    return o;
}

Json geometryJson(const HairGeometry &g)
{
    Json points = Json::array();
    for (const HairGeometry::Offset &o : g.offsets) {
        points.push_back(o.dx);
        points.push_back(o.dy);
    }
    Json o = Json::object();
    o["angulo"] = g.angle;
    o["pontos"] = std::move(points);
    return o;
}

// ---- reading: each helper fails with the field's name.

struct Reader
{
    std::string error;

    // Keeps the first failure only, so the message names the field that failed first; it returns
    // false so a check can end with return fail(...).
    bool fail(const std::string &field, const char *what)
    {
        if (error.empty())
            error = "campo \"" + field + "\": " + what;
        return false;
    }

    bool text(const Json &v, const std::string &field, std::string &out)
    {
        if (!v.is_string())
            return fail(field, "esperava um texto");
        out = JsonText::Text(v);
        return true;
    }
    bool flag(const Json &v, const std::string &field, bool &out)
    {
        if (!v.is_boolean())
            return fail(field, "esperava true ou false");
        out = v.get<bool>();
        return true;
    }
    bool real(const Json &v, const std::string &field, double &out)
    {
        if (!v.is_number())
            return fail(field, "esperava um número");
        out = JsonText::Number(v);
        return true;
    }
    // Accepts only a whole number between lo and hi inclusive. Example: 2.5, or hi + 1, fails.
    bool integer(const Json &v, const std::string &field, std::int64_t lo, std::int64_t hi, std::int64_t &out)
    {
        const double n = JsonText::Number(v);
        if (!v.is_number() || n != std::floor(n) || n < double(lo) || n > double(hi))
            return fail(field, "esperava um número inteiro no intervalo");
        out = std::int64_t(n);
        return true;
    }
    // The int form passes int bounds through the wide check before narrowing, so the cast cannot
    // overflow.
    bool integer(const Json &v, const std::string &field, int lo, int hi, int &out)
    {
        std::int64_t w = 0;
        if (!integer(v, field, std::int64_t(lo), std::int64_t(hi), w))
            return false;
        out = int(w);
        return true;
    }
    // Null means no picture and succeeds. An object needs both sides from 1 to kMaxSide, in a size
    // sizeAcceptable also allows.
    bool picture(const Json &v, const std::string &field, CompositionModel::PicturePtr &out)
    {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_object())
            return fail(field, "esperava uma imagem ou null");
        int w = 0, h = 0;
        if (!integer(JsonText::Field(v, "largura"), field + ".largura", 1, Picture24::kMaxSide, w) ||
            !integer(JsonText::Field(v, "altura"), field + ".altura", 1, Picture24::kMaxSide, h))
            return false;
        if (!Picture24::sizeAcceptable(w, h))
            return fail(field, "imagem grande demais");
        const Json &lines = JsonText::Field(v, "linhas");
        if (!lines.is_string())
            return fail(field + ".linhas", "esperava um texto");
        // The text's length tells the size before anything is allocated: a
        // short text claiming a huge picture is refused at once.
        const std::size_t bytes = std::size_t(Picture24::strideFor(w)) * std::size_t(h);
        // Example: rows taking 9000 bytes in all need exactly 12000 characters; decode64 then
        // checks the characters themselves.
        if (JsonText::Text(lines).size() != (bytes + 2) / 3 * 4)
            return fail(field + ".linhas", "dados da imagem com tamanho ou codificação errados");
        Picture24 p(w, h);
        if (!decode64(JsonText::Text(lines), p.bits(), p.byteCount()))
            return fail(field + ".linhas", "dados da imagem com tamanho ou codificação errados");
        out = CompositionModel::Share(std::move(p));
        return true;
    }
    // The client hair's own reader builds its message, which is kept only when no earlier field
    // failed.
    bool clientHair(const Json &v, const std::string &field, ClientHairLayer &out)
    {
        std::string why;
        if (ClientHairJson::Read(v, field, out, why))
            return true;
        if (error.empty())
            error = why;
        return false;
    }
    bool rect(const Json &v, const std::string &field, PhotoRect &out)
    {
        if (!v.is_object())
            return fail(field, "esperava um retângulo");
        return real(JsonText::Field(v, "esquerda"), field + ".esquerda", out.left) &&
               real(JsonText::Field(v, "topo"), field + ".topo", out.top) &&
               real(JsonText::Field(v, "largura"), field + ".largura", out.width) &&
               real(JsonText::Field(v, "altura"), field + ".altura", out.height);
    }
    // Starts from the default geometry, which is what a null field leaves.
    bool geometry(const Json &v, const std::string &field, HairGeometry &out)
    {
        out = {};
        if (v.is_null()) // written before hairs could turn
            return true;
        if (!v.is_object())
            return fail(field, "esperava uma geometria");
        double angle = 0;
        if (!real(JsonText::Field(v, "angulo"), field + ".angulo", angle))
            return false;
        // The angle must be finite and within plus or minus 360 before it is normalised.
        if (!std::isfinite(angle) || std::abs(angle) > 360)
            return fail(field + ".angulo", "ângulo fora do intervalo");
        out.angle = HairGeometry::NormalAngle(angle);
        const Json &points = JsonText::Field(v, "pontos");
        const Json::array_t &xy = JsonText::Items(points);
        // Exactly two numbers, dx then dy, for each of the kPoints offsets.
        if (!points.is_array() || xy.size() != 2 * HairGeometry::kPoints)
            return fail(field + ".pontos", "esperava 32 números");
        for (int i = 0; i < HairGeometry::kPoints; ++i) {
            double dx = 0, dy = 0;
            if (!real(xy[std::size_t(2 * i)], field + ".pontos", dx) ||
                !real(xy[std::size_t(2 * i + 1)], field + ".pontos", dy))
                return false;
            if (!std::isfinite(dx) || !std::isfinite(dy) || std::abs(dx) > HairGeometry::kMaxOffset ||
                std::abs(dy) > HairGeometry::kMaxOffset)
                return fail(field + ".pontos", "ponto fora do intervalo");
            out.offsets[std::size_t(i)] = {dx, dy};
        }
        return true;
    }
    // Every beard field is required. The rectangle must be finite with no negative side, and a
    // coloured picture must have the master's size.
    bool beard(const Json &v, BeardLayer &out)
    {
        out = {};
        PhotoRect at;
        const std::string field = "barba";
        if (!v.is_object())
            return fail(field, "esperava uma barba");
        if (!text(JsonText::Field(v, "colecao"), "barba.colecao", out.collection) ||
            !integer(JsonText::Field(v, "numero"), "barba.numero", 0, 1 << 30, out.number) ||
            !text(JsonText::Field(v, "arquivo"), "barba.arquivo", out.file) ||
            !picture(JsonText::Field(v, "mestre"), "barba.mestre", out.master) ||
            !picture(JsonText::Field(v, "imagem"), "barba.imagem", out.picture) ||
            !rect(JsonText::Field(v, "posicao"), "barba.posicao", at))
            return false;
        if (!std::isfinite(at.left) || !std::isfinite(at.top) || !std::isfinite(at.width) ||
            !std::isfinite(at.height) || at.width < 0 || at.height < 0)
            return fail(field + ".posicao", "retângulo fora do intervalo");
        out.left = at.left;
        out.top = at.top;
        out.width = at.width;
        out.height = at.height;
        if (!ShadeRecipeJson::Read(JsonText::Field(v, "coloracao"), out.shade, error))
            return false;
        if (out.picture && out.master &&
            (out.picture->width() != out.master->width() || out.picture->height() != out.master->height()))
            return fail(field + ".imagem", "tamanho diferente do da barba");
        return true;
    }
    bool recipe(const Json &v, const std::string &field, ColourRecipe &out)
    {
        if (!v.is_object())
            return fail(field, "esperava uma receita de cor");
        std::string target;
        if (!text(JsonText::Field(v, "alvo"), field + ".alvo", target))
            return false;
        bool known = false;
        // Each target's written name is tried in turn; a text matching none fails.
        for (auto t : {ColourRecipe::Target::None, ColourRecipe::Target::Selection,
                       ColourRecipe::Target::Hair, ColourRecipe::Target::Photograph})
            if (target == targetName(t)) {
                out.target = t;
                known = true;
            }
        if (!known)
            return fail(field + ".alvo", "alvo desconhecido");
        const Json &sliders = JsonText::Field(v, "barras");
        const Json::array_t &values = JsonText::Items(sliders);
        if (!sliders.is_array() || values.size() != out.sliders.size())
            return fail(field + ".barras", "esperava 7 posições");
        // Each slider must be a whole number within plus or minus 100000.
        for (std::size_t i = 0; i < out.sliders.size(); ++i)
            if (!integer(values[i], field + ".barras", -100000, 100000, out.sliders[i]))
                return false;
        return true;
    }
};

} // namespace

// An empty picture is stored as no picture, so both read and compare alike.
CompositionModel::PicturePtr CompositionModel::Share(Picture24 picture)
{
    if (picture.isNull())
        return nullptr;
    return std::make_shared<const Picture24>(std::move(picture));
}

void CompositionModel::SetPhoto(std::string file, PicturePtr original)
{
    // Strokes made on another photo mean nothing on this one; strokes that
    // were waiting for their photo (read before it was decoded) are filled
    // from it.
    const bool waiting = !m_original && !m_edited;
    // A new photo with the same pixels keeps the strokes, the face and her own hair; only
    // different pixels clear them.
    if (!waiting && !samePixels(original, m_original)) {
        m_clientHair.Clear();
        m_face = 0;
        m_ownHair = {};
    }
    m_photoFile = std::move(file);
    m_original = std::move(original);
    // Edits and the photo's colour recipe are always dropped, even for the same pixels.
    m_edited.reset();
    m_photoRecipe = {};
    // Waiting strokes are filled only once a photo arrives; with a null photo they go on waiting.
    if (waiting && !m_clientHair.IsEmpty() && m_original)
        m_clientHair.Replay(*m_original);
    changed();
}

void CompositionModel::SetPhotoFile(std::string file)
{
    if (file == m_photoFile)
        return;
    m_photoFile = std::move(file);
    changed();
}

void CompositionModel::SetPhotoEdits(PicturePtr edited)
{
    // Edits equal to the original are kept as none, so undoing every edit compares equal to never
    // editing. The client hair is then refilled from the photo as it now shows.
    if (edited && m_original && *edited == *m_original)
        edited.reset();
    if (samePixels(edited, m_edited))
        return;
    m_edited = std::move(edited);
    if (!m_clientHair.IsEmpty() && CurrentPhoto())
        m_clientHair.Replay(*CurrentPhoto());
    changed();
}

void CompositionModel::SetHair(HairReference reference, PicturePtr master)
{
    m_hair = std::move(reference);
    m_master = std::move(master);
    m_picture.reset();
    m_retouch.reset();
    m_preset = 0;
    m_hairRecipe = {};
    m_flipped = false;
    m_shade = {};
    changed();
}

void CompositionModel::SetHairPicture(PicturePtr picture, int preset, const ColourRecipe &recipe)
{
    // A picture equal to the master is stored as none, so the master is drawn and no second copy
    // is kept. Example: colouring back to the master's own colours clears m_picture.
    if (picture && m_master && picture != m_master && *picture == *m_master)
        picture = m_master;
    m_picture = picture == m_master ? nullptr : std::move(picture);
    m_preset = preset;
    m_hairRecipe = recipe;
    changed();
}

void CompositionModel::ResetHairColours()
{
    // Already plain: nothing changes and changed() is not called.
    if (!m_picture && !m_retouch && m_preset == 0 && m_hairRecipe == ColourRecipe{} &&
        m_shade == ShadeRecipe{})
        return;
    m_picture.reset();
    m_retouch.reset();
    m_preset = 0;
    m_hairRecipe = {};
    m_shade = {};
    changed();
}

void CompositionModel::SetShade(const ShadeRecipe &recipe)
{
    if (recipe == m_shade)
        return;
    m_shade = recipe;
    changed();
}

void CompositionModel::SetPhotoRecipe(const ColourRecipe &recipe)
{
    if (recipe == m_photoRecipe)
        return;
    m_photoRecipe = recipe;
    changed();
}

// The retouch also becomes the hair's picture, through the same pointer; the preset and both
// colour recipes are cleared.
void CompositionModel::SetHairRetouch(PicturePtr retouched)
{
    m_retouch = retouched;
    m_picture = std::move(retouched);
    m_preset = 0;
    m_hairRecipe = {};
    m_shade = {};
    changed();
}

void CompositionModel::SetPlacement(const PhotoRect &placement)
{
    if (placement == m_placement)
        return;
    m_placement = placement;
    changed();
}

void CompositionModel::SetHairVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed();
}

void CompositionModel::SetFlipped(bool flipped)
{
    if (flipped == m_flipped)
        return;
    m_flipped = flipped;
    changed();
}

void CompositionModel::SetSoftEdges(bool on)
{
    if (on == m_softEdges)
        return;
    m_softEdges = on;
    changed();
}

void CompositionModel::SetFace(int index)
{
    // Negative indexes count as 0.
    index = std::max(0, index);
    if (index == m_face)
        return;
    m_face = index;
    changed();
}

void CompositionModel::SetFaceShape(std::string key)
{
    if (key == m_faceShape)
        return;
    m_faceShape = std::move(key);
    changed();
}

// SetOwnHair and SetClientHair call changed() even for an equal value.
void CompositionModel::SetOwnHair(OwnHairLook look)
{
    m_ownHair = std::move(look);
    changed();
}

void CompositionModel::SetOwnHairCorrections(std::vector<HairCorrection> corrections)
{
    if (corrections == m_ownHair.Corrections())
        return;
    m_ownHair.SetCorrections(std::move(corrections));
    changed();
}

void CompositionModel::SetHideOwnHair(bool on)
{
    if (on == m_hideOwnHair)
        return;
    m_hideOwnHair = on;
    changed();
}

bool CompositionModel::HidesOwnHair() const
{
    // True only when the hair is visible, placed, has a picture, and her own hair was found; the
    // flag alone hides nothing.
    return m_hideOwnHair && m_visible && !m_placement.isEmpty() && HairPicture() && m_ownHair.HasHair();
}

void CompositionModel::SetOwnShade(const ShadeRecipe &recipe)
{
    if (recipe == m_ownShade)
        return;
    m_ownShade = recipe;
    changed();
}

// A beard that is not Present is stored as the default. A picture that is the master's own pointer
// is dropped, and the master is drawn.
void CompositionModel::SetBeard(BeardLayer beard)
{
    if (!beard.Present())
        beard = {};
    else if (beard.picture == beard.master)
        beard.picture.reset();
    if (beard == m_beard)
        return;
    m_beard = std::move(beard);
    changed();
}

void CompositionModel::SetBeardPlacement(const PhotoRect &placement)
{
    // Ignored without a beard, or when the rectangle is the current one.
    if (!m_beard.Present() || placement == BeardPlacement())
        return;
    m_beard.left = placement.left;
    m_beard.top = placement.top;
    m_beard.width = placement.width;
    m_beard.height = placement.height;
    changed();
}

// Does nothing without a beard; otherwise an inactive recipe or a picture equal to the master
// keeps no picture.
void CompositionModel::SetBeardColours(PicturePtr picture, const ShadeRecipe &recipe)
{
    if (!m_beard.Present())
        return;
    // In its own colours the master is drawn: no second copy is kept.
    if (!recipe.IsActive() || (picture && *picture == *m_beard.master))
        picture.reset();
    // The same recipe and the same pixels are no change.
    if (recipe == m_beard.shade && samePixels(picture, m_beard.picture))
        return;
    m_beard.picture = std::move(picture);
    m_beard.shade = recipe;
    changed();
}

// The angle is normalised and each offset clamped before comparing, so a geometry that is equal
// after that is no change.
void CompositionModel::SetGeometry(const HairGeometry &geometry)
{
    HairGeometry g = geometry;
    g.angle = HairGeometry::NormalAngle(g.angle);
    for (HairGeometry::Offset &o : g.offsets) {
        o.dx = HairGeometry::ClampOffset(o.dx);
        o.dy = HairGeometry::ClampOffset(o.dy);
    }
    if (g == m_geometry)
        return;
    m_geometry = g;
    changed();
}

void CompositionModel::SetClientHair(ClientHairLayer layer)
{
    m_clientHair = std::move(layer);
    changed();
}

// Copies every field of other, then puts back this model's photo, edits, photo recipe and
// revision, and, in most cases, her own hair.
void CompositionModel::TakeHairFrom(const CompositionModel &other)
{
    if (&other == this)
        return;
    // Copying the whole and putting the photo back keeps any later hair
    // field in the step without this having to know it.
    std::string photoFile = std::move(m_photoFile);
    PicturePtr original = std::move(m_original);
    PicturePtr edited = std::move(m_edited);
    const ColourRecipe photoRecipe = m_photoRecipe;
    OwnHairLook ownHair = std::move(m_ownHair);
    const std::uint64_t revision = m_revision;
    // No original and no edits: this model is a step kept apart from any photo.
    const bool keepsAStep = !original && !edited;
    *this = other;
    // The search stays with the photo; the stylist's corrections of it are
    // steps like any other. A step kept apart from any photo keeps the
    // search they were made on, so that going back on another photo's
    // search does not lay them over it; it keeps none of the pictures
    // made from it, which are the size of the photo.
    if (keepsAStep && !ownHair.Searched())
        ownHair = other.m_ownHair.Bare();
    else if (!other.m_ownHair.Searched() || ownHair.SameSearchAs(other.m_ownHair))
        ownHair.SetCorrections(other.m_ownHair.Corrections());
    // One of three cases applies. A photo-less step without its own search takes other's search,
    // bare. Otherwise other's corrections are laid on the kept own hair when other has no search
    // or the same one. With a different search, this model's own hair stays whole.
    m_ownHair = std::move(ownHair);
    m_photoFile = std::move(photoFile);
    m_original = std::move(original);
    m_edited = std::move(edited);
    m_photoRecipe = photoRecipe;
    // The revision stays this model's, and changed() follows as for any setter.
    m_revision = revision;
    changed();
}

bool CompositionModel::SameHairAs(const CompositionModel &other) const
{
    // Equal when taking other's hair would leave this model as it is; the revision is put back so
    // that only the look is compared.
    CompositionModel probe = *this;
    probe.TakeHairFrom(other);
    probe.m_revision = m_revision;
    return probe == *this;
}

bool CompositionModel::operator==(const CompositionModel &o) const
{
    // The revision and the photo file are compared too, so the same look at two revisions is not
    // equal.
    return m_photoFile == o.m_photoFile && samePixels(m_original, o.m_original) &&
           samePixels(m_edited, o.m_edited) && m_hair == o.m_hair && samePixels(m_master, o.m_master) &&
           samePixels(m_picture, o.m_picture) && samePixels(m_retouch, o.m_retouch) &&
           m_preset == o.m_preset && m_hairRecipe == o.m_hairRecipe && m_photoRecipe == o.m_photoRecipe &&
           m_placement == o.m_placement && m_visible == o.m_visible && m_flipped == o.m_flipped &&
           m_softEdges == o.m_softEdges && m_revision == o.m_revision && m_geometry == o.m_geometry &&
           m_shade == o.m_shade && m_clientHair == o.m_clientHair && m_faceShape == o.m_faceShape &&
           m_face == o.m_face && m_ownHair == o.m_ownHair && m_hideOwnHair == o.m_hideOwnHair &&
           m_ownShade == o.m_ownShade && m_beard == o.m_beard;
}

std::string CompositionModel::ToJson() const
{
    return jsonText(true);
}

// With beardPictures false, both beard pictures are written as null; the other pictures are
// written as the fields stand.
std::string CompositionModel::jsonText(bool beardPictures) const
{
    Json photo = Json::object();
    photo["arquivo"] = m_photoFile;
    photo["original"] = pictureJson(m_original);
    photo["editada"] = pictureJson(m_edited);
    photo["receita"] = recipeJson(m_photoRecipe);
    // The client hair is written only when there are strokes, and her own hair only after a
    // search.
    if (!m_clientHair.IsEmpty())
        photo["cabeloDaCliente"] = clientHairJson(m_clientHair);
    if (m_ownHair.Searched())
        photo["cabeloProprio"] = OwnHairJson::Write(m_ownHair);

    Json hair = Json::object();
    hair["colecao"] = m_hair.collection;
    hair["categoria"] = m_hair.category;
    hair["numero"] = m_hair.number;
    hair["arquivo"] = m_hair.file;
    hair["mestre"] = pictureJson(m_master);
    hair["imagem"] = pictureJson(m_picture);
    hair["retoque"] = pictureJson(m_retouch);
    hair["preset"] = m_preset;
    hair["receita"] = recipeJson(m_hairRecipe);
    hair["posicao"] = rectJson(m_placement);
    hair["visivel"] = m_visible;
    hair["espelhado"] = m_flipped;
    hair["bordasSuaves"] = m_softEdges;
    // Written only when on: texts of looks without it keep their bytes.
    if (m_hideOwnHair)
        hair["esconderCabeloProprio"] = true;
    // Written only when not plain: files of plain hairs stay as they were.
    if (!m_geometry.isIdentity())
        hair["geometria"] = geometryJson(m_geometry);
    // Each shade recipe is written only when it is not the default, so reading leaves the default
    // when the field is absent.
    if (m_shade != ShadeRecipe{})
        hair["coloracao"] = ShadeRecipeJson::Write(m_shade);
    if (m_ownShade != ShadeRecipe{})
        hair["coloracaoPropria"] = ShadeRecipeJson::Write(m_ownShade);

    Json root = Json::object();
    root["formato"] = kFormatName;
    root["versao"] = kFormatVersion;
    root["revisao"] = m_revision;
    root["foto"] = std::move(photo);
    root["cabelo"] = std::move(hair);
    // Only when the stylist chose a shape: earlier files stay as they were.
    if (!m_faceShape.empty())
        root["formatoRosto"] = m_faceShape;
    // Face 0 is left out, and reading takes an absent field as 0.
    if (m_face != 0)
        root["rosto"] = m_face;
    // Only with a beard: texts of looks without one keep their bytes.
    if (m_beard.Present()) {
        Json beard = Json::object();
        beard["colecao"] = m_beard.collection;
        beard["numero"] = m_beard.number;
        beard["arquivo"] = m_beard.file;
        beard["mestre"] = beardPictures ? pictureJson(m_beard.master) : Json();
        beard["imagem"] = beardPictures ? pictureJson(m_beard.picture) : Json();
        beard["posicao"] = rectJson(BeardPlacement());
        if (m_beard.shade != ShadeRecipe{})
            beard["coloracao"] = ShadeRecipeJson::Write(m_beard.shade);
        root["barba"] = std::move(beard);
    }
    return JsonText::Write(root);
}

std::optional<CompositionModel> CompositionModel::FromJson(const std::string &text, std::string &error)
{
    // A beard read without a Present picture is reset to the default, as SetBeard would store it.
    std::optional<CompositionModel> m = fromJson(text, error);
    // A beard without its picture is no beard.
    if (m && !m->m_beard.Present())
        m->m_beard = {};
    return m;
}

std::optional<CompositionModel> CompositionModel::fromJson(const std::string &text, std::string &error)
{
    Json root;
    std::string parseError;
    if (!JsonText::Parse(text, root, parseError)) {
        error = "A composição não pôde ser lida: " + parseError + ".";
        return std::nullopt;
    }
    // The format name is checked first, then the exact version; any other version number, or none,
    // is refused with what was found.
    if (!root.is_object() || JsonText::Text(JsonText::Field(root, "formato")) != kFormatName) {
        error = "O texto não é uma composição do Quenda.";
        return std::nullopt;
    }
    const Json &version = JsonText::Field(root, "versao");
    if (!version.is_number() || JsonText::Number(version) != kFormatVersion) {
        error = "Versão de composição não suportada: " +
                (version.is_number() ? JsonText::Write(JsonText::Number(version)) : std::string("ausente")) +
                ".";
        return std::nullopt;
    }
    CompositionModel m;
    Reader r;
    const Json &photo = JsonText::Field(root, "foto");
    const Json &hair = JsonText::Field(root, "cabelo");
    std::int64_t revision = 0;
    // The required fields are read in order, and && stops at the first failure, whose message
    // Reader keeps. The revision's bound, 2^53, is the range in which every integer has an exact
    // double.
    const bool ok =
        r.integer(JsonText::Field(root, "revisao"), "revisao", 0, std::int64_t(1) << 53, revision) &&
        r.text(JsonText::Field(photo, "arquivo"), "foto.arquivo", m.m_photoFile) &&
        r.picture(JsonText::Field(photo, "original"), "foto.original", m.m_original) &&
        r.picture(JsonText::Field(photo, "editada"), "foto.editada", m.m_edited) &&
        r.recipe(JsonText::Field(photo, "receita"), "foto.receita", m.m_photoRecipe) &&
        r.text(JsonText::Field(hair, "colecao"), "cabelo.colecao", m.m_hair.collection) &&
        r.text(JsonText::Field(hair, "categoria"), "cabelo.categoria", m.m_hair.category) &&
        r.integer(JsonText::Field(hair, "numero"), "cabelo.numero", 0, 1 << 30, m.m_hair.number) &&
        r.text(JsonText::Field(hair, "arquivo"), "cabelo.arquivo", m.m_hair.file) &&
        r.picture(JsonText::Field(hair, "mestre"), "cabelo.mestre", m.m_master) &&
        r.picture(JsonText::Field(hair, "imagem"), "cabelo.imagem", m.m_picture) &&
        r.picture(JsonText::Field(hair, "retoque"), "cabelo.retoque", m.m_retouch) &&
        r.integer(JsonText::Field(hair, "preset"), "cabelo.preset", 0, kPresetCount, m.m_preset) &&
        r.recipe(JsonText::Field(hair, "receita"), "cabelo.receita", m.m_hairRecipe) &&
        r.rect(JsonText::Field(hair, "posicao"), "cabelo.posicao", m.m_placement) &&
        r.flag(JsonText::Field(hair, "visivel"), "cabelo.visivel", m.m_visible) &&
        r.flag(JsonText::Field(hair, "espelhado"), "cabelo.espelhado", m.m_flipped) &&
        r.flag(JsonText::Field(hair, "bordasSuaves"), "cabelo.bordasSuaves", m.m_softEdges) &&
        r.geometry(JsonText::Field(hair, "geometria"), "cabelo.geometria", m.m_geometry);
    // The client hair is read only after every required field has passed.
    if (!ok ||
        !r.clientHair(JsonText::Field(photo, "cabeloDaCliente"), "foto.cabeloDaCliente", m.m_clientHair)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    // Shade recipes and her own hair go through their own readers, which report into r.error.
    if (!ShadeRecipeJson::Read(JsonText::Field(hair, "coloracao"), m.m_shade, r.error)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    if (!ShadeRecipeJson::Read(JsonText::Field(hair, "coloracaoPropria"), m.m_ownShade, r.error)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    // esconderCabeloProprio, formatoRosto, rosto and barba may be absent: a null field keeps the
    // default, and anything else must read correctly.
    if (const Json &hide = JsonText::Field(hair, "esconderCabeloProprio");
        !hide.is_null() && !r.flag(hide, "cabelo.esconderCabeloProprio", m.m_hideOwnHair)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    if (!OwnHairJson::Read(JsonText::Field(photo, "cabeloProprio"), "foto.cabeloProprio", m.m_ownHair,
                           r.error)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    if (const Json &shape = JsonText::Field(root, "formatoRosto");
        !shape.is_null() && !r.text(shape, "formatoRosto", m.m_faceShape)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    // A face index must be a whole number from 0 to 63.
    if (const Json &face = JsonText::Field(root, "rosto");
        !face.is_null() && !r.integer(face, "rosto", 0, 63, m.m_face)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    if (const Json &beard = JsonText::Field(root, "barba"); !beard.is_null() && !r.beard(beard, m.m_beard)) {
        error = "A composição não pôde ser lida: " + r.error + ".";
        return std::nullopt;
    }
    // The fills are not written: they follow from the strokes and the photo.
    if (!m.m_clientHair.IsEmpty() && m.CurrentPhoto())
        m.m_clientHair.Replay(*m.CurrentPhoto());
    // The retouch is the hair's picture as well; one copy in memory.
    if (m.m_retouch && m.m_picture && *m.m_retouch == *m.m_picture)
        m.m_picture = m.m_retouch;
    // The revision is set last, after the model has been built field by field.
    m.m_revision = std::uint64_t(revision);
    return m;
}

std::string CompositionModel::ToJsonWithoutPictures() const
{
    // A copy with the photo and hair pictures dropped; jsonText(false) writes the beard's pictures
    // as null.
    CompositionModel bare = *this;
    bare.m_original.reset();
    bare.m_edited.reset();
    bare.m_master.reset();
    bare.m_picture.reset();
    bare.m_retouch.reset();
    return bare.jsonText(false);
}

// The text must carry no pictures at all; each comes from pictures and is shared rather than
// decoded.
std::optional<CompositionModel> CompositionModel::FromJson(const std::string &text, const Pictures &pictures,
                                                           std::string &error)
{
    std::optional<CompositionModel> m = fromJson(text, error);
    if (!m)
        return std::nullopt;
    if (m->m_original || m->m_edited || m->m_master || m->m_picture || m->m_retouch || m->m_beard.master ||
        m->m_beard.picture) {
        error = "A composição não pôde ser lida: imagens onde se esperavam referências.";
        return std::nullopt;
    }
    m->m_original = pictures.original;
    m->m_edited = pictures.edited;
    m->m_master = pictures.master;
    m->m_picture = pictures.picture;
    m->m_retouch = pictures.retouch;
    m->m_beard.master = pictures.beardMaster;
    m->m_beard.picture = pictures.beardPicture;
    // The same beard rules as fromJson: a beard that is not Present becomes the default, and a
    // coloured picture must have the master's size.
    if (!m->m_beard.Present())
        m->m_beard = {};
    else if (m->m_beard.picture && (m->m_beard.picture->width() != m->m_beard.master->width() ||
                                    m->m_beard.picture->height() != m->m_beard.master->height())) {
        error = "A composição não pôde ser lida: campo \"barba.imagem\": tamanho diferente do da barba.";
        return std::nullopt;
    }
    // The pointer test comes first: two different pictures with equal contents become one shared
    // copy.
    if (m->m_retouch && m->m_picture && m->m_retouch != m->m_picture && *m->m_retouch == *m->m_picture)
        m->m_picture = m->m_retouch;
    // The text alone had no photo to fill the strokes from.
    if (!m->m_clientHair.IsEmpty() && m->CurrentPhoto())
        m->m_clientHair.Replay(*m->CurrentPhoto());
    return m;
}
