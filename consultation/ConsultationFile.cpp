/*
 * Packs a ConsultationDocument into a ZIP and unpacks it again. Encode adds a stored mimetype
 * entry first, then each composition's photo and pictures (identical ones written once), each
 * model's JSON, an optional PNG thumbnail and, last, the manifest that names them all. Decoding
 * checks the mimetype, bounds the manifest before parsing it, and checks every field, size and
 * pixel budget before allocating anything. Failures are thrown as small types inside
 * decodeDocument and turned into messages by Decode, and decoded photos are handed to PhotoBytes
 * only once the whole document has been read.
 */
#include "ConsultationFile.h"

#include "AtomicFile.h"
#include "ImageFile.h"
#include "JsonText.h"
#include "PhotoBytes.h"
#include "RegularFile.h"
#include "ZipBuilder.h"
#include "ZipReader.h"

#include <cmath>
#include <cstring>
#include <map>
#include <new>

namespace {

// Decoding reads this entry first; if it is absent or its text differs from kMime, the file is
// called foreign.
constexpr const char *kMimeEntry = "mimetype";
constexpr const char *kMime = "application/x-quenda-consulta";
constexpr const char *kManifestEntry = "consulta.json";
constexpr const char *kThumbnailEntry = "miniatura.png";
constexpr const char *kFormatName = "quenda-consulta";

// Text entries are small; anything larger is not ours.
constexpr std::uint64_t kMaxModelBytes = 1u << 20;
// A PNG thumbnail bigger than this is not read; its decoded sides are held to kMaxThumbnailSide.
constexpr std::uint64_t kMaxThumbnailBytes = 8u << 20;
constexpr int kMaxThumbnailSide = 2048;
// Where a hair may lie, in photo pixels: far beyond any real placement
// (photos are at most 30000 pixels a side), well inside what drawing can
// compute with.
constexpr double kMaxPlacement = 1e6;
// Bounds the window's position, size and view origin on reading, well beyond any screen.
constexpr int kMaxWindowCoordinate = 1'000'000;

// The extension only names the entry; decoding takes the format from the reference's "formato"
// field, not from the name.
const char *extensionFor(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Jpeg:
        return "jpg";
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Gif:
        return "gif";
    case ImageFormat::Tiff:
        return "tif";
    case ImageFormat::Bmp:
        return "bmp";
    case ImageFormat::Pcx:
        return "pcx";
    case ImageFormat::Ico:
        return "ico";
    case ImageFormat::Cur:
        return "cur";
    case ImageFormat::Heif:
        return "heic";
    case ImageFormat::Webp:
        return "webp";
    default:
        return "bin";
    }
}

// Formats that are compressed already: deflating them again costs time
// and gains nothing.
bool packedAlready(ImageFormat format)
{
    // Entries of these formats go in stored; the others are deflated with Fast packing.
    return format == ImageFormat::Jpeg || format == ImageFormat::Png || format == ImageFormat::Gif ||
           format == ImageFormat::Heif || format == ImageFormat::Webp;
}

// Tries every code from 1 through Webp against its name; a name that matches none gives Unknown,
// and photoFile refuses that.
ImageFormat formatNamed(const std::string &name)
{
    for (int code = 1; code <= int(ImageFormat::Webp); ++code)
        if (name == imageFormatName(ImageFormat(code)))
            return ImageFormat(code);
    return ImageFormat::Unknown;
}

// ---- writing

class Packer
{
public:
    // Entries are added as they are met; Finish in Encode puts them into the output bytes.
    ZipBuilder zip;

    // Writes a picture's raw pixels once and returns the same JSON reference for every later
    // picture that is the same pointer or has equal contents; a null picture gives a JSON null.
    Json picture(const CompositionModel::PicturePtr &p)
    {
        if (!p)
            return Json();
        // The same pixels loaded twice (one hair in two windows) are one
        // entry too.
        for (const auto &[known, ref] : m_pictures)
            if (known == p || *known == *p)
                return ref;
        // Entries are numbered by how many distinct pictures came before, so the third one is
        // "imagens/3.bgr".
        const std::string entry = "imagens/" + std::to_string(m_pictures.size() + 1) + ".bgr";
        Json ref = reference(entry, *p, "pixels", nullptr);
        m_pictures.emplace_back(p, ref);
        // A failed Add is only noted here; Encode checks failed() when the archive is finished.
        if (!zip.Add(entry, p->bits(), p->byteCount(), ZipBuilder::Packing::Fast))
            m_failed = true;
        return ref;
    }

