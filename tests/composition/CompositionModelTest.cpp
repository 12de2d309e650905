/*
 * Checks CompositionModel and the JsonText reader and writer it uses. fullModel sets every field
 * away from its default, and the tests require the text form to read back equal and to write
 * itself again byte for byte. Other tests cover optional fields left out at their defaults,
 * revisions that grow only on real changes, copies that share pictures while equality compares
 * pixels, and reasons given for refused versions and malformed text. The JsonText tests pin down
 * escapes, surrogates, shortest number text, the depth limit, repeated keys and the Latin-1
 * fallback. The last tests read a text written without pictures back with pictures held apart.
 */
#include "CompositionModel.h"

#include "JsonText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The multiply wraps in unsigned arithmetic and is masked to 24 bits, so neighbouring pixels
// differ widely and each seed gives a different picture of the same size.
Picture24 gradient(int w, int h, int seed)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::uint32_t((x * 7 + y * 13 + seed) * 2654435761u) & 0xFFFFFFu);
    return p;
}

// A model with every field away from its default, pictures of odd widths
// (row padding) included.
CompositionModel fullModel()
{
    CompositionModel m;
    // Non-ASCII letters and quotes in the path exercise the escaping of text.
    m.SetPhoto("C:/Salão/fotos/cliente \"1\".jpg", CompositionModel::Share(gradient(13, 9, 1)));
    m.SetPhotoEdits(CompositionModel::Share(gradient(13, 9, 2)));
    ColourRecipe photoRecipe;
    photoRecipe.target = ColourRecipe::Target::Selection;
    photoRecipe.sliders = {1, -2, 3, -4, 5, -6, 7};
    m.SetPhotoRecipe(photoRecipe);
    m.SetHair({"Quenda42", "2", 7, "/salao/Quenda42/Médios e Claros/7.GIF"},
              CompositionModel::Share(gradient(5, 7, 3)));
    ColourRecipe hairRecipe;
    hairRecipe.target = ColourRecipe::Target::Hair;
    hairRecipe.sliders = {-100, 0, 100, 20, -20, 255, 3};
    // Sets the recoloured picture together with preset 3 and the recipe that produced it.
    m.SetHairPicture(CompositionModel::Share(gradient(5, 7, 4)), 3, hairRecipe);
    // Negative, tiny, many-digit and fractional values check that numbers come back exactly.
    m.SetPlacement({-12.25, 1e-7, 1234.5678901234567, 0.1});
    m.SetHairVisible(true);
    m.SetFlipped(true);
    m.SetSoftEdges(true);
    m.SetFaceShape("coracao");
    m.SetFace(2);
    return m;
}

TEST(CompositionModel, TextFormRoundTripsEveryField)
{
    CompositionModel m = fullModel();
    m.SetHairRetouch(CompositionModel::Share(gradient(6, 8, 5)));
    const std::string text = m.ToJson();
    std::string error;
    const auto back = CompositionModel::FromJson(text, error);
    ASSERT_TRUE(back) << error;
    // The text read back must write the identical text, so the output is stable across a round
    // trip.
    EXPECT_TRUE(*back == m);
    EXPECT_EQ(back->ToJson(), text);
    // Field by field, so a field that == forgets still shows.
    EXPECT_EQ(back->PhotoFile(), m.PhotoFile());
    EXPECT_EQ(*back->OriginalPhoto(), *m.OriginalPhoto());
    EXPECT_EQ(*back->EditedPhoto(), *m.EditedPhoto());
    EXPECT_EQ(back->PhotoRecipe(), m.PhotoRecipe());
    EXPECT_EQ(back->Hair(), m.Hair());
    EXPECT_EQ(*back->HairMaster(), *m.HairMaster());
    EXPECT_EQ(*back->HairPicture(), *m.HairPicture());
    EXPECT_EQ(*back->HairRetouch(), *m.HairRetouch());
    EXPECT_EQ(back->Preset(), m.Preset());
    EXPECT_EQ(back->HairRecipe(), m.HairRecipe());
    EXPECT_EQ(back->Placement(), m.Placement());
    EXPECT_EQ(back->HairVisible(), m.HairVisible());
    EXPECT_EQ(back->Flipped(), m.Flipped());
    EXPECT_EQ(back->SoftEdges(), m.SoftEdges());
    EXPECT_EQ(back->FaceShape(), m.FaceShape());
    EXPECT_EQ(back->Face(), m.Face());
    // The revision counter also survives the round trip.
    EXPECT_EQ(back->Revision(), m.Revision());
}

