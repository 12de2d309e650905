// Starting inputs for fuzz_consultation: small consultations written by the
// program's own writer, each as a whole file (first byte even) and as its
// entries (first byte odd; see FuzzConsultation.cpp).
//
//   fuzz_consultation_seeds <folder>   writes <folder>/consultation/*

#include "ConsultationFile.h"
#include "ZipReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The same names in the same order as the fuzzer's table, since each entry's first byte is an
// index into it. The fuzzer reads that index modulo the table's length.
const char *const kNames[] = {
    "consulta.json", "composicoes/1.json", "composicoes/2.json", "imagens/1.bgr", "imagens/2.bgr",
    "imagens/3.bgr", "fotos/1.png",        "fotos/1.jpg",        "miniatura.png", "mimetype",
};

// Gives a w by h picture whose pixels come from a multiplicative hash of position and seed,
// shifted right by 8 to fit 24 bits, so each seed gives a different picture.
Picture24 pattern(int w, int h, int seed)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::uint32_t((x * 37 + y * 91 + seed * 13) * 2654435761u) >> 8);
    return p;
}

// Even seeds are flipped. With `edited` the photo edits and hair retouch are also set, so the
// writer stores those pictures too.
CompositionModel composition(int seed, bool edited)
{
    CompositionModel m;
    m.SetPhoto("", CompositionModel::Share(pattern(5, 4, seed)));
    m.SetHair({"Quenda5", "1", seed, "1.GIF"}, CompositionModel::Share(pattern(3, 3, seed + 1)));
    m.SetPlacement({1.5, -2, 3, 2.25});
    m.SetHairVisible(true);
    m.SetFlipped(seed % 2 == 0);
    if (edited) {
        m.SetPhotoEdits(CompositionModel::Share(pattern(5, 4, seed + 2)));
        m.SetHairRetouch(CompositionModel::Share(pattern(2, 3, seed + 3)));
    }
    return m;
}

// The mode byte goes first. With 0 (even) the fuzzer takes the rest as a whole file, and with 1
// (odd) as entries.
void write(const std::filesystem::path &file, unsigned char mode, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.put(char(mode));
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "consultation";
    std::filesystem::create_directories(folder);

    // docs[0] stays empty. docs[1] holds one plain composition, and docs[2] holds two
    // compositions, one of them edited, plus a thumbnail.
    std::vector<ConsultationDocument> docs(3);
    docs[1].compositions.push_back({composition(1, false), {}});
    docs[1].active = 0;
    docs[1].programVersion = "5.05";
    docs[2].compositions.push_back({composition(2, true), {10, 20, 241, 313, false, false, 0, 50, 1, 2}});
    docs[2].compositions.push_back({composition(3, false), {30, 40, 300, 200, true, false, 1, 200, 0, 0}});
    // The second composition reuses the first's original photo, so one photo is shared by two
    // compositions.
    docs[2].compositions[1].model.SetPhoto("", docs[2].compositions[0].model.OriginalPhoto());
    docs[2].active = 1;
    docs[2].thumbnail = CompositionModel::Share(pattern(4, 3, 9));

    int n = 0;
    for (const ConsultationDocument &doc : docs) {
        std::vector<std::uint8_t> bytes;
        if (!ConsultationFile::Encode(doc, bytes))
            return 1;
        write(folder / ("whole-" + std::to_string(n)), 0, bytes);
        std::vector<std::uint8_t> entries;
        ZipReader zip(bytes.data(), bytes.size());
        // "mimetype" is skipped because the fuzzer's packing always adds it and ignores entries of
        // that name. Reads stop at 65535 bytes, the most the 16-bit length can hold.
        for (unsigned char k = 0; k < sizeof(kNames) / sizeof(kNames[0]); ++k) {
            std::vector<std::uint8_t> data;
            if (std::string(kNames[k]) == "mimetype" || !zip.Read(kNames[k], 65535, data))
                continue;
            entries.push_back(k);
            // The length is written low byte first, as the fuzzer's packing reads it.
            entries.push_back(std::uint8_t(data.size()));
            entries.push_back(std::uint8_t(data.size() >> 8));
            entries.insert(entries.end(), data.begin(), data.end());
        }
        write(folder / ("entries-" + std::to_string(n)), 1, entries);
        ++n;
    }
    return 0;
}
