// Files kept by salons (consultations, recovery files, the client database's
// copies) were written by the program as it was; the files under data/ are
// such files. Whatever reads and writes the text inside them must read them
// back to the same looks and, given those looks, write the same bytes.

#include "CompositionModel.h"
#include "ConsultationDocument.h"
#include "ConsultationFile.h"
#include "ZipReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a file from the folder named by QUENDA_CONSULTATION_DATA; a missing or unreadable file
// gives an empty vector, which the tests check for before comparing.
std::vector<std::uint8_t> stored(const std::string &name)
{
    std::ifstream in(std::string(QUENDA_CONSULTATION_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string storedText(const std::string &name)
{
    const std::vector<std::uint8_t> bytes = stored(name);
    return {bytes.begin(), bytes.end()};
}

/** Equal texts, or where they first part and how each goes on there. */
testing::AssertionResult sameText(const std::string &written, const std::string &stored)
{
    if (written == stored)
        return testing::AssertionSuccess();
    // Finds the first differing byte; when one text is a prefix of the other, this stops at the
    // shorter length.
    std::size_t at = 0;
    while (at < written.size() && at < stored.size() && written[at] == stored[at])
        ++at;
    // Shows up to 40 bytes before the first difference and 80 after it, so a difference at byte
    // 100 shows bytes 60 to 179 of each text; `from` never passes either length, so `substr`
    // cannot throw.
    const std::size_t from = at > 40 ? at - 40 : 0;
    return testing::AssertionFailure()
           << "texts part at byte " << at << "\n written: " << written.substr(from, 120)
           << "\n stored:  " << stored.substr(from, 120);
}

// Builds deterministic pixels masked to 24 bits; each picture gets its own seed, so swapping two
// pictures makes the looks unequal.
Picture24 pattern(int w, int h, std::uint32_t seed)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::uint32_t((x * 7 + y * 13 + int(seed)) * 2654435761u) & 0xFFFFFFu);
    return p;
}

HairShade shade(int level, const char *tone, const char *name, std::uint32_t rgb, double hue, double chroma)
{
    HairShade s;
    s.level = level;
    s.tone = tone;
    s.name = name;
    s.rgb = rgb;
    s.hueShift = hue;
    s.chromaFactor = chroma;
    return s;
}

// Every field away from its default, with the numbers whose text is easy to
// get wrong (whole ones, ones a shorter exponent form writes, tiny and long
// fractions, negative zero) and texts needing every kind of escape.
CompositionModel storedLook()
{
    CompositionModel m;
    // The path holds a quote, a backslash, a newline, a tab, the control characters 0x01 and 0x1f,
    // accented letters and a character outside the Basic Multilingual Plane.
    m.SetPhoto("C:/Salão/fotos/cliente \"1\"\\ nova\nlinha\ttab \x01\x1f/😀.jpg",
               CompositionModel::Share(pattern(13, 9, 1)));
    m.SetPhotoEdits(CompositionModel::Share(pattern(13, 9, 2)));
    ColourRecipe photoRecipe;
    photoRecipe.target = ColourRecipe::Target::Selection;
    photoRecipe.sliders = {1, -2, 3, -4, 5, -6, 100000};
    m.SetPhotoRecipe(photoRecipe);
    m.SetHair({"Quenda42", "2", 100000, "/salao/Quenda42/Médios e Claros/7.GIF"},
              CompositionModel::Share(pattern(5, 7, 3)));
    ColourRecipe hairRecipe;
    hairRecipe.target = ColourRecipe::Target::Hair;
    hairRecipe.sliders = {-100, 0, 100, 20, -20, 255, -100000};
    m.SetHairPicture(CompositionModel::Share(pattern(5, 7, 4)), 3, hairRecipe);
    m.SetPlacement({100000, 0.0001, 1234.5678901234567, 3});
    m.SetHairVisible(false);
    m.SetFlipped(true);
    m.SetSoftEdges(true);
    HairGeometry g;
    g.angle = -12.5;
    const double offsets[] = {1e-7, -0.0, 0.3, -0.3, 0.1, 0.2, 1.0 / 3, 0.25, 0.001, 0.00012};
    // Cycles through the ten offsets, taking y from three places further on and negated; for
    // example, point 0 is {1e-7, 0.3} and point 1 is {-0.0, -0.1}.
    for (int i = 0; i < HairGeometry::kPoints; ++i)
        g.offsets[std::size_t(i)] = {offsets[i % 10], -offsets[(i + 3) % 10]};
    m.SetGeometry(g);
    ShadeRecipe r;
    r.shade = shade(7, "1", "Louro Médio \"Acinzentado\"", 1000000, 0.0001, 1.5);
    r.intensity = 80;
    r.shine = 0;
    r.highlights = true;
    r.highlightShade = shade(10, "03", "Louro Claríssimo\\Dourado", 0xFFFFFF, -180, 0);
    r.highlightWidth = 40;
    r.highlightDensity = 100;
    r.ombre = true;
    r.ombreEnd = shade(1, "0", "Preto", 0, 180, 5);
    r.ombreHeight = 55;
    r.ombreSoftness = 1;
    r.matchLight = true;
    r.light = {true, 55.5, 1e-5};
    m.SetShade(r);
    ClientHairLayer layer;
    layer.AddStrokeUnfilled({{{1.5, 2.25}, {100000, -3}, {0.1, 1e-6}}, 25, false});
    layer.AddStrokeUnfilled({{{7, 8}}, 0.5, true});
    m.SetClientHair(layer);
    return m;
}

ConsultationDocument storedConsultation()
{
    // Holds two compositions: the full look in an unusual window, and a plain photo in a default
    // window. Setting `active` to 1 selects the second one, so a reader that ignores `active`
    // fails.
    ConsultationDocument doc;
    doc.programVersion = "5.05 \"teste\"";
    WindowArrangement w;
    w.left = -100000;
    w.top = 12;
    w.width = 1000000;
    w.height = 300;
    w.maximised = true;
    w.stacking = 1;
    w.zoom = 100000;
    w.originX = -7;
    w.originY = 200000;
    w.presetStep = 5;
    doc.compositions.push_back({storedLook(), w});
    CompositionModel plain;
    plain.SetPhoto("foto.bmp", CompositionModel::Share(pattern(4, 3, 9)));
    doc.compositions.push_back({plain, WindowArrangement{}});
    doc.active = 1;
    doc.thumbnail = CompositionModel::Share(pattern(8, 6, 5));
    return doc;
}

/** The text entries of a consultation's archive: what the file says, apart
 *  from the pictures' own bytes and the archive's packing. */
std::vector<std::pair<std::string, std::string>> textEntries(const std::vector<std::uint8_t> &file)
{
    // Entries are kept in the order `Names()` gives, so the comparison below also checks the order
    // of the entries.
    ZipReader zip(file.data(), file.size());
    EXPECT_TRUE(zip.IsOpen());
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string &name : zip.Names()) {
        // The length check comes first because `compare` throws when its start position is past
        // the end of the name.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0)
            continue;
        std::vector<std::uint8_t> bytes;
        // Reads at most 16 MiB (`1u << 24` bytes) from each entry.
        EXPECT_TRUE(zip.Read(name, 1u << 24, bytes)) << name;
        texts.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    }
    return texts;
}

