// The consultation sheet without a display: text fitting, crops around the
// face, captions, the page's boxes and the pictures drawn from the models.
#include "ConsultationSheetLayout.h"
#include "LookCaption.h"
#include "LookCrop.h"
#include "SheetPictures.h"
#include "SheetText.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// One unit per character (not per byte), so UTF-8 text measures as read.
double characters(const std::string &s)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "Coloração" is 11 bytes,
    // ç and ã taking two each, and counts 9.
    double n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The length check comes first, so a string shorter than the ellipsis returns false instead of
// taking a suffix that does not exist.
bool endsWithEllipsis(const std::string &s)
{
    return s.size() >= SheetText::kEllipsis.size() &&
           s.compare(s.size() - SheetText::kEllipsis.size(), std::string::npos, SheetText::kEllipsis) == 0;
}

// The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx two,
// 11110xxx three. Any other lead byte fails.
bool validUtf8(const std::string &s)
{
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Fails when the sequence runs past the end. In a 2-byte string, a lead byte at 0 that
        // needs two more gives 0 + 2 >= 2.
        if (more < 0 || i + more >= s.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        // Skips the lead byte and its continuation bytes together.
        i += std::size_t(more) + 1;
    }
    return true;
}

} // namespace

// ------------------------------------------------------------------ text

TEST(SheetText, ShortTextStaysOnOneLineUnchanged)
{
    // The measure function sets the unit of width; with `characters`, width counts characters.
    EXPECT_EQ(SheetText::Wrap("Corte curto", 20, 3, characters), std::vector<std::string>{"Corte curto"});
    EXPECT_EQ(SheetText::Elide("Ana", 3, characters), "Ana");
}

TEST(SheetText, WrapsBetweenWordsWithinTheWidth)
{
    // The double space gives no empty word. "cabelo liso" is 11 characters; adding " com" would
    // make 15, past 12.
    const auto lines = SheetText::Wrap("cabelo  liso com franja longa", 12, 5, characters);
    ASSERT_EQ(lines, (std::vector<std::string>{"cabelo liso", "com franja", "longa"}));
    for (const auto &line : lines)
        EXPECT_LE(characters(line), 12);
}

TEST(SheetText, TooManyLinesEndWithAnEllipsisInsideTheWidth)
{
    // Twelve words in two lines of 10 cannot all fit, so the last line ends with the ellipsis, and
    // that line with the ellipsis still measures at most 10.
    const std::string notes = "um dois tres quatro cinco seis sete oito nove dez onze doze";
    const auto lines = SheetText::Wrap(notes, 10, 2, characters);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(endsWithEllipsis(lines[1]));
    for (const auto &line : lines)
        EXPECT_LE(characters(line), 10);
    // Exactly full: no ellipsis.
    EXPECT_FALSE(endsWithEllipsis(SheetText::Wrap("um dois", 4, 2, characters).back()));
}

TEST(SheetText, LongWordsBreakBetweenCharactersNeverInsideOne)
{
    // 27 characters at 8 per line give lines of 8, 8, 8 and 3. That is within 10 lines, so no
    // ellipsis is added and the lines join back to the exact word.
    const std::string word = "Coloração"
                             "Coloração"
                             "Coloração"; // 27 characters, accents in two bytes
    const auto lines = SheetText::Wrap(word, 8, 10, characters);
    ASSERT_EQ(lines.size(), 4u);
    std::string joined;
    for (const auto &line : lines) {
        EXPECT_TRUE(validUtf8(line)) << line;
        EXPECT_LE(characters(line), 8);
        joined += line;
    }
    EXPECT_EQ(joined, word);
}

TEST(SheetText, LineBreaksInTheTextStartNewLines)
{
    // Wrap starts a new line at each newline; Elide joins the lines with a space instead.
    EXPECT_EQ(SheetText::Wrap("linha um\nlinha dois", 40, 5, characters),
              (std::vector<std::string>{"linha um", "linha dois"}));
    EXPECT_EQ(SheetText::Elide("linha um\nlinha dois", 40, characters), "linha um linha dois");
}

