// The consultation reader, from memory. The first byte chooses how the rest
// is read:
//  - even: the bytes are the whole file, so the archive's own structure
//    (headers, directory, sizes, checksums) is what gets mutated;
//  - odd: the bytes are entries (a name number, a 16-bit little-endian
//    length, the data; repeated) that are packed into a sound archive
//    first, so mutations reach the index, the models and the pictures
//    behind a checksum the archive would otherwise reject them at.
// A document that reads must write and read back to the same document.

#include "ConsultationFile.h"
#include "ZipBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const kNames[] = {
    "consulta.json", "composicoes/1.json", "composicoes/2.json", "imagens/1.bgr", "imagens/2.bgr",
    "imagens/3.bgr", "fotos/1.png",        "fotos/1.jpg",        "miniatura.png", "mimetype",
};
constexpr std::size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

std::vector<std::uint8_t> packed(const std::uint8_t *data, std::size_t size)
{
    ZipBuilder zip;
    static const std::string mime = "application/x-quenda-consulta";
    zip.Add("mimetype", reinterpret_cast<const std::uint8_t *>(mime.data()), mime.size(),
            ZipBuilder::Packing::Stored);
    std::vector<std::string> added;
    while (size >= 3) {
        const std::string name = kNames[data[0] % kNameCount];
        std::size_t length = std::size_t(data[1]) | (std::size_t(data[2]) << 8);
        data += 3;
        size -= 3;
        if (length > size)
            length = size;
        bool seen = name == "mimetype";
        for (const std::string &a : added)
            seen = seen || a == name;
        if (!seen) {
            zip.Add(name, data, length, ZipBuilder::Packing::Fast);
            added.push_back(name);
        }
        data += length;
        size -= length;
    }
    std::vector<std::uint8_t> out;
    zip.Finish(out);
    return out;
}

void sameOrAbort(bool same)
{
    if (!same)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return -1;
    std::vector<std::uint8_t> file;
    if (data[0] & 1)
        file = packed(data + 1, size - 1);
    else
        file.assign(data + 1, data + size);

    std::string error;
    std::optional<ConsultationDocument> doc = ConsultationFile::Decode(file.data(), file.size(), error);
    if (!doc) {
        sameOrAbort(!error.empty());
        return 0;
    }
    // Written again without the photo files' names, so no file on this
    // machine is read in place of the stored photos.
    for (ConsultationComposition &c : doc->compositions)
        c.model.SetPhotoFile("");
    std::vector<std::uint8_t> again;
    sameOrAbort(bool(ConsultationFile::Encode(*doc, again)));
    const std::optional<ConsultationDocument> back =
        ConsultationFile::Decode(again.data(), again.size(), error);
    sameOrAbort(back.has_value());
    sameOrAbort(back->compositions.size() == doc->compositions.size() && back->active == doc->active &&
                back->programVersion == doc->programVersion);
    for (std::size_t i = 0; i < doc->compositions.size(); ++i)
        sameOrAbort(back->compositions[i].model == doc->compositions[i].model &&
                    back->compositions[i].window == doc->compositions[i].window);
    sameOrAbort(!back->thumbnail == !doc->thumbnail &&
                (!doc->thumbnail || *back->thumbnail == *doc->thumbnail));
    return 0;
}
