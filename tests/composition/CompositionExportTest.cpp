#include "CompositionExport.h"

#include "CompositionRenderer.h"
#include "ImageFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

Picture24 photoPicture(int w, int h)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y,
                       std::uint32_t((x * 7) & 0xFF) << 16 | std::uint32_t((y * 5 + x) & 0xFF) << 8 | 0x30);
    return p;
}

// Key green around a block of distinct colours with a key hole inside.
Picture24 hairPicture(int w, int h)
{
    Picture24 p(w, h);
    p.fill(0, 255, 0);
    for (int y = 1; y < h - 2; ++y)
        for (int x = 2; x < w - 1; ++x)
            if (!(y > h / 3 && y < h / 2 && x > w / 3 && x < w / 2))
                p.setPixel(x, y, 0x900000u | std::uint32_t(x * 9) << 8 | std::uint32_t(y * 7 & 0xFF));
    return p;
}

CompositionModel model(PhotoRect at, bool soft, bool flipped)
{
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photoPicture(150, 110)));
    m.SetHair({"Quenda5", "0", 1, "1.GIF"}, CompositionModel::Share(hairPicture(31, 43)));
    m.SetPlacement(at);
    m.SetHairVisible(true);
    m.SetSoftEdges(soft);
    m.SetFlipped(flipped);
    return m;
}

// Every line the export hands out against the whole drawing's.
void expectSameLines(const CompositionModel &m)
{
    const Picture24 whole = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    CompositionExport rows(m);
    ASSERT_EQ(rows.width(), whole.width());
    ASSERT_EQ(rows.height(), whole.height());
    for (int y = 0; y < whole.height(); ++y)
        ASSERT_EQ(std::memcmp(rows.row(y), whole.scanLine(y), std::size_t(3) * whole.width()), 0)
            << "line " << y;
}

class TempFolder
{
public:
    TempFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "quenda-export-XXXXXX").string();
        if (::mkdtemp(name.data()))
            m_path = name;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const char *name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace

TEST(CompositionExport, EveryLineIsTheWholeDrawingsLine)
{
    // Enlarged and soft, reaching beyond the photo's top and right; hard,
    // mirrored and on fractional pixels; reduced into a corner.
    expectSameLines(model({120.5, -9.25, 50, 70}, true, false));
    expectSameLines(model({20.4, 30.6, 57.3, 61.1}, false, true));
    expectSameLines(model({-5, 90, 20, 28}, true, true));
}

TEST(CompositionExport, ATurnedHairAndTheFilledClientHairAreIncluded)
{
    CompositionModel m = model({40, 20, 45, 60}, true, false);
    HairGeometry turned;
    turned.angle = 33;
    m.SetGeometry(turned);
    expectSameLines(m);

    // The brush far from the hair: the changed part spans both.
    CompositionModel brushed = model({100, 10, 30, 40}, false, false);
    ClientHairLayer layer;
    ASSERT_TRUE(layer.AddStroke(*brushed.CurrentPhoto(), BrushStroke{{{20, 80}, {40, 95}}, 6}));
    brushed.SetClientHair(layer);
    const PixelRect changed = CompositionExport::Changed(brushed);
    EXPECT_LE(changed.left, 14);
    EXPECT_GE(changed.left + changed.width, 130);
    expectSameLines(brushed);
}

TEST(CompositionExport, LinesTheDrawingLeavesAloneAreThePhotosOwn)
{
    // Nothing copied where nothing is drawn: the hair's lines only, and
    // none at all for a hidden hair.
    CompositionModel m = model({30, 40, 31, 43}, true, false);
    const Picture24 &photo = *m.CurrentPhoto();
    const PixelRect changed = CompositionExport::Changed(m);
    EXPECT_EQ(changed, (PixelRect{29, 39, 33, 45}));
    CompositionExport rows(m);
    for (int y = 0; y < photo.height(); ++y) {
        const std::uint8_t *line = rows.row(y);
        if (y < changed.top || y >= changed.top + changed.height) {
            ASSERT_EQ(line, photo.scanLine(y)) << y;
        }
    }
    m.SetHairVisible(false);
    EXPECT_EQ(CompositionExport::Changed(m), PixelRect{});
    CompositionExport plain(m);
    for (int y = 0; y < photo.height(); ++y)
        ASSERT_EQ(plain.row(y), photo.scanLine(y)) << y;
}

TEST(CompositionExport, FilesAreThoseOfTheWholeDrawing)
{
    // The JPEG is encoded from the lines as they come and the other
    // formats from the picture put together: the same files either way.
    const CompositionModel m = model({60.5, 20, 50, 70}, true, true);
    const Picture24 whole = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    TempFolder folder;
    SaveOptions options;
    options.jpegQuality = 92;
    for (const char *ext : {".jpg", ".png"}) {
        const std::string fromRows = folder.file((std::string("rows") + ext).c_str());
        const std::string fromWhole = folder.file((std::string("whole") + ext).c_str());
        CompositionExport rows(m);
        ASSERT_TRUE(ImageFile::save(fromRows, rows, options)) << ext;
        ASSERT_TRUE(ImageFile::save(fromWhole, whole, options)) << ext;
        std::vector<std::uint8_t> a, b;
        ASSERT_TRUE(ImageFile::readAll(fromRows, a));
        ASSERT_TRUE(ImageFile::readAll(fromWhole, b));
        EXPECT_EQ(a, b) << ext;
    }
    // A name it cannot write says so, as for a whole picture.
    CompositionExport rows(m);
    EXPECT_FALSE(ImageFile::save(folder.file("x.xyz"), rows, options));
}