TEST(SheetText, NoRoomGivesNothingAndEmptyTextGivesNoLine)
{
    // No width or no lines gives nothing. Text that is empty or holds only newlines gives no line,
    // not an empty one.
    EXPECT_TRUE(SheetText::Wrap("texto", 0, 3, characters).empty());
    EXPECT_TRUE(SheetText::Wrap("texto", 10, 0, characters).empty());
    EXPECT_TRUE(SheetText::Wrap("", 10, 3, characters).empty());
    EXPECT_TRUE(SheetText::Wrap("\n\n", 10, 3, characters).empty());
}

TEST(SheetText, ElideShortensLongNamesWithinTheWidth)
{
    const std::string name = "Maria Aparecida dos Santos Oliveira Nogueira";
    const std::string shown = SheetText::Elide(name, 16, characters);
    EXPECT_TRUE(endsWithEllipsis(shown));
    EXPECT_LE(characters(shown), 16);
    // rfind from position 0 is a starts-with check: Elide cuts from the end and keeps the name's
    // start.
    EXPECT_EQ(shown.rfind("Maria Aparecida", 0), 0u);
    // Accented characters are never cut in half.
    const std::string accented = SheetText::Elide("Conceição Gonçalves", 9, characters);
    EXPECT_TRUE(validUtf8(accented));
    EXPECT_LE(characters(accented), 9);
}

// ------------------------------------------------------------------ crop

TEST(LookCrop, WithoutAFaceTheWholePhotoIsShown)
{
    // Around returns a rectangle in photo pixels. A missing face and an empty FaceRect both give
    // the whole photo.
    const PhotoRect crop = LookCrop::Around(4000, 3000, std::nullopt, 0.75);
    EXPECT_EQ(crop, (PhotoRect{0, 0, 4000, 3000}));
    EXPECT_EQ(LookCrop::Around(4000, 3000, FaceRect{}, 0.75), (PhotoRect{0, 0, 4000, 3000}));
}

TEST(LookCrop, HeadAndShouldersAroundTheFaceInTheBoxShape)
{
    // A face 400 wide gives a crop 1200 wide and 1600 high at shape 0.75. Its centre is on the
    // face's centre x, 2000, and the face centre sits kFaceCentreHeight of the height below its
    // top.
    const FaceRect face{1800, 1000, 400, 400};
    const PhotoRect crop = LookCrop::Around(4000, 6000, face, 0.75);
    EXPECT_NEAR(crop.width, 3 * 400, 1e-9);
    EXPECT_NEAR(crop.width / crop.height, 0.75, 1e-9);
    EXPECT_NEAR(crop.left + crop.width / 2, face.centerX(), 1e-9);
    EXPECT_NEAR(face.centerY() - crop.top, crop.height * LookCrop::kFaceCentreHeight, 1e-9);
}

TEST(LookCrop, NearAnEdgeTheCropSlidesIntoThePhoto)
{
    // Near the corner the crop is moved into the photo, not shrunk: it stays 900, three face
    // widths.
    const FaceRect face{10, 20, 300, 300};
    const PhotoRect crop = LookCrop::Around(3000, 3000, face, 0.75);
    EXPECT_EQ(crop.left, 0);
    EXPECT_EQ(crop.top, 0);
    EXPECT_NEAR(crop.width, 900, 1e-9);
    const PhotoRect low = LookCrop::Around(3000, 3000, FaceRect{2800, 2800, 150, 150}, 0.75);
    EXPECT_NEAR(low.left + low.width, 3000, 1e-9);
    EXPECT_NEAR(low.top + low.height, 3000, 1e-9);
}