    // Stores the photo as the file bytes PhotoBytes found for it, which are usually much smaller
    // than its pixels; without such bytes it falls back to a raw-pixel picture.
    Json photo(const CompositionModel::PicturePtr &original, const std::string &file)
    {
        if (!original)
            return Json();
        const PhotoBytes::Found found = PhotoBytes::Find(original, file);
        if (!found.bytes)
            return picture(original);
        for (const auto &[bytes, ref] : m_photos)
            if (bytes == found.bytes || *bytes == *found.bytes)
                return ref;
        // Named by count and format, for example "fotos/1.jpg" for the first JPEG.
        const std::string entry =
            "fotos/" + std::to_string(m_photos.size() + 1) + "." + extensionFor(found.format);
        Json ref = reference(entry, *original, "arquivo", imageFormatName(found.format));
        m_photos.emplace_back(found.bytes, ref);
        if (!zip.Add(entry, found.bytes->data(), found.bytes->size(),
                     packedAlready(found.format) ? ZipBuilder::Packing::Stored : ZipBuilder::Packing::Fast))
            m_failed = true;
        return ref;
    }

    bool failed() const { return m_failed; }

private:
    // The reference records the entry, how it is kept ("pixels" or "arquivo"), the size in pixels
    // and, for a file, its format name; Unpacker::picture reads these same keys.
    static Json reference(const std::string &entry, const Picture24 &p, const char *kind, const char *format)
    {
        Json o = Json::object();
        o["entrada"] = entry;
        o["tipo"] = kind;
        o["largura"] = p.width();
        o["altura"] = p.height();
        if (format)
            o["formato"] = format;
        return o;
    }

    // Kept alive (and their data with them) until the archive is finished.
    std::vector<std::pair<CompositionModel::PicturePtr, Json>> m_pictures;
    std::vector<std::pair<PhotoBytes::Bytes, Json>> m_photos;
    bool m_failed = false;
};

// Its keys must match those readWindow reads, and readWindow requires each of them.
Json windowJson(const WindowArrangement &w)
{
    Json o = Json::object();
    o["esquerda"] = w.left;
    o["topo"] = w.top;
    o["largura"] = w.width;
    o["altura"] = w.height;
    o["maximizada"] = w.maximised;
    o["minimizada"] = w.minimised;
    o["empilhamento"] = w.stacking;
    o["zoom"] = w.zoom;
    o["origemX"] = w.originX;
    o["origemY"] = w.originY;
    o["passoPreset"] = w.presetStep;
    return o;
}

// ---- reading

struct Damage
{
    std::string what;
};

struct Foreign
{
};

struct LaterVersion
{
};

struct TooManyPictures
{
};

// An upper bound on the values JSON text holds, counted without building
// them: every value but the first follows a '[', a ':' or a ','. Parsing
// builds a node per value, so a small text of "{}"s is refused here, before
// it costs a hundred times its size.
std::size_t jsonValuesAtMost(std::string_view text)
{
    // Starts at 1 for the root. "[1,2]" counts 1 + '[' + ',' = 3, and {"a":1} counts 1 + ':' = 2;
    // keys are not counted, and anything inside a string is skipped.
    std::size_t count = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string and keeps commas in
            // strings from being counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == ':' || c == ',') {
            ++count;
        }
    }
    return count;
}

[[noreturn]] void damaged(std::string what)
{
    throw Damage{std::move(what)};
}

// Accepts only a whole, finite number within [lo, hi]; 2.5, NaN, a string or a number out of range
// is damage that names the field.
int integer(const Json &v, const char *field, std::int64_t lo, std::int64_t hi)
{
    const double n = JsonText::Number(v);
    if (!v.is_number() || !std::isfinite(n) || n != std::floor(n) || n < double(lo) || n > double(hi))
        damaged(std::string("o campo \"") + field + "\" tem um valor impossível");
    return int(n);
}

// Only a JSON boolean is accepted; 0 or "true" is damage.
bool flag(const Json &v, const char *field)
{
    if (!v.is_boolean())
        damaged(std::string("o campo \"") + field + "\" tem um valor impossível");
    return v.get<bool>();
}

