#pragma once

// Compositions and files the consultation tests build on.

#include "CompositionModel.h"
#include "ConsultationDocument.h"
#include "ImageFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace samples {

inline Picture24 Noise(int w, int h, std::uint32_t seed)
{
    Picture24 p(w, h);
    std::uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            // Smooth enough that a JPEG keeps most of it, noisy enough that
            // a wrong pixel anywhere shows.
            p.setPixel(x, y,
                       ((std::uint32_t(x * 255 / w) << 16) | (std::uint32_t(y * 255 / h) << 8) | (s >> 28)));
        }
    return p;
}

/** A hair: white background around coloured strands. */
inline Picture24 Hair(int w, int h, std::uint32_t seed)
{
    Picture24 p(w, h);
    p.fill(255, 255, 255);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 3; x < w - 3; ++x)
            if ((x + y + int(seed)) % 5 != 0)
                p.setPixel(x, y, 0x301000u + std::uint32_t((x * 7 + y * 3 + int(seed)) & 0x3F));
    return p;
}

/** A fresh folder below the system's temporary one, removed with the object. */
struct TempFolder
{
    std::filesystem::path path;
    TempFolder()
    {
        std::string t = (std::filesystem::temp_directory_path() / "quenda-consulta-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string &name) const { return (path / name).string(); }
};

/** Writes `picture` as a photo file and decodes it back the way the
 *  program opens photos: the model's original is what the file gives. */
inline CompositionModel::PicturePtr WritePhoto(const std::string &file, const Picture24 &picture)
{
    if (!ImageFile::save(file, picture))
        return nullptr;
    Picture24 decoded;
    if (!ImageFile::load(file, decoded))
        return nullptr;
    return CompositionModel::Share(std::move(decoded));
}

/** A composition with the hair placed, coloured and flipped; `retouched`
 *  adds a retouched hair and an edited photo. */
inline CompositionModel Composition(const std::string &photoFile, const CompositionModel::PicturePtr &photo,
                                    std::uint32_t seed, bool retouched)
{
    CompositionModel m;
    m.SetPhoto(photoFile, photo);
    m.SetHair({"Quenda42", "2", int(seed), "/salao/Quenda42/2/" + std::to_string(seed) + ".GIF"},
              CompositionModel::Share(Hair(37, 45, seed)));
    ColourRecipe recipe;
    recipe.target = ColourRecipe::Target::Hair;
    recipe.sliders = {10, -20, 30, 0, 5, -5, 1};
    m.SetHairPicture(CompositionModel::Share(Hair(37, 45, seed + 100)), 2, recipe);
    m.SetPlacement({photo->width() * 0.2 + seed, photo->height() * 0.1, 40.5, 50.25});
    m.SetHairVisible(true);
    m.SetFlipped(seed % 2 == 1);
    m.SetSoftEdges(seed % 3 == 0);
    if (retouched) {
        m.SetHairRetouch(CompositionModel::Share(Hair(30, 40, seed + 7)));
        Picture24 edited = *photo;
        for (int x = 0; x < edited.width(); ++x)
            edited.setPixel(x, edited.height() / 2, 0xFF00FFu);
        m.SetPhotoEdits(CompositionModel::Share(std::move(edited)));
    }
    return m;
}

inline WindowArrangement Window(int n)
{
    WindowArrangement w;
    w.left = 10 * n;
    w.top = 20 * n;
    w.width = 241 + n;
    w.height = 313 + n;
    w.stacking = n;
    w.zoom = 50 + n;
    w.originX = n;
    w.originY = 2 * n;
    return w;
}

} // namespace samples