TEST(LookCrop, OnASmallLandscapePhotoTheCropShrinksKeepingItsShape)
{
    // The face takes most of the height: three face widths do not fit.
    const FaceRect face{700, 100, 300, 300};
    // Three face widths would need 900 by 1200, taller than the 500-high photo. So the crop takes
    // the full height and is 375 wide, still holding the face's 700 to 1000.
    const PhotoRect crop = LookCrop::Around(1600, 500, face, 0.75);
    EXPECT_NEAR(crop.height, 500, 1e-9);
    EXPECT_NEAR(crop.width / crop.height, 0.75, 1e-9);
    EXPECT_GE(crop.left, 0);
    EXPECT_LE(crop.left + crop.width, 1600 + 1e-9);
    EXPECT_LE(crop.left, face.x);
    EXPECT_GE(crop.left + crop.width, face.x + face.width);
}

TEST(LookCrop, GrowsToHoldATallHairUpToItsLimit)
{
    // The hair reaches 300 above the plain crop. The grown crop reaches the hair's top and keeps
    // the plain crop's bottom and shape.
    const FaceRect face{1800, 1500, 400, 400};
    const PhotoRect plain = LookCrop::Around(4000, 6000, face, 0.75);
    // A hair reaching well above the plain crop's top.
    const PhotoRect hair{1600, plain.top - 300, 800, 900};
    const PhotoRect crop = LookCrop::Around(4000, 6000, face, 0.75, {hair});
    EXPECT_NEAR(crop.width / crop.height, 0.75, 1e-9);
    EXPECT_LE(crop.top, hair.top + 1e-9);
    EXPECT_GE(crop.top + crop.height, plain.top + plain.height - 1e-9); // the shoulders stay
    EXPECT_LE(crop.left, face.x);
    EXPECT_GE(crop.left + crop.width, face.x + face.width);
    // A hair the size of the photo: the whole photo, nothing cut.
    const PhotoRect huge = LookCrop::Around(4000, 6000, face, 0.75, {PhotoRect{0, 0, 4000, 6000}});
    EXPECT_EQ(huge, (PhotoRect{0, 0, 4000, 6000}));
    // Hairs inside the plain crop change nothing.
    EXPECT_EQ(LookCrop::Around(4000, 6000, face, 0.75, {PhotoRect{1900, 1500, 200, 200}}), plain);
}

// A long look whose hair reaches far above and below the head and shoulders,
// and a spike to one side, more than the crop's old growth allowed.
TEST(LookCrop, EveryHairIsHeldWholeHoweverTallOrWide)
{
    const FaceRect face{1800, 2500, 400, 400};
    const PhotoRect plain = LookCrop::Around(4000, 6000, face, 0.75);
    const PhotoRect longHair{1500, 700, 1000, 4800};
    const PhotoRect spike{2000, 2400, 1900, 300};
    const PhotoRect crop = LookCrop::Around(4000, 6000, face, 0.75, {longHair, spike});
    // True when the crop holds r whole, with 1e-9 slack for doubles.
    auto holds = [&crop](const PhotoRect &r) {
        return crop.left <= r.left + 1e-9 && crop.top <= r.top + 1e-9 &&
               crop.left + crop.width >= r.left + r.width - 1e-9 &&
               crop.top + crop.height >= r.top + r.height - 1e-9;
    };
    EXPECT_TRUE(holds(longHair));
    EXPECT_TRUE(holds(spike));
    // Either the plain head and shoulders stay inside, or the crop already takes the photo's full
    // 6000 height.
    EXPECT_TRUE(holds(plain) || crop.height >= 6000 - 1e-9);
    EXPECT_GE(crop.left, 0);
    EXPECT_LE(crop.left + crop.width, 4000 + 1e-9);
    EXPECT_LE(crop.top + crop.height, 6000 + 1e-9);
    // Room on the photo: still the box's shape.
    EXPECT_NEAR(crop.width / crop.height, 0.75, 1e-9);

    // A landscape photo with a hair longer than the box's shape can hold:
    // the hair wins over the shape.
    const FaceRect low{900, 300, 200, 200};
    const PhotoRect tall{800, 0, 400, 1000};
    // The hairs need at least 2800 by 1000, a shape of 2.8 against the 1.5 asked. The crop covers
    // both and the full height, giving up the shape.
    const PhotoRect wide = LookCrop::Around(3000, 1000, low, 1.5, {tall, PhotoRect{100, 400, 2800, 100}});
    EXPECT_LE(wide.left, 100 + 1e-9);
    EXPECT_GE(wide.left + wide.width, 2900 - 1e-9);
    EXPECT_NEAR(wide.top, 0, 1e-9);
    EXPECT_NEAR(wide.height, 1000, 1e-9);
}

