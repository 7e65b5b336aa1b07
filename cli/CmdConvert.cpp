// lumo-cli convert: reads a model in any format it can read and writes it in another.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "model/LumoModel.h"

#include <QStringList>

namespace lumo::cli {

namespace {

// The format to write: --to when given, otherwise the extension of the output file.
TModelFormat OutputFormat(const QString& to, const QString& out) {
    TModelFormat format = mfLmo;
    if (!to.isEmpty()) {
        if (!ModelFormatFromName(to, format))
            throw UsageError(QStringLiteral("unknown format \"%1\" (use lmo, lmo1, xml, lif, js, "
                                            "gml or tab)")
                                 .arg(to));
        return format;
    }
    if (!ModelFormatFromFileName(out, format))
        throw UsageError(QStringLiteral("cannot tell the format of \"%1\" from its extension "
                                        "(.lmo, .xml, .lif, .js, .gml, .tab): use --to")
                             .arg(out));
    return format;
}

} // namespace

void RegisterConvert(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand("convert", "Convert a model between file formats");
    struct Args {
        std::string in;
        std::string out;
        std::string to;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("IN", args->in, "Model file to read (- for standard input)")->required();
    sub->add_option("OUT", args->out, "File to write (- for standard output)")->required();
    sub->add_option("--to", args->to,
                    "Format to write: lmo (native, UTF-8), lmo1 (native, older 8-bit form), xml, "
                    "lif, js, gml, tab; by default the extension of OUT decides");
    sub->callback([args, &status] {
        const QString out = QString::fromStdString(args->out);
        const TModelFormat format = OutputFormat(QString::fromStdString(args->to), out);
        TLoadedModel loaded = ReadModel(QString::fromStdString(args->in));
        WriteModel(*loaded.Model, out, format);
        status = ExitOk;
    });
}

} // namespace lumo::cli
