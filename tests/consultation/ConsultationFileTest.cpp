#include "ConsultationFile.h"

#include "CompositionRenderer.h"
#include "ConsultationSamples.h"
#include "JsonValue.h"
#include "PhotoBytes.h"
#include "RegularFile.h"
#include "ZipBuilder.h"
#include "ZipReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using samples::TempFolder;

std::vector<std::uint8_t> fileBytes(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    RegularFile::read(path, RegularFile::kMaxImageBytes, bytes);
    return bytes;
}

// Three compositions: two of one JPEG (one sharing the decoded picture, one
// decoded again, as two windows opening the same file are), one of a PNG
// with an edited photo and a retouched hair.
struct Consultation
{
    TempFolder folder;
    std::string jpeg = folder.file("cliente.jpg");
    std::string png = folder.file("outra.png");
    ConsultationDocument doc;

    Consultation()
    {
        const auto photo = samples::WritePhoto(jpeg, samples::Noise(97, 61, 1));
        const auto again = samples::WritePhoto(jpeg, samples::Noise(97, 61, 1));
        const auto other = samples::WritePhoto(png, samples::Noise(50, 70, 2));
        doc.compositions.push_back({samples::Composition(jpeg, photo, 1, false), samples::Window(0)});
        doc.compositions.push_back({samples::Composition(jpeg, again, 2, false), samples::Window(1)});
        doc.compositions.push_back({samples::Composition(png, other, 3, true), samples::Window(2)});
        doc.compositions[1].window.maximised = true;
        doc.active = 1;
        doc.programVersion = "5.05";
        doc.thumbnail = CompositionModel::Share(samples::Noise(64, 48, 9));
    }
};

std::map<std::string, std::vector<std::uint8_t>> entriesOf(const std::vector<std::uint8_t> &archive)
{
    std::map<std::string, std::vector<std::uint8_t>> out;
    ZipReader zip(archive.data(), archive.size());
    for (const std::string &name : zip.Names())
        zip.Read(name, std::uint64_t(1) << 30, out[name]);
    return out;
}

// The archive again with some entries replaced (or added), in the same order.
std::vector<std::uint8_t> rebuilt(const std::vector<std::uint8_t> &archive,
                                  const std::map<std::string, std::string> &replace)
{
    auto entries = entriesOf(archive);
    for (const auto &[name, text] : replace)
        entries[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    ZipBuilder zip;
    ZipReader order(archive.data(), archive.size());
    std::vector<std::string> names = order.Names();
    for (const auto &[name, text] : replace)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const std::string &name : names)
        zip.Add(name, entries[name].data(), entries[name].size(), ZipBuilder::Packing::Fast);
    std::vector<std::uint8_t> out;
    zip.Finish(out);
    return out;
}

std::string text(const std::vector<std::uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Picture24 drawn(const CompositionModel &m)
{
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

class ConsultationFileTest : public ::testing::Test
{
protected:
    void SetUp() override { PhotoBytes::Clear(); }
};

// ---- a consultation comes back as it went

TEST_F(ConsultationFileTest, EveryCompositionComesBackEqualAndDrawsTheSamePixels)
{
    Consultation c;
    const std::string file = c.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    std::string error;
    const auto back = ConsultationFile::Read(file, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->compositions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CompositionModel &was = c.doc.compositions[i].model;
        const CompositionModel &now = back->compositions[i].model;
        EXPECT_TRUE(now == was);
        EXPECT_EQ(now.Revision(), was.Revision());
        EXPECT_EQ(now.PhotoFile(), was.PhotoFile());
        EXPECT_EQ(back->compositions[i].window, c.doc.compositions[i].window);
        const Picture24 before = drawn(was), after = drawn(now);
        ASSERT_EQ(before.byteCount(), after.byteCount());
        EXPECT_EQ(0, std::memcmp(before.bits(), after.bits(), before.byteCount()));
    }
    EXPECT_EQ(back->active, 1);
    EXPECT_EQ(back->programVersion, "5.05");
    EXPECT_EQ(back->formatVersion, ConsultationDocument::kFormatVersion);
    ASSERT_TRUE(back->thumbnail);
    EXPECT_EQ(*back->thumbnail, *c.doc.thumbnail);
    // The retouch is the hair's picture too: one picture in memory.
    EXPECT_EQ(back->compositions[2].model.HairRetouch(), back->compositions[2].model.HairPicture());
    // One photo, one picture in memory, however many compositions show it.
    EXPECT_EQ(back->compositions[0].model.OriginalPhoto(), back->compositions[1].model.OriginalPhoto());
}

TEST_F(ConsultationFileTest, AnEmptyConsultationAndOneWithoutHairRoundTrip)
{
    TempFolder folder;
    ConsultationDocument empty;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ConsultationFile::Encode(empty, bytes));
    std::string error;
    auto back = ConsultationFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions.empty());
    EXPECT_EQ(back->active, -1);
    EXPECT_FALSE(back->thumbnail);

    // A pasted photo: no file behind it, no hair yet.
    ConsultationDocument pasted;
    CompositionModel m;
    m.SetPhoto("", CompositionModel::Share(samples::Noise(9, 5, 4)));
    pasted.compositions.push_back({m, samples::Window(3)});
    pasted.active = 7; // out of range: written as none
    ASSERT_TRUE(ConsultationFile::Encode(pasted, bytes));
    back = ConsultationFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions[0].model == m);
    EXPECT_EQ(back->active, -1);
}