TEST(LookCrop, FitKeepsTheShapeInsideTheBox)
{
    // Fit scales a source to the largest size inside the box, keeping its shape. 6000 by 4000 in
    // 300 by 400 is bound by width, giving 300 by 200. 1 by 10000 is bound by height, and its
    // width, which would scale below a pixel, stays 1.
    int w = 0, h = 0;
    LookCrop::Fit(6000, 4000, 300, 400, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    LookCrop::Fit(3000, 4000, 300, 400, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 400);
    LookCrop::Fit(1, 10000, 300, 400, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 400);
}

// ------------------------------------------------------------------ captions

TEST(LookCaption, NamesTheHairAndItsColour)
{
    // With no colour the caption is the group name and number. Preset 3 adds its name after a
    // comma, and an empty group name becomes "Cabelo".
    CompositionModel model;
    EXPECT_EQ(LookCaption::For("Médios e Claros", 12, model), "Médios e Claros nº 12");
    model.SetHairPicture(nullptr, 3, {});
    EXPECT_EQ(LookCaption::For("Médios e Claros", 12, model), "Médios e Claros nº 12, Vermelho");
    EXPECT_EQ(LookCaption::For("", 4, model), "Cabelo nº 4, Vermelho");
}

TEST(LookCaption, HerOwnHaircutInANewColourSaysSo)
{
    // Her own cut in a named shade gives "seu corte" with the shade's level and tone joined by a
    // dot. Once a catalogue hair is set, placed and visible, the caption names that hair instead.
    CompositionModel model;
    ShadeRecipe recipe;
    recipe.shade = {7, "1", "Louro Médio Acinzentado", 0x8F8270};
    model.SetOwnShade(recipe);
    EXPECT_EQ(LookCaption::For("Curtos e Claros", 2, model), "seu corte, 7.1 Louro Médio Acinzentado");
    // A hair of the catalogue shown over it: the caption names that hair.
    model.SetHair({"Quenda5", "0", 2, "2.GIF"}, CompositionModel::Share(Picture24(4, 4)));
    model.SetPlacement({0, 0, 4, 4});
    model.SetHairVisible(true);
    EXPECT_EQ(LookCaption::For("Curtos e Claros", 2, model), "Curtos e Claros nº 2");
}

TEST(LookCaption, PresetsByNameAndNormalLeavesNoWord)
{
    // Presets 1 to 4 have names; 0 and anything beyond 4 give an empty string.
    EXPECT_EQ(LookCaption::PresetName(1), "Amarelo");
    EXPECT_EQ(LookCaption::PresetName(2), "Marrom");
    EXPECT_EQ(LookCaption::PresetName(3), "Vermelho");
    EXPECT_EQ(LookCaption::PresetName(4), "Preto");
    EXPECT_EQ(LookCaption::PresetName(0), "");
    EXPECT_EQ(LookCaption::PresetName(5), "");
}

TEST(LookCaption, ThePanelMakesACustomColourAndANamedShadeWins)
{
    // A hair recipe with a moved slider reads "Cor personalizada" unless a shade name is given,
    // which replaces it. A recipe aimed at the photograph adds no words.
    CompositionModel model;
    ColourRecipe recipe;
    recipe.target = ColourRecipe::Target::Hair;
    recipe.sliders[0] = 20;
    model.SetHairPicture(nullptr, 2, recipe);
    EXPECT_EQ(LookCaption::ColourWords(model), "Cor personalizada");
    EXPECT_EQ(LookCaption::ColourWords(model, "7.43 Louro Médio Cobre Dourado"),
              "7.43 Louro Médio Cobre Dourado");
    // The panel's change to the photo says nothing about the hair.
    CompositionModel photoOnly;
    ColourRecipe photo;
    photo.target = ColourRecipe::Target::Photograph;
    photoOnly.SetPhotoRecipe(photo);
    EXPECT_EQ(LookCaption::ColourWords(photoOnly), "");
}

// ------------------------------------------------------------------ page

namespace {
// One combination for expectSound: the page in millimetres (A4 and US Letter below) with one
// margin for all sides.
struct LayoutCase
{
    int looks;
    bool logo, formula, notes;
    double width, height;
    double margin;
    bool visagismo = false;
};

void expectSound(const SheetBoxes &b, const LayoutCase &c)
{
    SCOPED_TRACE(testing::Message() << c.looks << " looks, logo " << c.logo << ", formula " << c.formula
                                    << ", notes " << c.notes << ", visagismo " << c.visagismo << ", page "
                                    << c.width << "x" << c.height);
    // Margins below 12 are raised to 12, so a margin of 0 still gives a printable area starting at
    // 12.
    const double margin = std::max(12.0, c.margin);
    EXPECT_NEAR(b.printable.x, margin, 1e-9);
    EXPECT_NEAR(b.printable.y, margin, 1e-9);
    EXPECT_NEAR(b.printable.right(), c.width - margin, 1e-9);
    EXPECT_NEAR(b.printable.bottom(), c.height - margin, 1e-9);
    // ASSERT stops here, because the loops below index the looks and the captions together.
    ASSERT_EQ(int(b.looks.size()), c.looks);
    ASSERT_EQ(int(b.captions.size()), c.looks);
    EXPECT_EQ(b.logo.isEmpty(), !c.logo);
    EXPECT_EQ(b.formula.isEmpty(), !c.formula);
    EXPECT_EQ(b.notes.isEmpty(), !c.notes);
    EXPECT_EQ(b.visagismo.isEmpty(), !c.visagismo);
    // Every box is non-empty, inside the printable area, and disjoint from every other box.
    const std::vector<MmRect> all = b.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].isEmpty()) << i;
        EXPECT_TRUE(b.printable.contains(all[i])) << i;
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].overlaps(all[j])) << i << " and " << j;
    }
    for (std::size_t i = 0; i < b.looks.size(); ++i) {
        // One size for all, the photo as opened included; head and shoulders shape.
        EXPECT_NEAR(b.looks[i].width, b.before.width, 1e-9);
        EXPECT_NEAR(b.looks[i].height, b.before.height, 1e-9);
        EXPECT_NEAR(b.looks[i].width / b.looks[i].height, ConsultationSheetLayout::kPictureAspect, 1e-9);
        // The caption right under its picture, as wide.
        EXPECT_NEAR(b.captions[i].x, b.looks[i].x, 1e-9);
        EXPECT_NEAR(b.captions[i].width, b.looks[i].width, 1e-9);
        EXPECT_GT(b.captions[i].y, b.looks[i].bottom());
        // Each caption starts below its picture, less than 2 mm under it.
        EXPECT_LT(b.captions[i].y - b.looks[i].bottom(), 2);
    }
    // Large enough to judge a look by: at least a third of the width for
    // one or two looks, a quarter for more.
    EXPECT_GE(b.before.width, b.printable.width * (c.looks <= 2 ? 0.3 : 0.25));
    // The disclaimer sits at the foot.
    EXPECT_NEAR(b.disclaimer.bottom(), b.printable.bottom(), 1e-9);
}
} // namespace