// Every field must be present and of the right kind; a missing one is damage, not a default.
WindowArrangement readWindow(const Json &v)
{
    if (!v.is_object())
        damaged("falta a posição de uma janela");
    WindowArrangement w;
    w.left = integer(JsonText::Field(v, "esquerda"), "esquerda", -kMaxWindowCoordinate, kMaxWindowCoordinate);
    w.top = integer(JsonText::Field(v, "topo"), "topo", -kMaxWindowCoordinate, kMaxWindowCoordinate);
    w.width = integer(JsonText::Field(v, "largura"), "largura", 0, kMaxWindowCoordinate);
    w.height = integer(JsonText::Field(v, "altura"), "altura", 0, kMaxWindowCoordinate);
    w.maximised = flag(JsonText::Field(v, "maximizada"), "maximizada");
    w.minimised = flag(JsonText::Field(v, "minimizada"), "minimizada");
    // No composition can be stacked higher than the number of compositions a file may hold.
    w.stacking =
        integer(JsonText::Field(v, "empilhamento"), "empilhamento", 0, ConsultationFile::kMaxCompositions);
    // Files written so far may hold zooms up to the old limit; the view takes
    // any zoom above the largest it can set as that largest one, so such a
    // file opens without a huge overlay.
    w.zoom = integer(JsonText::Field(v, "zoom"), "zoom", 1, ConsultationFile::kMaxStoredZoom);
    w.originX =
        integer(JsonText::Field(v, "origemX"), "origemX", -kMaxWindowCoordinate, kMaxWindowCoordinate);
    w.originY =
        integer(JsonText::Field(v, "origemY"), "origemY", -kMaxWindowCoordinate, kMaxWindowCoordinate);
    w.presetStep =
        integer(JsonText::Field(v, "passoPreset"), "passoPreset", 0, CompositionModel::kPresetCount);
    return w;
}

// Turns picture references into pictures, caching them by entry name so that two references to one
// entry share one picture, and adds every new picture's pixels to a budget that is checked before
// anything of it is read.
class Unpacker
{
public:
    Unpacker(ZipReader &zip, std::int64_t maxTotalPixels) : m_zip(zip), m_maxTotalPixels(maxTotalPixels) {}

    // A null reference gives no picture; that slot of the composition stays empty.
    CompositionModel::PicturePtr picture(const Json &ref)
    {
        if (ref.is_null())
            return nullptr;
        if (!ref.is_object() || !JsonText::Field(ref, "entrada").is_string() ||
            !JsonText::Field(ref, "tipo").is_string())
            damaged("uma referência de imagem está malformada");
        const std::string &entry = JsonText::Text(JsonText::Field(ref, "entrada"));
        const int w = integer(JsonText::Field(ref, "largura"), "largura", 1, ConsultationFile::kMaxSide);
        const int h = integer(JsonText::Field(ref, "altura"), "altura", 1, ConsultationFile::kMaxSide);
        // Multiplied in 64 bits, since two sides of up to kMaxSide can overflow an int.
        if (std::int64_t(w) * h > ConsultationFile::kMaxPixels)
            damaged("uma imagem é grande demais");
        auto known = m_pictures.find(entry);
        if (known != m_pictures.end()) {
            // A cached entry must be referenced with the size it had the first time; otherwise the
            // file contradicts itself.
            if (known->second->width() != w || known->second->height() != h)
                damaged("a imagem \"" + entry + "\" tem dois tamanhos");
            return known->second;
        }
        // Counted before anything of it is read: the pictures of one file
        // together must fit in memory.
        m_totalPixels += std::int64_t(w) * h;
        // Exceeding the budget is its own failure, not damage: the file may be sound but too big
        // for this machine.
        if (m_totalPixels > m_maxTotalPixels)
            throw TooManyPictures{};
        CompositionModel::PicturePtr p;
        const std::string &kind = JsonText::Text(JsonText::Field(ref, "tipo"));
        if (kind == "pixels")
            p = pixels(entry, w, h);
        else if (kind == "arquivo")
            p = photoFile(entry, JsonText::Field(ref, "formato"), w, h);
        else
            damaged("a imagem \"" + entry + "\" é de um tipo desconhecido");
        m_pictures.emplace(entry, p);
        return p;
    }

private:
    CompositionModel::PicturePtr pixels(const std::string &entry, int w, int h)
    {
        // The byte count includes the padding at the end of each row, as Picture24::strideFor
        // gives it, so a raw entry must be exactly stride times height.
        const std::uint64_t size = std::uint64_t(Picture24::strideFor(w)) * std::uint64_t(h);
        // The entry must be able to hold the picture, by its claimed size
        // and by what its packed bytes can give, before the picture is
        // allocated.
        const std::int64_t claimed = m_zip.SizeOf(entry);
        // A negative size means the entry is not in the archive.
        if (claimed < 0)
            damaged("falta a imagem \"" + entry + "\"");
        if (std::uint64_t(claimed) != size)
            damaged("a imagem \"" + entry + "\" tem o tamanho errado");
        // Checks that the packed bytes can really expand to `size` before the picture is
        // allocated, so a small entry cannot make a huge allocation.
        if (!m_zip.CanGive(entry, size))
            damaged("a imagem \"" + entry + "\" não pode ter o tamanho que declara");
        Picture24 p(w, h);
        if (!m_zip.ReadExactly(entry, p.bits(), size))
            damaged("a imagem \"" + entry + "\" não pôde ser lida");
        return CompositionModel::Share(std::move(p));
    }