// ---- the photo is kept as its file's bytes, once

TEST_F(ConsultationFileTest, ThePhotoFileIsStoredOnceAsItsOwnBytes)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const auto entries = entriesOf(archive);
    ASSERT_TRUE(entries.count("fotos/1.jpg"));
    ASSERT_TRUE(entries.count("fotos/2.png"));
    EXPECT_FALSE(entries.count("fotos/3.jpg"));
    EXPECT_EQ(entries.at("fotos/1.jpg"), fileBytes(c.jpeg));
    EXPECT_EQ(entries.at("fotos/2.png"), fileBytes(c.png));
    EXPECT_EQ(text(entries.at("mimetype")), "application/x-quenda-consulta");
    // Nothing but the photos holds the photos' pixels.
    std::size_t pictureEntries = 0;
    for (const auto &[name, bytes] : entries)
        if (name.rfind("imagens/", 0) == 0) {
            ++pictureEntries;
            EXPECT_LT(bytes.size(), 97u * 61u * 3u) << name;
        }
    // Hair master and colours of three compositions, one retouch (also
    // the third's hair picture), one edited photo.
    EXPECT_EQ(pictureEntries, 3u * 2 + 1 + 1 - 1);
}

TEST_F(ConsultationFileTest, APhotoWhoseFileChangedOrWentIsKeptAsItsPixels)
{
    Consultation c;
    // After opening, the JPEG is replaced by another picture and the PNG is
    // removed: neither file gives the photos the compositions show.
    samples::WritePhoto(c.jpeg, samples::Noise(97, 61, 5));
    std::filesystem::remove(c.png);
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const auto entries = entriesOf(archive);
    for (const auto &[name, bytes] : entries)
        EXPECT_NE(name.rfind("fotos/", 0), 0u) << name;
    std::string error;
    const auto back = ConsultationFile::Decode(archive.data(), archive.size(), error);
    ASSERT_TRUE(back) << error;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(back->compositions[i].model == c.doc.compositions[i].model) << i;
}

TEST_F(ConsultationFileTest, AnOpenedConsultationSavesItsPhotoBytesWithoutTheFile)
{
    Consultation c;
    const std::string first = c.folder.file("a.quenda"), second = c.folder.file("b.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, first));
    const std::vector<std::uint8_t> jpegBytes = fileBytes(c.jpeg);
    PhotoBytes::Clear();
    std::string error;
    const auto opened = ConsultationFile::Read(first, error);
    ASSERT_TRUE(opened) << error;
    // On another computer: the photo files are not there.
    std::filesystem::remove(c.jpeg);
    std::filesystem::remove(c.png);
    ASSERT_TRUE(ConsultationFile::Write(*opened, second));
    const auto entries = entriesOf(fileBytes(second));
    ASSERT_TRUE(entries.count("fotos/1.jpg"));
    EXPECT_EQ(entries.at("fotos/1.jpg"), jpegBytes);
}

// ---- writing

TEST_F(ConsultationFileTest, AFailedWriteSaysSoAndLeavesNoFile)
{
    Consultation c;
    const std::string file = c.folder.file("falta/consulta.quenda");
    const ConsultationFile::Result r = ConsultationFile::Write(c.doc, file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Não foi possível gravar a consulta"), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ConsultationFileTest, RewritingReplacesTheFileAndLeavesNoTemporaryBeside)
{
    Consultation c;
    const std::string file = c.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    c.doc.compositions.pop_back();
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    std::string error;
    const auto back = ConsultationFile::Read(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->compositions.size(), 2u);
    int files = 0;
    for (const auto &e : std::filesystem::directory_iterator(c.folder.path))
        files += e.path().filename().string().find("quenda") != std::string::npos;
    EXPECT_EQ(files, 1);
}

} // namespace