TEST(ConsultationSheetLayout, EveryBoxInsideThePrintableAreaWithoutOverlap)
{
    // 4 look counts, 16 flag sets, 2 pages and 3 margins: 384 layouts. Bit 1 is the logo, 2 the
    // formula, 4 the notes and 8 visagismo.
    for (int looks = 1; looks <= 4; ++looks)
        for (int flags = 0; flags < 16; ++flags)
            for (const auto &[w, h] : {std::pair{210.0, 297.0}, std::pair{215.9, 279.4}})
                for (double margin : {0.0, 12.0, 19.5}) {
                    // Brace order follows the fields, so visagismo comes last after the margin.
                    const LayoutCase c{looks, bool(flags & 1), bool(flags & 2), bool(flags & 4), w,
                                       h,     margin,          bool(flags & 8)};
                    SheetLayoutInput in;
                    in.pageWidth = w;
                    in.pageHeight = h;
                    in.marginLeft = in.marginTop = in.marginRight = in.marginBottom = margin;
                    in.looks = looks;
                    in.logo = c.logo;
                    in.formula = c.formula;
                    in.notes = c.notes;
                    in.visagismo = c.visagismo;
                    expectSound(ConsultationSheetLayout::Compute(in), c);
                }
}

TEST(ConsultationSheetLayout, LooksAreClampedToOneToFour)
{
    SheetLayoutInput in;
    in.looks = 0;
    EXPECT_EQ(ConsultationSheetLayout::Compute(in).looks.size(), 1u);
    in.looks = 9;
    EXPECT_EQ(ConsultationSheetLayout::Compute(in).looks.size(), 4u);
}