TEST(CompositionModel, TheStylistsFaceShapeIsPartOfTheLook)
{
    // Chosen, it is written and read back and counts as a change; left to
    // the photo's reading, files stay as they were before the field.
    CompositionModel m = fullModel();
    m.SetFaceShape({});
    const std::string plain = m.ToJson();
    // An empty face shape leaves the formatoRosto field out of the text altogether.
    EXPECT_EQ(plain.find("formatoRosto"), std::string::npos);
    const std::uint64_t revision = m.Revision();
    m.SetFaceShape("quadrado");
    EXPECT_EQ(m.Revision(), revision + 1);
    m.SetFaceShape("quadrado");
    // Setting the same shape twice counts as one change.
    EXPECT_EQ(m.Revision(), revision + 1);
    std::string error;
    const auto back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->FaceShape(), "quadrado");
    EXPECT_FALSE(*back == *CompositionModel::FromJson(plain, error));
    // A step of the hair's history carries it like the rest of the look.
    CompositionModel other;
    // TakeHairFrom carries the face shape along with the hair.
    other.TakeHairFrom(m);
    EXPECT_EQ(other.FaceShape(), "quadrado");
    // Not a text: refused with a reason.
    std::string text = m.ToJson();
    // Replaces the ten characters of the quoted shape with a number, so the field has the wrong
    // type.
    text.replace(text.find("\"quadrado\""), 10, "42");
    EXPECT_FALSE(CompositionModel::FromJson(text, error));
    EXPECT_NE(error.find("formatoRosto"), std::string::npos);
}

TEST(CompositionModel, TheFaceChosenOnAPhotoOfSeveralPeopleIsPartOfTheLook)
{
    CompositionModel m = fullModel();
    m.SetFace(0);
    // The largest face, as every look before the choice: no field.
    EXPECT_EQ(m.ToJson().find("\"rosto\""), std::string::npos);
    m.SetFace(-3);
    // A negative face is stored as 0.
    EXPECT_EQ(m.Face(), 0);
    const std::uint64_t revision = m.Revision();
    m.SetFace(1);
    EXPECT_EQ(m.Revision(), revision + 1);
    std::string error;
    const auto back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Face(), 1);
    CompositionModel other;
    other.TakeHairFrom(m);
    EXPECT_EQ(other.Face(), 1);
    // The same photo again keeps it; another photo has other faces.
    m.SetPhoto(m.PhotoFile(), m.OriginalPhoto());
    // Setting the same file and picture again keeps the chosen face; a different photo resets it
    // to 0.
    EXPECT_EQ(m.Face(), 1);
    m.SetPhoto("outra.jpg", CompositionModel::Share(gradient(13, 9, 7)));
    EXPECT_EQ(m.Face(), 0);
    // Not a small whole number: refused with a reason.
    for (const char *bad : {"-1", "1.5", "\"1\"", "100000"}) {
        std::string text = back->ToJson();
        // "\"rosto\":1" is nine characters, replaced by a negative, a fraction, a string or a
        // value too large.
        text.replace(text.find("\"rosto\":1"), 9, std::string("\"rosto\":") + bad);
        EXPECT_FALSE(CompositionModel::FromJson(text, error)) << bad;
        EXPECT_NE(error.find("rosto"), std::string::npos) << bad;
    }
}