    CompositionModel::PicturePtr photoFile(const std::string &entry, const Json &formatName, int w, int h)
    {
        const ImageFormat format =
            formatName.is_string() ? formatNamed(JsonText::Text(formatName)) : ImageFormat::Unknown;
        if (format == ImageFormat::Unknown)
            damaged("a foto \"" + entry + "\" é de um formato desconhecido");
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        // The photo file's bytes are capped at the largest image file the program reads from disk.
        if (!m_zip.Read(entry, RegularFile::kMaxImageBytes, *bytes))
            damaged("a foto \"" + entry + "\" não pôde ser lida");
        Picture24 decoded;
        std::string why;
        bool ok = false;
        {
            // A header claiming more than the index is refused unallocated.
            const Picture24::SizeLimit limit(w, h);
            ok = PhotoBytes::Decode(bytes->data(), bytes->size(), format, decoded, why);
        }
        // A header whose size exceeds the limit fails here as well, so one message covers both
        // cases.
        if (!ok)
            damaged("a foto \"" + entry + "\" não pôde ser decodificada ou não tem o tamanho registrado");
        // The decoded size must match the manifest, because other pictures and the model were laid
        // out for it.
        if (decoded.width() != w || decoded.height() != h)
            damaged("a foto \"" + entry + "\" não tem o tamanho registrado");
        auto p = CompositionModel::Share(std::move(decoded));
        // The bytes are kept with the picture so that, once registered, the photo can be saved
        // again from its file rather than from its pixels.
        m_decodedPhotos.push_back({p, std::move(bytes), format});
        return p;
    }

public:
    /** Photos and the bytes they came from, registered once the whole
     *  document has been read. */
    struct Decoded
    {
        CompositionModel::PicturePtr picture;
        PhotoBytes::Bytes bytes;
        ImageFormat format;
    };
    std::vector<Decoded> m_decodedPhotos;

private:
    ZipReader &m_zip;
    // Keyed by entry name; this is how one entry referenced by several compositions is read and
    // decoded once.
    std::map<std::string, CompositionModel::PicturePtr> m_pictures;
    std::int64_t m_maxTotalPixels;
    std::int64_t m_totalPixels = 0;
};

// Hair placements that are non-finite, larger than kMaxPlacement or of negative size are refused
// before anything draws with them.
void checkModel(const CompositionModel &m)
{
    const PhotoRect &r = m.Placement();
    for (double v : {r.left, r.top, r.width, r.height})
        if (!std::isfinite(v) || std::fabs(v) > kMaxPlacement)
            damaged("a posição do cabelo tem números impossíveis");
    if (r.width < 0 || r.height < 0)
        damaged("a posição do cabelo tem tamanho negativo");
}