TEST(ConsultationSheetLayout, UnevenMarginsAreEachKept)
{
    // Each margin is applied on its own side. Only the left one, below 12, is raised to 12.
    SheetLayoutInput in;
    in.marginLeft = 3;
    in.marginTop = 20;
    in.marginRight = 15;
    in.marginBottom = 25;
    const SheetBoxes b = ConsultationSheetLayout::Compute(in);
    EXPECT_NEAR(b.printable.x, 12, 1e-9);
    EXPECT_NEAR(b.printable.y, 20, 1e-9);
    EXPECT_NEAR(b.printable.right(), 210 - 15, 1e-9);
    EXPECT_NEAR(b.printable.bottom(), 297 - 25, 1e-9);
    for (const MmRect &r : b.All())
        EXPECT_TRUE(b.printable.contains(r));
}

// Four looks plus the before picture make five pictures. When the last look sits on a later row
// than the before picture, that row's span is centred in the printable width; when all share one
// row, there is nothing to check.
TEST(ConsultationSheetLayout, AShortLastRowIsCentred)
{
    SheetLayoutInput in;
    in.looks = 4; // five pictures: the last row holds fewer
    const SheetBoxes b = ConsultationSheetLayout::Compute(in);
    const MmRect &last = b.looks.back();
    if (last.y > b.before.y) {
        double left = last.x, right = last.right();
        for (const MmRect &r : b.looks)
            if (std::abs(r.y - last.y) < 1e-9) {
                left = std::min(left, r.x);
                right = std::max(right, r.right());
            }
        EXPECT_NEAR((left + right) / 2, b.printable.x + b.printable.width / 2, 1e-6);
    }
}

// ------------------------------------------------------------------ pictures