TEST(CompositionModel, TextFormOfAnEmptyModelRoundTrips)
{
    const CompositionModel empty;
    std::string error;
    const auto back = CompositionModel::FromJson(empty.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == empty);
    // An empty model reads back with no photo and no hair picture.
    EXPECT_FALSE(back->CurrentPhoto());
    EXPECT_FALSE(back->HairPicture());
}

TEST(CompositionModel, CopiesShareThePicturesAndCompareEqual)
{
    const CompositionModel m = fullModel();
    CompositionModel copy = m;
    EXPECT_TRUE(copy == m);
    // A copy points to the same picture objects, but changing the copy raises only its own
    // revision.
    EXPECT_EQ(copy.OriginalPhoto().get(), m.OriginalPhoto().get());
    copy.SetPlacement({0, 0, 10, 10});
    EXPECT_FALSE(copy == m);
    EXPECT_GT(copy.Revision(), m.Revision());
    EXPECT_EQ(m.Placement().left, -12.25); // the original is untouched
}

TEST(CompositionModel, EqualityLooksAtPixelsNotPointers)
{
    CompositionModel a = fullModel();
    CompositionModel b = fullModel();
    EXPECT_NE(a.OriginalPhoto().get(), b.OriginalPhoto().get());
    // Separately built models hold different picture objects yet compare equal.
    EXPECT_TRUE(a == b);
    Picture24 other = *b.HairMaster();
    other.setPixel(2, 3, 0x123456);
    b.SetHair(b.Hair(), CompositionModel::Share(other));
    a.SetHair(a.Hair(), a.HairMaster());
    // Both revisions agree, so only the pixel comparison can tell the two models apart.
    EXPECT_EQ(a.Revision(), b.Revision());
    EXPECT_FALSE(a == b);
}

TEST(CompositionModel, RevisionCountsOnlyRealChanges)
{
    CompositionModel m;
    const auto r0 = m.Revision();
    m.SetPlacement({});
    m.SetHairVisible(false);
    m.SetFlipped(false);
    m.ResetHairColours();
    // Setters given the values the model already has leave the revision as it was; two real
    // changes raise it by 2.
    EXPECT_EQ(m.Revision(), r0);
    m.SetPlacement({1, 2, 3, 4});
    m.SetFlipped(true);
    EXPECT_EQ(m.Revision(), r0 + 2);
}

TEST(CompositionModel, PhotoEditsAreKeptApartFromTheOriginal)
{
    CompositionModel m;
    const auto original = CompositionModel::Share(gradient(8, 8, 1));
    m.SetPhoto("a.jpg", original);
    // With no edits, the current photo is the original object itself.
    EXPECT_EQ(m.CurrentPhoto(), original);
    m.SetPhotoEdits(CompositionModel::Share(gradient(8, 8, 9)));
    EXPECT_EQ(*m.OriginalPhoto(), gradient(8, 8, 1));
    EXPECT_EQ(*m.CurrentPhoto(), gradient(8, 8, 9));
    // An undo back to the opened pixels is no edit at all.
    m.SetPhotoEdits(CompositionModel::Share(gradient(8, 8, 1)));
    // Edits whose pixels equal the original are dropped rather than stored.
    EXPECT_FALSE(m.EditedPhoto());
    // A new photo drops the old one's edits.
    m.SetPhotoEdits(CompositionModel::Share(gradient(8, 8, 9)));
    m.SetPhoto("b.jpg", CompositionModel::Share(gradient(4, 4, 2)));
    EXPECT_FALSE(m.EditedPhoto());
}