// Reads in order: mimetype, bounded manifest, version, compositions with their pictures, models
// and windows, then the thumbnail; photo registration comes last, so a failure anywhere leaves
// nothing registered.
ConsultationDocument decodeDocument(const std::uint8_t *data, std::size_t size, std::int64_t maxTotalPixels)
{
    ZipReader zip(data, size);
    if (!zip.IsOpen()) {
        // A ZIP's end record cut off or missing: a consultation cut short
        // looks like this too, so only a file that starts unlike any ZIP is
        // called foreign.
        if (size < 4 || std::memcmp(data, "PK\x03\x04", 4) != 0)
            throw Foreign{};
        damaged("o arquivo ZIP está incompleto ou danificado (" + zip.Error() + ")");
    }
    std::vector<std::uint8_t> bytes;
    // The mimetype entry is read with a 256-byte cap, since a longer one cannot be kMime anyway.
    if (!zip.Read(kMimeEntry, 256, bytes) || std::string(bytes.begin(), bytes.end()) != kMime)
        throw Foreign{};
    if (!zip.Read(kManifestEntry, ConsultationFile::kMaxManifestBytes, bytes))
        damaged("o índice da consulta não pôde ser lido");
    const std::string_view manifest(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // The bound is cheap and comes before parsing, so a manifest of countless tiny values is
    // refused before its tree is built.
    if (jsonValuesAtMost(manifest) > ConsultationFile::kMaxManifestValues)
        damaged("o índice da consulta tem valores demais");
    Json root;
    std::string parseError;
    // The manifest must be a JSON object whose "formato" is kFormatName; a parse error or any
    // other root is damage.
    if (!JsonText::Parse(manifest, root, parseError) || !root.is_object() ||
        JsonText::Text(JsonText::Field(root, "formato")) != kFormatName)
        damaged("o índice da consulta está malformado");

    ConsultationDocument doc;
    const Json &version = JsonText::Field(root, "versao");
    const double versionNumber = JsonText::Number(version);
    // Written as !(>= 1) so that NaN is refused as well; the version must be a whole number of at
    // least 1.
    if (!version.is_number() || !(versionNumber >= 1) || versionNumber != std::floor(versionNumber))
        damaged("a versão do formato é inválida");
    // A larger whole version is sound but newer, and gets its own message.
    if (versionNumber > ConsultationDocument::kFormatVersion)
        throw LaterVersion{};
    doc.formatVersion = int(versionNumber);
    // The program version is optional and only informative, so a missing or non-text value is
    // ignored.
    if (JsonText::Field(root, "programa").is_string())
        doc.programVersion = JsonText::Text(JsonText::Field(root, "programa"));

    const Json &list = JsonText::Field(root, "composicoes");
    if (!list.is_array() || JsonText::Items(list).size() > std::size_t(ConsultationFile::kMaxCompositions))
        damaged("a lista de composições está malformada");
    const int count = int(JsonText::Items(list).size());
    // With no compositions only -1 is allowed; with three, -1 to 2.
    doc.active = integer(JsonText::Field(root, "ativa"), "ativa", -1, count - 1);

    Unpacker unpack(zip, maxTotalPixels);
    for (const Json &item : JsonText::Items(list)) {
        // Each item must be an object whose "modelo" is text naming its model entry.
        if (!item.is_object() || !JsonText::Field(item, "modelo").is_string())
            damaged("uma composição está malformada");
        const Json &pictures = JsonText::Field(item, "imagens");
        if (!pictures.is_object())
            damaged("uma composição não diz onde estão suas imagens");
        // Seven picture slots, read through one Unpacker, so a picture shared between compositions
        // is decoded once and counted once.
        CompositionModel::Pictures held;
        held.original = unpack.picture(JsonText::Field(pictures, "original"));
        held.edited = unpack.picture(JsonText::Field(pictures, "editada"));
        held.master = unpack.picture(JsonText::Field(pictures, "mestre"));
        held.picture = unpack.picture(JsonText::Field(pictures, "imagem"));
        held.retouch = unpack.picture(JsonText::Field(pictures, "retoque"));
        held.beardMaster = unpack.picture(JsonText::Field(pictures, "barbaMestre"));
        held.beardPicture = unpack.picture(JsonText::Field(pictures, "barbaImagem"));
        const std::string &entry = JsonText::Text(JsonText::Field(item, "modelo"));
        // Model entries are text and are capped at kMaxModelBytes.
        if (!zip.Read(entry, kMaxModelBytes, bytes))
            damaged("a composição \"" + entry + "\" não pôde ser lida");
        std::string error;
        // The model is rebuilt from its JSON together with the pictures just read; it cannot be
        // built before them.
        std::optional<CompositionModel> model =
            CompositionModel::FromJson(std::string(bytes.begin(), bytes.end()), held, error);
        if (!model)
            damaged("a composição \"" + entry + "\" está malformada");
        checkModel(*model);
        // The window is read after the model, so a bad window is damage to the whole file too.
        doc.compositions.push_back({std::move(*model), readWindow(JsonText::Field(item, "janela"))});
    }

    const Json &thumbnail = JsonText::Field(root, "miniatura");
    // A null "miniatura" means there is no thumbnail; any other value must name a PNG entry that
    // decodes within the side limit.
    if (!thumbnail.is_null()) {
        if (!thumbnail.is_string() || !zip.Read(JsonText::Text(thumbnail), kMaxThumbnailBytes, bytes))
            damaged("a miniatura não pôde ser lida");
        Picture24 p;
        std::string why;
        bool ok = false;
        {
            const Picture24::SizeLimit limit(kMaxThumbnailSide, kMaxThumbnailSide);
            ok = PhotoBytes::Decode(bytes.data(), bytes.size(), ImageFormat::Png, p, why);
        }
        // The sides are checked again after decoding, whatever the limit let through.
        if (!ok || p.width() > kMaxThumbnailSide || p.height() > kMaxThumbnailSide)
            damaged("a miniatura não pôde ser lida");
        doc.thumbnail = CompositionModel::Share(std::move(p));
    }

    // Only reached when nothing was thrown, so the photos of a file that failed part way are never
    // registered.
    for (const auto &d : unpack.m_decodedPhotos)
        PhotoBytes::Register(d.picture, d.bytes, d.format);
    return doc;
}

} // namespace

