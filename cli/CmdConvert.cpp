// lumo-cli convert: reads a model in any format it can read and writes it in another.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"
#include "cli/UsageError.h"

#include "model/LumoModel.h"

#include <QStringList>

namespace lumo::cli {

namespace {

// The format to write: --to when given, otherwise the extension of the output file.
TModelFormat OutputFormat(const QString& ATo, const QString& AOut) {
    // --to takes precedence over the output extension. An unknown --to name is a usage error
    // listing the accepted names.
    TModelFormat format = mfLmo;
    if (!ATo.isEmpty()) {
        if (!ModelFormatFromName(ATo, format))
            throw EUsageError(QStringLiteral("unknown format \"%1\" (use lmo, lmo1, xml, lif, js, "
                                             "gml or tab)")
                                  .arg(ATo));
        return format;
    }
    // Without --to, the output name must carry a known extension, and the error suggests --to.
    if (!ModelFormatFromFileName(AOut, format))
        throw EUsageError(UnknownExtensionMessage(AOut) + QStringLiteral(": use --to"));
    return format;
}

} // namespace

// Reads a model in any readable format and writes it in the format named by --to or by the output
// file's extension.
void RegisterConvert(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand("convert", "Convert a model between file formats");
    struct TConvertArgs {
        std::string In;
        std::string From;
        std::string Out;
        std::string To;
    };
    // Shared so the callback owns the fields that CLI11 fills when parsing, after this function
    // has returned.
    auto args = std::make_shared<TConvertArgs>();
    AddModelInput(sub, args->In, args->From, "IN");
    sub->add_option("OUT", args->Out, "File to write (- for standard output)")->required();
    sub->add_option("--to", args->To,
                    "Format to write: lmo (native, UTF-8), lmo1 (native, older 8-bit form), xml, "
                    "lif, js, gml, tab; by default the extension of OUT decides");
    sub->callback([args, &AStatus] {
        const QString out = QString::fromStdString(args->Out);
        // The format is settled before reading, so a bad --to or extension fails without reading
        // the input.
        const TModelFormat format = OutputFormat(QString::fromStdString(args->To), out);
        TLoadedModel loaded =
            ReadModel(QString::fromStdString(args->In), QString::fromStdString(args->From));
        // WriteModel warns of texts the chosen format cannot hold, then writes the file whole or
        // sends the bytes to standard output for "-".
        WriteModel(*loaded.Model, out, format);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