TEST(StoredFormat, ALookIsWrittenAsTheStoredText)
{
    const std::string text = storedText("stored-look.json");
    ASSERT_FALSE(text.empty());
    // Both the full text and the one written without pictures must match their stored files byte
    // for byte.
    EXPECT_TRUE(sameText(storedLook().ToJson(), text));
    EXPECT_TRUE(sameText(storedLook().ToJsonWithoutPictures(), storedText("stored-look-bare.json")));
}

TEST(StoredFormat, TheStoredTextReadsBackToTheLookAndWritesItsOwnBytes)
{
    const std::string text = storedText("stored-look.json");
    std::string error;
    const auto back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    const CompositionModel expected = storedLook();
    // The part-by-part checks after this one show which part differs when the whole comparison
    // fails; `Revision` must also come back the same as it is after building the look directly.
    EXPECT_TRUE(*back == expected);
    EXPECT_EQ(back->PhotoFile(), expected.PhotoFile());
    EXPECT_EQ(back->Placement(), expected.Placement());
    EXPECT_EQ(back->Geometry(), expected.Geometry());
    EXPECT_EQ(back->Shade(), expected.Shade());
    EXPECT_EQ(back->ClientHair(), expected.ClientHair());
    EXPECT_EQ(back->Revision(), expected.Revision());
    // Reading and then writing must reproduce the stored bytes exactly, not just an equal look.
    EXPECT_TRUE(sameText(back->ToJson(), text));
}

TEST(StoredFormat, AStoredConsultationReadsBackAndWritesTheSameTexts)
{
    const std::vector<std::uint8_t> file = stored("stored-consultation.quenda");
    ASSERT_FALSE(file.empty());
    std::string error;
    const auto doc = ConsultationFile::Decode(file.data(), file.size(), error);
    ASSERT_TRUE(doc) << error;
    const ConsultationDocument expected = storedConsultation();
    ASSERT_EQ(doc->compositions.size(), expected.compositions.size());
    for (std::size_t i = 0; i < expected.compositions.size(); ++i) {
        EXPECT_TRUE(doc->compositions[i].model == expected.compositions[i].model) << i;
        EXPECT_EQ(doc->compositions[i].window, expected.compositions[i].window) << i;
    }
    EXPECT_EQ(doc->active, expected.active);
    EXPECT_EQ(doc->programVersion, expected.programVersion);

    // Only the JSON entries are compared, because the pictures' bytes and the archive's packing
    // are free to change.
    const auto storedTexts = textEntries(file);
    ASSERT_EQ(storedTexts.size(), 3u); // the manifest and two looks
    std::vector<std::uint8_t> again;
    // `Encode` reports failure through a non-empty `error`, so an empty one means the bytes were
    // written.
    ASSERT_TRUE(ConsultationFile::Encode(*doc, again).error.empty());
    std::vector<std::uint8_t> fresh;
    ASSERT_TRUE(ConsultationFile::Encode(expected, fresh).error.empty());
    // Writes both the decoded document and one built afresh; each must give the stored names and
    // texts, so the test catches a read that loses data as well as a write that drifts.
    for (const auto &written : {textEntries(again), textEntries(fresh)}) {
        ASSERT_EQ(written.size(), storedTexts.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            EXPECT_EQ(written[i].first, storedTexts[i].first);
            EXPECT_TRUE(sameText(written[i].second, storedTexts[i].second)) << written[i].first;
        }
    }
}

} // namespace
