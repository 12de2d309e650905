// shadesheet: one sheet of hairs recoloured from the shade chart, to look
// at: each hair as it is, in a shade, with Mechas at several widths and
// densities, with a Degradê and with both, side by side on a neutral grey.
//
//   shadesheet <chart.txt> <out.png> <hair> [<hair> ...]
#include "HairRecolour.h"
#include "ImageFile.h"
#include "Picture24.h"
#include "ShadeChart.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One column of the sheet: its label and the recipe settings applied to every hair in it.
struct Column
{
    const char *what;
    bool shade = true;
    int width = 0; // Mechas strand width, 0 for none
    // Mechas density in percent, as the labels show.
    int density = 0;
    bool ombre = false;
};

// The first column leaves the recipe at its defaults; the last two run a Degradê from 4.0 to 9.3.
const Column kColumns[] = {
    {"as it is", false},
    {"7.3", true},
    {"7.3 + mechas 2 px 20 %", true, 2, 20},
    {"7.3 + mechas 4 px 30 %", true, 4, 30},
    {"7.3 + mechas 8 px 30 %", true, 8, 30},
    {"7.3 + mechas 16 px 45 %", true, 16, 45},
    {"4.0 > 9.3", true, 0, 0, true},
    {"4.0 > 9.3 + mechas 4 px 25 %", true, 4, 25, true},
};

// The same grey the sheet is filled with, so the gaps and the keyed background match.
constexpr std::uint32_t kGrey = 0x9A9A9A;

void paste(Picture24 &sheet, const Picture24 &hair, int left, int top)
{
    // The bottom-left pixel is taken as the hair's background key. Every pixel of that colour is
    // pasted as grey, and the copy is clipped at the sheet's right and bottom edges.
    const std::uint32_t key = hair.pixel(0, hair.height() - 1);
    for (int y = 0; y < hair.height() && top + y < sheet.height(); ++y)
        for (int x = 0; x < hair.width() && left + x < sheet.width(); ++x) {
            const std::uint32_t c = hair.pixel(x, y);
            sheet.setPixel(left + x, top + y, c == key ? kGrey : c);
        }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <chart.txt> <out.png> <hair> [<hair> ...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> errors;
    const ShadeChart chart = ShadeChart::Load(argv[1], errors);
    // 10.1 is the shade used for Mechas strands; all four codes must be present before anything is
    // drawn.
    const HairShade *shade = chart.Find("7.3"), *root = chart.Find("4.0"), *end = chart.Find("9.3"),
                    *lift = chart.Find("10.1");
    if (!shade || !root || !end || !lift) {
        std::fprintf(stderr, "%s: the chart lacks 7.3, 4.0, 9.3 or 10.1\n", argv[1]);
        return 1;
    }
    std::vector<Picture24> hairs;
    for (int i = 3; i < argc; ++i) {
        Picture24 p;
        if (!ImageFile::load(argv[i], p) || p.isNull()) {
            std::fprintf(stderr, "%s: not a picture\n", argv[i]);
            return 1;
        }
        hairs.push_back(std::move(p));
    }
    // Each cell is as wide as the widest hair plus an 8-pixel gap, and each row is its hair's
    // height plus 8. Hairs 100 and 80 high make a 196-pixel sheet.
    int cellWidth = 0, sheetHeight = 0;
    for (const Picture24 &h : hairs) {
        cellWidth = std::max(cellWidth, h.width());
        sheetHeight += h.height() + 8;
    }
    const int columns = int(std::size(kColumns));
    Picture24 sheet(columns * (cellWidth + 8), sheetHeight);
    sheet.fill(0x9A, 0x9A, 0x9A);
    int top = 0;
    for (const Picture24 &hair : hairs) {
        for (int c = 0; c < columns; ++c) {
            const Column &col = kColumns[c];
            ShadeRecipe r;
            if (col.shade)
                r.shade = col.ombre ? *root : *shade;
            r.ombre = col.ombre;
            r.ombreEnd = *end;
            // Mechas are switched on only for columns with a strand width.
            r.highlights = col.width > 0;
            r.highlightShade = *lift;
            r.highlightWidth = col.width;
            r.highlightDensity = col.density;
            paste(sheet, HairRecolour::Apply(hair, r), c * (cellWidth + 8), top);
        }
        top += hair.height() + 8;
    }
    if (!ImageFile::save(argv[2], sheet)) {
        std::fprintf(stderr, "%s: not written\n", argv[2]);
        return 1;
    }
    // The sheet carries no labels, so the column legend is printed instead.
    for (int c = 0; c < columns; ++c)
        std::printf("column %d: %s\n", c + 1, kColumns[c].what);
    return 0;
}
