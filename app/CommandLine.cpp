/*
 * Turns the program's argument list into a CommandLine. Parse runs QCommandLineParser over --home,
 * --database, --help and --version, and stops at the first problem with error text. InfoRequested
 * is a scan without a parser, so Help or Version can be found before any display exists. Usage,
 * HelpText and VersionText hold the printed texts, and withSlash keeps every folder absolute and
 * ending in "/".
 */
#include "CommandLine.h"

#include "DatabaseAddress.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#ifndef QUENDA_VERSION
#define QUENDA_VERSION "0"
#endif

namespace {
// The folder is made absolute against the current directory and cleaned, e.g. "a/../b" from
// "/home/u" becomes "/home/u/b/". A path already ending in "/" gets no second slash.
QString withSlash(const QString &dir)
{
    QString d = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}
} // namespace

CommandLine CommandLine::Parse(const QStringList &arguments, const QString &programDir)
{
    CommandLine line;
    // This is set before any early return, so even a line with an error carries the program
    // folder; --home replaces it only when valid.
    line.appDir = withSlash(programDir);

    // Qt's own options (-platform, -style ...) are taken by QApplication
    // before we see the list; anything else starting with "-" is not ours.
    QCommandLineParser parser;
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("PASTA"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("ENDERECO"));
    parser.addOptions({home, help, version, database});
    if (!parser.parse(arguments)) {
        // The options with a value are --home and --database, so a parse
        // failure that names no unknown option is one of them without it.
        const QStringList unknown = parser.unknownOptionNames();
        // A bare trailing "--database", e.g. "quenda --database", has no value after it, and
        // naming it here gives a clearer message than the generic one.
        if (arguments.constLast() == QLatin1String("--database")) {
            line.error = QStringLiteral("--database precisa de um endereço.");
        } else if (!unknown.isEmpty()) {
            // A one-letter name gets one dash and a longer name two, so the message shows the
            // option as typed: "-x" or "--foo".
            const QString dashes = unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            line.error = QStringLiteral("Opção desconhecida: %1\n%2").arg(dashes + unknown.first(), Usage());
        } else {
            line.error = QStringLiteral("--home precisa de uma pasta.");
        }
        return line;
    }
    // Help is checked before version and before --home or --database are examined, so "--version
    // --help" gives Help even with a bad folder.
    if (parser.isSet(help)) {
        line.action = Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = Action::Version;
        return line;
    }
    if (parser.isSet(home)) {
        const QString dir = parser.value(home);
        // "--home=" parses with an empty value, which is caught here rather than by the parser.
        if (dir.isEmpty()) {
            line.error = QStringLiteral("--home precisa de uma pasta.");
            return line;
        }
        // The path must exist and be a directory; a file path is refused.
        if (!QFileInfo(dir).isDir()) {
            line.error = QStringLiteral("A pasta %1 não existe.").arg(dir);
            return line;
        }
        line.appDir = withSlash(dir);
        line.homeGiven = true;
    }
    if (parser.isSet(database)) {
        // Refused here, before any window: a password typed on the command
        // line would be seen by every user of the computer.
        const DatabaseAddress address = DatabaseAddress::Parse(parser.value(database));
        if (!address.valid()) {
            line.error = QString::fromUtf8(address.error);
            return line;
        }
        // The raw text is kept rather than the parsed address, after checking that it parses.
        line.database = parser.value(database);
    }
    // Photos are made absolute from the current directory but are not checked for existence here.
    for (const QString &photo : parser.positionalArguments())
        line.photos << QFileInfo(photo).absoluteFilePath();
    return line;
}

CommandLine::Action CommandLine::InfoRequested(const QStringList &arguments)
{
    // Index 0 is the program itself. Everything after "--" is a file name, so a photo called "-h"
    // there is not read as help.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("--home") || arg == QLatin1String("--database")) {
            // If the option is last, the skip runs past the end and the loop simply ends with Run.
            ++i; // its folder may be named anything
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            return Action::Help;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            return Action::Version;
        }
    }
    return Action::Run;
}

QString CommandLine::Usage()
{
    return QStringLiteral("Uso: quenda [--home PASTA] [--database ENDERECO] [foto ...]");
}

QString CommandLine::HelpText()
{
    return Usage() +
           QStringLiteral("\n"
                          "Simulação de cabelos: abre as fotos dadas como composições.\n"
                          "\n"
                          "Opções:\n"
                          "  --home PASTA   usa PASTA como pasta do salão (catálogo, fotos, ajuda,\n"
                          "                 language.lng e fotos temporárias)\n"
                          "  --database ENDERECO\n"
                          "                 onde ficam os clientes: postgresql://usuario@servidor/banco\n"
                          "                 (a senha vem de ~/.pgpass ou PGPASSWORD, nunca daqui) ou\n"
                          "                 o caminho de um arquivo SQLite; sem ela, Clientes.db na\n"
                          "                 pasta do salão\n"
                          "  -h, --help     mostra esta ajuda\n"
                          "  -v, --version  mostra a versão\n"
                          "\n"
                          "Sem --home, a pasta do salão é a pasta do programa quando ela tem o\n"
                          "catálogo; senão é $XDG_DATA_HOME/quenda (~/.local/share/quenda), preenchida\n"
                          "na primeira vez com o salão de exemplo.\n"
                          "Com o Quenda já aberto, as fotos são abertas na janela que já está aberta.\n");
}

QString CommandLine::VersionText()
{
    // The version is joined to the text at compile time by literal concatenation.
    return QStringLiteral("quenda " QUENDA_VERSION);
}