TEST(CompositionModel, LoadingAHairDropsItsColoursButKeepsItsPlace)
{
    CompositionModel m = fullModel();
    m.SetHairRetouch(CompositionModel::Share(gradient(5, 7, 8)));
    const PhotoRect placed = m.Placement();
    m.SetHair({"Quenda5", "0", 2, "2.GIF"}, CompositionModel::Share(gradient(3, 3, 6)));
    // Loading a hair resets the picture to the master and clears the retouch, recolouring, preset,
    // recipe and flip, but keeps the placement.
    EXPECT_EQ(m.HairPicture(), m.HairMaster());
    EXPECT_FALSE(m.HairRetouch());
    EXPECT_FALSE(m.HairRecoloured());
    EXPECT_EQ(m.Preset(), 0);
    EXPECT_EQ(m.HairRecipe(), ColourRecipe{});
    EXPECT_FALSE(m.Flipped());
    EXPECT_EQ(m.Placement(), placed);
}

TEST(CompositionModel, APictureEqualToTheMasterIsNoRecolouring)
{
    CompositionModel m;
    m.SetHair({}, CompositionModel::Share(gradient(4, 4, 1)));
    m.SetHairPicture(CompositionModel::Share(gradient(4, 4, 1)), 5, {});
    // A picture whose pixels equal the master's is not counted as recoloured, though the preset
    // number is still kept.
    EXPECT_FALSE(m.HairRecoloured());
    EXPECT_EQ(m.Preset(), 5);
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // Replaces only the first match. A missing text fails the test and is returned unchanged.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(CompositionModel, OtherVersionsAreRefused)
{
    const std::string text = fullModel().ToJson();
    // Only the number 1 is accepted as the version; zero, two, a fraction, a string and null are
    // all refused with a message naming the version.
    for (const char *version : {"0", "2", "1.5", "\"1\"", "null"}) {
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(
            replaced(text, "\"versao\":1", std::string("\"versao\":") + version), error))
            << version;
        EXPECT_NE(error.find("Versão"), std::string::npos) << error;
    }
    std::string error;
    // Changing the format name is refused too, with some reason given.
    EXPECT_FALSE(CompositionModel::FromJson(replaced(text, "quenda-composicao", "outra-coisa"), error));
    EXPECT_FALSE(error.empty());
}

TEST(CompositionModel, MalformedTextIsRefusedWithAReason)
{
    const std::string text = fullModel().ToJson();
    // Covers empty and truncated text, trailing junk, a bare array, very deep nesting, fields of
    // the wrong kind or out of range, sizes that do not fit the rows, bad base64, an overflowing
    // number and a missing field.
    const std::string cases[] = {
        "", "{", text.substr(0, text.size() / 2), text + "x", "[1,2]", std::string(100000, '['),
        replaced(text, "\"numero\":7", "\"numero\":7.5"), replaced(text, "\"numero\":7", "\"numero\":-1"),
        replaced(text, "\"preset\":3", "\"preset\":6"),
        replaced(text, "\"espelhado\":true", "\"espelhado\":1"),
        replaced(text, "\"alvo\":\"cabelo\"", "\"alvo\":\"unhas\""),
        replaced(text, "\"largura\":13", "\"largura\":14"),   // rows no longer fit the size
        replaced(text, "\"largura\":5", "\"largura\":70000"), // beyond any picture
        // Huge, with the rows of a small picture.
        replaced(replaced(text, "\"largura\":13", "\"largura\":20000"), "\"altura\":9", "\"altura\":9000"),
        replaced(text, "\"linhas\":\"", "\"linhas\":\"!"), // not base64
        replaced(text, "\"esquerda\":-12.25", "\"esquerda\":1e999"),
        replaced(text, "\"bordasSuaves\":true,", ""), // a field missing
    };
    for (const std::string &bad : cases) {
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(bad, error)) << bad.substr(0, 80);
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonText, TextsAndNumbersReadBackExactly)
{
    Json o = Json::object();
    // The text mixes a quote, a backslash, a newline, a control byte, accented letters and a
    // character beyond the basic plane.
    o["texto"] = std::string("aspas \" barra \\ nova\nlinha \x01 ção 😀");
    o["pi"] = 3.141592653589793;
    // 5e-324 is the smallest positive double and must come back exactly.
    o["pequeno"] = 5e-324;
    o["negativo"] = -0.1;
    Json list = Json::array();
    list.push_back(Json());
    list.push_back(true);
    list.push_back(false);
    list.push_back(1);
    o["lista"] = std::move(list);
    Json back;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(JsonText::Write(o), back, error)) << error;
    EXPECT_TRUE(back == o);
    EXPECT_EQ(JsonText::Number(JsonText::Field(back, "pequeno")), 5e-324);
}