ConsultationFile::Result ConsultationFile::Encode(const ConsultationDocument &document,
                                                  std::vector<std::uint8_t> &out)
{
    Result result;
    try {
        Packer pack;
        const std::string mime = kMime;
        // The mimetype entry is added first and stored uncompressed, as a plain marker that
        // decoding checks first.
        pack.zip.Add(kMimeEntry, reinterpret_cast<const std::uint8_t *>(mime.data()), mime.size(),
                     ZipBuilder::Packing::Stored);
        Json list = Json::array();
        std::vector<std::string> models;
        models.reserve(document.compositions.size());
        for (std::size_t i = 0; i < document.compositions.size(); ++i) {
            const ConsultationComposition &c = document.compositions[i];
            // The original photo goes by its file bytes where possible; the other pictures go as
            // raw pixels.
            const CompositionModel::Pictures held = c.model.HeldPictures();
            Json pictures = Json::object();
            pictures["original"] = pack.photo(held.original, c.model.PhotoFile());
            pictures["editada"] = pack.picture(held.edited);
            pictures["mestre"] = pack.picture(held.master);
            pictures["imagem"] = pack.picture(held.picture);
            pictures["retoque"] = pack.picture(held.retouch);
            // Only with a beard, so files of looks without one keep their bytes.
            if (held.beardMaster) {
                pictures["barbaMestre"] = pack.picture(held.beardMaster);
                pictures["barbaImagem"] = pack.picture(held.beardPicture);
            }
            Json item = Json::object();
            // The entry name depends only on the composition's position, so the loop below can add
            // the models under the same names.
            item["modelo"] = "composicoes/" + std::to_string(i + 1) + ".json";
            item["imagens"] = std::move(pictures);
            item["janela"] = windowJson(c.window);
            list.push_back(std::move(item));
            // The model JSON leaves out its pictures; the references in "imagens" stand in for
            // them.
            models.push_back(c.model.ToJsonWithoutPictures());
        }
        // Models are added after every picture entry, each under the name its manifest item gives.
        for (std::size_t i = 0; i < models.size(); ++i)
            pack.zip.Add("composicoes/" + std::to_string(i + 1) + ".json",
                         reinterpret_cast<const std::uint8_t *>(models[i].data()), models[i].size(),
                         ZipBuilder::Packing::Fast);

        std::vector<std::uint8_t> thumbnail;
        // The thumbnail is added only when PNG encoding succeeds; otherwise it is left out and the
        // manifest records null.
        if (document.thumbnail && !document.thumbnail->isNull() &&
            ImageFile::encode(*document.thumbnail, ImageFormat::Png, {}, thumbnail))
            pack.zip.Add(kThumbnailEntry, thumbnail.data(), thumbnail.size(), ZipBuilder::Packing::Stored);

        Json root = Json::object();
        root["formato"] = kFormatName;
        root["versao"] = ConsultationDocument::kFormatVersion;
        root["programa"] = document.programVersion;
        const int count = int(document.compositions.size());
        // An out-of-range active index is written as -1, since decoding would refuse it as damage.
        root["ativa"] = document.active >= 0 && document.active < count ? document.active : -1;
        root["miniatura"] = thumbnail.empty() ? Json() : Json(kThumbnailEntry);
        root["composicoes"] = std::move(list);
        const std::string manifest = JsonText::Write(root);
        // The manifest goes in last, after the entries it lists.
        pack.zip.Add(kManifestEntry, reinterpret_cast<const std::uint8_t *>(manifest.data()), manifest.size(),
                     ZipBuilder::Packing::Fast);

        // A failed picture Add or Finish makes the whole archive unusable; the detail is the ZIP
        // builder's error text.
        if (pack.failed() || !pack.zip.Finish(out)) {
            result.error = ConsultationMessages::kCannotBuild;
            result.detail = pack.zip.Error();
        }
    } catch (const std::bad_alloc &) {
        result.error = ConsultationMessages::kNoMemoryToSave;
    }
    return result;
}