namespace {
// The hair's inner colour, found again by redBounds after scaling.
constexpr std::uint32_t kHairRed = 0xD01010;

// Grey photo, never white; the hair a red block inside a key-coloured rim.
SheetLook look(int photoWidth, int photoHeight, PhotoRect at, std::optional<FaceRect> face)
{
    // The grey fill, 0x78828C as one value, is what Before shows at 1075.
    Picture24 photo(photoWidth, photoHeight);
    photo.fill(120, 130, 140);
    Picture24 hair(50, 40);
    hair.fill(0, 255, 0);
    for (int y = 5; y < 35; ++y)
        for (int x = 5; x < 45; ++x)
            hair.setPixel(x, y, kHairRed);
    SheetLook l;
    l.model.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    l.model.SetHair({"Quenda5", "2", 7, "7.GIF"}, CompositionModel::Share(hair));
    // The placement stretches the 50 by 40 hair. A 500 by 400 placement is ten times, so the red
    // from 5 to 45 lands at 50 to 450 inside it.
    l.model.SetPlacement(at);
    l.model.SetHairVisible(true);
    l.face = face;
    return l;
}

// Starts inverted, so a picture with no red gives right == -1.
struct Bounds
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Red above 180 and green below 60 count as hair, which tolerates scaling blends at the block's
// edges. The grey photo and the key rim both fail this.
Bounds redBounds(const Picture24 &p)
{
    Bounds b;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t c = p.pixel(x, y);
            if (((c >> 16) & 0xFF) > 180 && ((c >> 8) & 0xFF) < 60) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}
} // namespace

TEST(SheetPictures, ALookAroundTheFaceFillsItsBoxWithTheHairInPlace)
{
    // A face 500 wide gives a crop 1500 wide. Drawn into 600 by 800, the scale is 600 / 1500 =
    // 0.4.
    const FaceRect face{1400, 900, 500, 500};
    // Hair ten times its natural size: the red block spans photo 1350..1750 x 840..1140.
    const SheetLook l = look(4000, 3000, {1300, 790, 500, 400}, face);
    const SheetPicture shown = SheetPictures::Look(l, 600, 800);
    ASSERT_EQ(shown.picture.width(), 600);
    ASSERT_EQ(shown.picture.height(), 800);
    EXPECT_NEAR(shown.crop.width, 1500, 1e-9);
    EXPECT_NEAR(shown.scale, 600.0 / 1500, 1e-9);
    const Bounds red = redBounds(shown.picture);
    // Maps a photo coordinate into the drawn picture. `ends` is -1 for the right and bottom,
    // because the last red pixel is one before the scaled end.
    const auto at = [&](double photoX, double crop, double ends) {
        return (photoX - crop) * shown.scale + ends;
    };
    EXPECT_NEAR(red.left, at(1350, shown.crop.left, 0), 1.0);
    EXPECT_NEAR(red.right, at(1750, shown.crop.left, -1), 1.0);
    EXPECT_NEAR(red.top, at(840, shown.crop.top, 0), 1.0);
    EXPECT_NEAR(red.bottom, at(1140, shown.crop.top, -1), 1.0);
}

TEST(SheetPictures, WithoutAFaceTheWholePhotoIsFittedKeepingItsShape)
{
    // Without a face the whole photo is fitted. 4000 by 3000 in 600 by 800 gives 600 by 450; 3000
    // by 6000 gives 400 by 800.
    const SheetLook landscape = look(4000, 3000, {0, 0, 100, 80}, std::nullopt);
    const SheetPicture wide = SheetPictures::Look(landscape, 600, 800);
    EXPECT_EQ(wide.picture.width(), 600);
    EXPECT_EQ(wide.picture.height(), 450);
    EXPECT_EQ(wide.crop, (PhotoRect{0, 0, 4000, 3000}));
    const SheetLook portrait = look(3000, 6000, {0, 0, 100, 80}, std::nullopt);
    const SheetPicture tall = SheetPictures::Look(portrait, 600, 800);
    EXPECT_EQ(tall.picture.width(), 400);
    EXPECT_EQ(tall.picture.height(), 800);
}