TEST(JsonText, EscapesAndSurrogatesAreDecoded)
{
    Json v;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(R"( {"a":"\u00e7\ud83d\ude00\/\t"} )", v, error)) << error;
    EXPECT_EQ(JsonText::Text(JsonText::Field(v, "a")), "ç😀/\t");
    // Refused: lone surrogates of either half, an unknown escape, a raw newline in a string, a
    // leading zero, a trailing dot, a lone minus, a cut-off literal, a repeated key, a missing
    // colon and a trailing comma.
    for (const char *bad : {R"("\ud83d")", R"("\ude00")", R"("\x")", "\"a\nb\"", "01", "1.", "-", "tru",
                            R"({"a":1,"a":2})", R"({"a" 1})", "[1,]"}) {
        EXPECT_FALSE(JsonText::Parse(bad, v, error)) << bad;
    }
}

TEST(JsonText, NumbersAreWrittenAsTheShortestTextAsStoredFilesHaveThem)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{3, "3"},
                 {-0.0, "-0"},
                 {100000, "1e+05"},
                 {120000, "120000"},
                 {1000000, "1e+06"},
                 {0.0001, "1e-04"},
                 {0.00012, "0.00012"},
                 {1.5, "1.5"},
                 {1e21, "1e+21"},
                 {1234.5678901234567, "1234.5678901234567"},
                 {0.1, "0.1"}};
    for (const auto &c : cases)
        EXPECT_EQ(JsonText::Write(Json(c.value)), c.text) << c.text;
    // Read back, a text writes itself again: -0 keeps its sign, a "-0"
    // inside a string stays as it is.
    for (const char *text : {R"([-0,0,-0.5,1e+05,1e-04,3,-7])", R"({"a":"-0","b":[-0]})", "-0"}) {
        Json v;
        std::string error;
        ASSERT_TRUE(JsonText::Parse(text, v, error)) << text << ": " << error;
        EXPECT_EQ(JsonText::Write(v), text);
    }
    // Whole numbers of any C++ type are numbers like the others.
    Json o = Json::object();
    o["int"] = 100000;
    o["u64"] = std::uint64_t(3);
    o["i64"] = std::int64_t(-7);
    // An int 100000 is written as 1e+05 like any double, and keys come out in byte order.
    EXPECT_EQ(JsonText::Write(o), R"({"i64":-7,"int":1e+05,"u64":3})");
    // Escapes as written so far; keys in byte order.
    Json t = Json::object();
    t["b"] = std::string("\x01\x1f\"\\/\n\r\t\x7f é");
    t["a"] = "x";
    EXPECT_EQ(JsonText::Write(t), "{\"a\":\"x\",\"b\":\"\\u0001\\u001f\\\"\\\\/\\n\\r\\t\x7f é\"}");
}