// The whole archive is built in memory before the disk is touched, so a failure to encode never
// reaches the file.
ConsultationFile::Result ConsultationFile::Write(const ConsultationDocument &document,
                                                 const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    Result result = Encode(document, bytes);
    if (!result)
        return result;
    const AtomicFile::Result written = AtomicFile::Write(path, bytes.data(), bytes.size());
    // A full disk is flagged apart from other write failures so that it can get its own message.
    if (written.failure == AtomicFile::Failure::DiskFull) {
        result.diskFull = true;
        result.error = ConsultationMessages::kDiskFull;
    } else if (!written) {
        result.error = ConsultationMessages::kCannotWrite;
    }
    // Copied in every case; after a successful write it is AtomicFile's empty detail.
    result.detail = written.detail;
    return result;
}

// Empty or null input fails without opening a ZIP. Each failure type thrown by decodeDocument gets
// its own message, with a short Portuguese text in `detail` when one is asked for.
std::optional<ConsultationDocument> ConsultationFile::Decode(const std::uint8_t *data, std::size_t size,
                                                             std::string &error, std::string *detail,
                                                             std::int64_t maxTotalPixels)
{
    std::string what;
    if (!data || size == 0) {
        error = ConsultationMessages::kEmpty;
        what = "arquivo vazio";
    } else {
        try {
            return decodeDocument(data, size, maxTotalPixels);
        } catch (const Damage &d) {
            error = ConsultationMessages::kDamaged;
            what = d.what;
        } catch (const Foreign &) {
            error = ConsultationMessages::kForeign;
            what = "sem a marca de consulta (entrada mimetype)";
        } catch (const TooManyPictures &) {
            error = ConsultationMessages::kTooManyPictures;
            what = "imagens com mais de " + std::to_string(maxTotalPixels) + " pixels juntas";
        } catch (const LaterVersion &) {
            error = ConsultationMessages::kLaterVersion;
            what = "versão do formato maior que " + std::to_string(ConsultationDocument::kFormatVersion);
        } catch (const std::bad_alloc &) {
            error = ConsultationMessages::kNoMemoryToOpen;
            what = "memória esgotada";
        }
    }
    if (detail)
        *detail = what;
    return std::nullopt;
}

std::optional<ConsultationDocument> ConsultationFile::Read(const std::string &path, std::string &error,
                                                           std::string *detail)
{
    std::vector<std::uint8_t> bytes;
    // RegularFile refuses files larger than kMaxFileBytes, and its message and detail are passed
    // on unchanged.
    const ImageStatus status = RegularFile::read(path, kMaxFileBytes, bytes);
    if (!status) {
        error = status.message;
        if (detail)
            *detail = status.detail;
        return std::nullopt;
    }
    // maxTotalPixels is not passed, so Decode's default budget applies.
    return Decode(bytes.data(), bytes.size(), error, detail);
}