TEST(SheetPictures, BeforeIsThePhotoAsOpenedWithoutHairOrEdits)
{
    // Before uses the same crop as the look, but shows neither the hair nor the edits: its pixel
    // stays grey while the look's shows the black edits.
    SheetLook l = look(1000, 800, {300, 200, 200, 160}, FaceRect{350, 250, 150, 150});
    Picture24 edited(1000, 800);
    edited.fill(0, 0, 0);
    l.model.SetPhotoEdits(CompositionModel::Share(edited));
    const SheetPicture before = SheetPictures::Before(l, 300, 400);
    const SheetPicture after = SheetPictures::Look(l, 300, 400);
    ASSERT_FALSE(before.picture.isNull());
    EXPECT_EQ(before.crop, after.crop);
    EXPECT_EQ(redBounds(before.picture).right, -1);
    EXPECT_GE(redBounds(after.picture).right, 0);
    EXPECT_EQ(before.picture.pixel(1, 1), 0x78828Cu);
    EXPECT_EQ(after.picture.pixel(1, 1), 0u); // the edits show on the look
}

TEST(SheetPictures, LooksOfOnePhotoShareOneCropHoldingEveryShownHair)
{
    const FaceRect face{1400, 900, 500, 500};
    SheetLook a = look(4000, 3000, {1300, 800, 700, 600}, face);
    SheetLook b = a;
    b.model.SetPlacement({1200, 200, 900, 1200}); // a tall hair
    SheetLook hidden = a;
    hidden.model.SetPlacement({0, 0, 4000, 3000});
    hidden.model.SetHairVisible(false);
    SheetLook other = look(4000, 3000, {0, 0, 4000, 3000}, face); // another photo
    other.model.SetPhotoFile("outra.jpg");
    const std::vector<SheetLook> looks{a, b, hidden, other};
    const std::vector<PhotoRect> hairs = SheetPictures::HairsOnPhoto(looks, a);
    ASSERT_EQ(hairs.size(), 2u);
    EXPECT_EQ(hairs[0], a.model.Placement());
    EXPECT_EQ(hairs[1], b.model.Placement());
    // Both looks get the same crop, and it reaches up to b's tall hair at 200.
    const SheetPicture first = SheetPictures::Look(a, 300, 400, hairs);
    const SheetPicture second = SheetPictures::Look(b, 300, 400, SheetPictures::HairsOnPhoto(looks, b));
    EXPECT_EQ(first.crop, second.crop);
    EXPECT_LE(first.crop.top, 200 + 1e-9);

    // A look whose hair was shaped: the crop holds the bent lock, which
    // stands out of its upright rectangle.
    SheetLook shaped = a;
    // Turning the hair 30 degrees makes its reach stand above and right of the upright placement.
    // The crop follows that reach, limited on the right by the photo's 4000 width.
    HairGeometry g = shaped.model.Geometry();
    g.angle = 30;
    shaped.model.SetGeometry(g);
    const std::vector<SheetLook> withTurn{a, shaped};
    const std::vector<PhotoRect> reach = SheetPictures::HairsOnPhoto(withTurn, a);
    ASSERT_EQ(reach.size(), 2u);
    const PhotoRect upright = shaped.model.Placement();
    EXPECT_LT(reach[1].top, upright.top);
    EXPECT_GT(reach[1].left + reach[1].width, upright.left + upright.width);
    const SheetPicture turned = SheetPictures::Look(a, 300, 400, reach);
    EXPECT_LE(turned.crop.top, reach[1].top + 1e-9);
    EXPECT_GE(turned.crop.left + turned.crop.width, std::min(4000.0, reach[1].left + reach[1].width) - 1e-9);
}

TEST(SheetPictures, NoPhotoOrNoRoomGivesAnEmptyPicture)
{
    // No photo or no width gives a null picture. Pixels turns millimetres into pixels at a
    // resolution: 25.4 mm at 300 gives 300, and negative lengths give 0.
    SheetLook empty;
    EXPECT_TRUE(SheetPictures::Look(empty, 100, 100).picture.isNull());
    const SheetLook l = look(100, 100, {0, 0, 10, 10}, std::nullopt);
    EXPECT_TRUE(SheetPictures::Look(l, 0, 100).picture.isNull());
    EXPECT_EQ(SheetPictures::Pixels(25.4, 300), 300);
    EXPECT_EQ(SheetPictures::Pixels(-3, 300), 0);
}
