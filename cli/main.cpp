// lumo-cli: the command-line companion of LUMO. Parses the command line, runs one command over
// the core library and maps its outcome to an exit status.

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "cli/UsageError.h"

#include "base/Errors.h"

#include "cli/PdfReportOutput.h"

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The word of AWords nearest to AText (fewest single-letter edits, letter case aside), or none
// when even that one is far.
QString NearestWord(const QString& AText, const QStringList& AWords) {
    const QString text = AText.toLower();
    QString best;
    qsizetype bestCost = -1;
    for (const QString& word : AWords) {
        std::vector<qsizetype> row(static_cast<size_t>(word.size()) + 1);
        for (size_t j = 0; j < row.size(); ++j)
            row[j] = static_cast<qsizetype>(j);
        for (qsizetype i = 1; i <= text.size(); ++i) {
            qsizetype diagonal = row[0];
            row[0] = i;
            for (qsizetype j = 1; j <= word.size(); ++j) {
                const qsizetype above = row[static_cast<size_t>(j)];
                row[static_cast<size_t>(j)] =
                    std::min({above + 1, row[static_cast<size_t>(j - 1)] + 1,
                              diagonal + (text[i - 1] == word[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        if (bestCost < 0 || row.back() < bestCost) {
            bestCost = row.back();
            best = word;
        }
    }
    // A word that shares too little with the text is no suggestion.
    return bestCost <= std::max<qsizetype>(2, text.size() / 3) ? best : QString();
}

} // namespace

int main(int argc, char** argv) {
    // Painting PDF pages needs Qt's GUI layer, which lumo-cli's PDF module starts (without a
    // display). Other commands stay on the core layer and never load it.
    std::unique_ptr<QCoreApplication> qtApp;
    if (lumo::cli::WantsPdf(argc, argv))
        qtApp = lumo::cli::StartPdfApplication(argc, argv);
    if (qtApp == nullptr)
        qtApp = std::make_unique<QCoreApplication>(argc, argv);
    using namespace lumo::cli;

    CLI::App app{"LUMO command-line companion: qualitative multi-criteria decision models "
                 "without a window.",
                 "lumo-cli"};
    app.set_version_flag("--version", "LUMO 5.05");
    app.require_subcommand(1);
    // A flag takes no value: "--levels=0" is refused instead of read as "--levels".
    app.option_defaults()->disable_flag_override();
    // Usage errors read as the tool's other messages do.
    app.failure_message([](const CLI::App*, const CLI::Error& AError) {
        static const QRegularExpression flagValue(
            QStringLiteral("^(\\S+) was given a disallowed flag override$"));
        QString message = QString::fromStdString(AError.what());
        message.replace(flagValue, QStringLiteral("--\\1 is a flag and takes no value"));
        return QStringLiteral("lumo-cli: %1\nRun with --help for more information.\n")
            .arg(message)
            .toStdString();
    });
    int status = exitOk;
    RegisterCommands(app, status);

    // An unknown command is named, with the nearest known one.
    if (argc > 1 && argv[1][0] != '-') {
        const QString given = QString::fromLocal8Bit(argv[1]);
        QStringList commands;
        for (const CLI::App* sub : app.get_subcommands({}))
            commands << QString::fromStdString(sub->get_name());
        if (!commands.contains(given)) {
            const QString nearest = NearestWord(given, commands);
            PrintError(QStringLiteral("unknown command \"%1\"%2 (commands: %3)")
                           .arg(given,
                                nearest.isEmpty()
                                    ? QString()
                                    : QStringLiteral("; did you mean \"%1\"?").arg(nearest),
                                commands.join(u", ")));
            return exitUsage;
        }
    }

    try {
        app.parse(argc, argv);
        // Output that was buffered and is lost now fails the command, as any write does.
        FlushStdOut();
    } catch (const CLI::Success& e) {
        // --help and --version: their text must reach standard output too.
        app.exit(e);
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            PrintError(QStringLiteral("Cannot write to standard output"));
            return exitFailed;
        }
        return exitOk;
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return exitUsage;
    } catch (const EUsageError& e) {
        PrintError(e.Message());
        return exitUsage;
    } catch (const lumo::Exception& e) {
        PrintError(e.Message());
        return exitFailed;
    } catch (const std::exception& e) {
        PrintError(QString::fromLocal8Bit(e.what()));
        return exitFailed;
    }
    return status;
}
