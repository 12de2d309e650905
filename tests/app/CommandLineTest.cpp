// The command line: --home, photos, --help and --version, and what is
// refused.
#include "CommandLine.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CommandLine, HomeInEitherSpellingAndPhotosMadeAbsolute)
{
    // A real folder is needed because Parse refuses a --home folder that does not exist, as the
    // later test checks with "/nao/existe".
    QTemporaryDir home;
    const CommandLine split = CommandLine::Parse({"quenda", "--home", home.path(), "a.jpg"}, "/opt/q");
    EXPECT_TRUE(split.error.isEmpty());
    EXPECT_TRUE(split.homeGiven);
    // appDir is the given folder with a slash appended, so callers can join file names onto it
    // directly.
    EXPECT_EQ(split.appDir, home.path() + QLatin1Char('/'));
    ASSERT_EQ(split.photos.size(), 1);
    // A relative photo is resolved against the process's current directory at parse time.
    EXPECT_EQ(split.photos[0], QDir::current().absoluteFilePath(QStringLiteral("a.jpg")));

    const CommandLine joined =
        CommandLine::Parse({"quenda", "--home=" + home.path(), "/fotos/b.png", "c d.jpg"}, "/opt/q");
    EXPECT_TRUE(joined.error.isEmpty());
    EXPECT_EQ(joined.appDir, home.path() + QLatin1Char('/'));
    EXPECT_EQ(joined.photos.size(), 2);
    EXPECT_EQ(joined.photos[0], QStringLiteral("/fotos/b.png"));

    const CommandLine plain = CommandLine::Parse({"quenda"}, "/opt/q");
    EXPECT_FALSE(plain.homeGiven);
    // Without --home, appDir falls back to the folder passed as Parse's second argument, again
    // with a trailing slash.
    EXPECT_EQ(plain.appDir, QStringLiteral("/opt/q/"));
    EXPECT_TRUE(plain.photos.isEmpty());
}

TEST(CommandLine, PhotoNamedLikeAnOptionAfterDoubleDash)
{
    // Everything after "--" is a photo, even "--home", so no folder is taken and no option error
    // arises.
    const CommandLine line = CommandLine::Parse({"quenda", "--", "-foto.jpg", "--home"}, "/opt/q");
    EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
    ASSERT_EQ(line.photos.size(), 2);
    // The option-like name is still made absolute, so only its tail is checked against the current
    // directory.
    EXPECT_TRUE(line.photos[0].endsWith(QStringLiteral("/-foto.jpg")));
    EXPECT_FALSE(line.homeGiven);
}

TEST(CommandLine, RefusesWhatItDoesNotKnowInPortuguese)
{
    // An unknown option gives an error that starts with its name and carries the usage text.
    const CommandLine unknown = CommandLine::Parse({"quenda", "--bogus", "a.jpg"}, "/opt/q");
    EXPECT_TRUE(unknown.error.startsWith(QStringLiteral("Opção desconhecida: --bogus")))
        << unknown.error.toStdString();
    EXPECT_TRUE(unknown.error.contains(CommandLine::Usage()));
    // The usage line names every option a salon needs, the database's too.
    EXPECT_TRUE(CommandLine::Usage().contains(QLatin1String("[--database ENDERECO]")));
    // It also drops every photo on the line, even the valid "a.jpg".
    EXPECT_TRUE(unknown.photos.isEmpty()) << "nothing opens from a line that was not understood";

    // A bare "--home" at the end and an empty "--home=" both count as a missing folder and give
    // the same message.
    EXPECT_EQ(CommandLine::Parse({"quenda", "--home"}, "/opt/q").error,
              QStringLiteral("--home precisa de uma pasta."));
    EXPECT_EQ(CommandLine::Parse({"quenda", "--home="}, "/opt/q").error,
              QStringLiteral("--home precisa de uma pasta."));
    EXPECT_EQ(CommandLine::Parse({"quenda", "--home", "/nao/existe"}, "/opt/q").error,
              QStringLiteral("A pasta /nao/existe não existe."));
    // Single-dash options not known to the parser are refused just like double-dash ones.
    EXPECT_TRUE(CommandLine::Parse({"quenda", "-x"}, "/opt/q")
                    .error.startsWith(QStringLiteral("Opção desconhecida: -x")));
}

TEST(CommandLine, HelpAndVersionAreFoundBeforeAnythingElse)
{
    using A = CommandLine::Action;
    // InfoRequested scans the whole line, so "-v" after a photo still asks for the version.
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "--version"}), A::Version);
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "a.jpg", "-v"}), A::Version);
    // Unknown arguments such as "-platform offscreen" are passed over. When both are present, the
    // first request found wins, so "-h --version" yields Help.
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "-platform", "offscreen", "--help"}), A::Help);
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "-h", "--version"}), A::Help);
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "a.jpg"}), A::Run);
    // A folder or a photo that happens to be called so is not a request.
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "--home", "--help"}), A::Run);
    // The word after "--home" is its folder and everything after "--" is a photo, so neither
    // counts as a request.
    EXPECT_EQ(CommandLine::InfoRequested({"quenda", "--", "--version"}), A::Run);
    // The program itself is never an argument.
    EXPECT_EQ(CommandLine::InfoRequested({"--help"}), A::Run);

    // Parse reports the same requests through its action field.
    EXPECT_EQ(CommandLine::Parse({"quenda", "--help"}, "/opt/q").action, A::Help);
    EXPECT_EQ(CommandLine::Parse({"quenda", "--version"}, "/opt/q").action, A::Version);
    // The version text is the program name, a space and the QUENDA_EXPECTED_VERSION literal.
    EXPECT_EQ(CommandLine::VersionText(), QStringLiteral("quenda " QUENDA_EXPECTED_VERSION));
    const QString help = CommandLine::HelpText();
    // The help text must mention each of these options; the message names the one that is missing.
    for (const char *option : {"--home PASTA", "--help", "--version"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}
