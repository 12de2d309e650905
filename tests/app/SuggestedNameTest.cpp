// The names the save dialogs offer: client and date, safe on every disk.
#include "SuggestedName.h"

#include <gtest/gtest.h>

TEST(SuggestedName, ClientAndDateOrThePhotoInstead)
{
    EXPECT_EQ(SuggestedName::Make("Maria Souza", "Modelo", 2026, 3, 4), "Maria Souza 2026-03-04");
    EXPECT_EQ(SuggestedName::Make("", "Modelo", 2026, 12, 31), "Modelo 2026-12-31");
    EXPECT_EQ(SuggestedName::Make("   ", "IMG_0042", 2026, 1, 9), "IMG_0042 2026-01-09");
    EXPECT_EQ(SuggestedName::Make("", "", 2026, 1, 9), "Quenda 2026-01-09");
}

TEST(SuggestedName, CharactersNoDiskTakesBecomeOneSpace)
{
    EXPECT_EQ(SuggestedName::Make("Ana/Paula: \"Lu\" <2>|*?\\", "", 2026, 5, 6), "Ana Paula Lu 2 2026-05-06");
    EXPECT_EQ(SuggestedName::Make("Bia\tLima\n", "", 2026, 5, 6), "Bia Lima 2026-05-06");
    // Dots at either end would hide the file or name a folder.
    EXPECT_EQ(SuggestedName::Make("..", "foto", 2026, 5, 6), "foto 2026-05-06");
    EXPECT_EQ(SuggestedName::Make(".Joana.", "", 2026, 5, 6), "Joana 2026-05-06");
}

TEST(SuggestedName, ALongNameIsCutAtAWholeCharacter)
{
    // "ã" is two bytes: 79 letters then one puts its second byte past 80.
    const std::string name = std::string(79, 'a') + "\xC3\xA3" + "zzz";
    const std::string made = SuggestedName::Make(name, "", 2026, 5, 6);
    EXPECT_EQ(made, std::string(79, 'a') + " 2026-05-06");
    const std::string fits = std::string(78, 'a') + "\xC3\xA3" + "zzz";
    EXPECT_EQ(SuggestedName::Make(fits, "", 2026, 5, 6), std::string(78, 'a') + "\xC3\xA3 2026-05-06");
}