TEST(JsonText, NestingTooDeepAndNumbersOutOfRangeAreRefused)
{
    Json v;
    std::string error;
    const auto nested = [](int depth) {
        return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
    };
    // Nesting one deeper than kMaxDepth is still accepted, and two deeper is refused with a
    // reason.
    EXPECT_TRUE(JsonText::Parse(nested(JsonText::kMaxDepth + 1), v, error)) << error;
    EXPECT_FALSE(JsonText::Parse(nested(JsonText::kMaxDepth + 2), v, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(JsonText::Parse("[1e400]", v, error));
    EXPECT_FALSE(JsonText::Parse("{\"a\":{\"b\":1,\"b\":1}}", v, error));
    // A key repeated in a nested object is refused with the message "campo repetido".
    EXPECT_EQ(error, "campo repetido");
    // The same key in two objects is no repetition.
    EXPECT_TRUE(JsonText::Parse(R"([{"a":1},{"a":2}])", v, error)) << error;
    // Content after the value, and empty input, are refused.
    EXPECT_FALSE(JsonText::Parse("{} x", v, error));
    EXPECT_FALSE(JsonText::Parse("", v, error));
}

TEST(JsonText, BytesThatAreNotUtf8ReadAsLatin1AndAreNeverWrittenRaw)
{
    // A shade name from a chart saved in a Latin-1 editor, written as it was.
    Json v;
    std::string error;
    ASSERT_TRUE(JsonText::Parse("{\"nome\":\"Louro M\xe9"
                                "dio\"}",
                                v, error))
        << error;
    // The lone byte 0xE9 is not valid UTF-8, so it is read as the Latin-1 é.
    EXPECT_EQ(JsonText::Text(JsonText::Field(v, "nome")), "Louro Médio");
    Json o = Json::object();
    o["nome"] = std::string("M\xe9"
                            "dio");
    const std::string text = JsonText::Write(o);
    // When written, the invalid byte becomes the UTF-8 replacement character rather than appearing
    // raw, and the result parses again.
    EXPECT_EQ(text, "{\"nome\":\"M\xef\xbf\xbd"
                    "dio\"}");
    ASSERT_TRUE(JsonText::Parse(text, v, error)) << error;
    // A text that is bad for other reasons stays refused.
    EXPECT_FALSE(JsonText::Parse("{\"nome\":\"M\xe9"
                                 "dio\"",
                                 v, error));
}

} // namespace

namespace {

TEST(CompositionModelApart, TheTextWithoutPicturesStaysSmallAndReadsBackWithThem)
{
    CompositionModel m = fullModel();
    m.SetHairRetouch(CompositionModel::Share(gradient(6, 8, 5)));
    m.SetPhoto(m.PhotoFile(), CompositionModel::Share(gradient(400, 300, 1)));
    const std::string text = m.ToJsonWithoutPictures();
    // Without pixel rows, even with a 400x300 photo, the text stays under 2000 characters.
    EXPECT_LT(text.size(), 2000u);
    EXPECT_EQ(text.find("linhas"), std::string::npos);
    std::string error;
    // The pictures held by the model are passed in place of the missing rows, and the result must
    // equal the model.
    const auto back = CompositionModel::FromJson(text, m.HeldPictures(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == m);
    // The retouch, read as two equal pictures, is one picture again.
    CompositionModel::Pictures copies = m.HeldPictures();
    // The picture is swapped for a separate copy equal to the retouch. Read back, both fields hold
    // one object, as the pointer check shows.
    copies.picture = CompositionModel::Share(Picture24(*copies.retouch));
    const auto shared = CompositionModel::FromJson(text, copies, error);
    ASSERT_TRUE(shared) << error;
    EXPECT_EQ(shared->HairPicture(), shared->HairRetouch());
}

TEST(CompositionModelApart, ATextCarryingItsOwnPicturesIsRefused)
{
    const CompositionModel m = fullModel();
    std::string error;
    // Text that already carries its pictures is refused when pictures are also passed, and the
    // error names the images.
    EXPECT_FALSE(CompositionModel::FromJson(m.ToJson(), m.HeldPictures(), error));
    EXPECT_NE(error.find("imagens"), std::string::npos) << error;
    // A broken text fails as the text form does.
    EXPECT_FALSE(CompositionModel::FromJson("{", m.HeldPictures(), error));
}

} // namespace
