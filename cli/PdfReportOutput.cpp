/*
 * Finds lumo-cli's PDF module at run time and calls its two entry points by name.
 * StartPdfApplication must run first so that a QGuiApplication exists. WritePdfReport then
 * resolves the report function, checks that the running application is a QGuiApplication, and
 * writes the bytes the module returns. WantsPdf looks only at the raw arguments.
 */
#include "cli/PdfReportOutput.h"

#include "cli/CliSupport.h"
#include "cli/PdfModule.h"

#include "base/Errors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

namespace lumo::cli {

namespace {

// The folder lumo-cli runs from (asked of the system: there may be no application object yet).
QString ProgramFolder() {
    // /proc/self/exe links to the running program. When it cannot be read, the application's
    // folder is used if an application exists; otherwise the result is an empty string.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!program.isEmpty())
        return QFileInfo(program).absolutePath();
    return QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                   : QString();
}

// The PDF module from the fixed places beside lumo-cli: its own folder (the build folder) or
// LUMO's library folder of the installation it belongs to. Loaded once for the process: a second
// QLibrary of the same file shares the first one's.
QFunctionPointer ModuleFunction(const char* AName, QString& AError) {
    const QDir folder(ProgramFolder());
    QStringList tried;
    // There are two candidates, tried in order: the module beside the program, then the module
    // under the LUMO_CLI_MODULE_DIR path taken from that folder. A missing file is only noted for
    // the final message. A file that exists ends the search, whether it loads or not.
    for (const QString& path : {folder.filePath(QString::fromLatin1(PdfModuleName)),
                                folder.filePath(QStringLiteral(LUMO_CLI_MODULE_DIR "/") +
                                                QString::fromLatin1(PdfModuleName))}) {
        if (!QFileInfo::exists(path)) {
            tried << QDir::cleanPath(path);
            continue;
        }
        // Destroying this QLibrary on return does not unload the library, so the resolved pointer
        // stays valid.
        QLibrary module(path);
        if (!module.load()) {
            AError = QStringLiteral("Cannot load lumo-cli's PDF module \"%1\". %2")
                         .arg(QDir::cleanPath(path), module.errorString());
            return nullptr;
        }
        if (const QFunctionPointer function = module.resolve(AName))
            return function;
        AError = QStringLiteral("lumo-cli's PDF module \"%1\" does not fit this lumo-cli (%2)")
                     .arg(QDir::cleanPath(path), QString::fromLatin1(AName));
        return nullptr;
    }
    AError = QStringLiteral("PDF output needs lumo-cli's PDF module, which is not installed (%1)")
                 .arg(tried.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

std::unique_ptr<QCoreApplication> StartPdfApplication(int& AArgc, char** AArgv) {
    QString error;
    const auto start =
        reinterpret_cast<TStartGuiFunction>(ModuleFunction(StartGuiFunctionName, error));
    // The reason is dropped here. Without an application, a later WritePdfReport finds the module
    // missing again and reports it then.
    if (start == nullptr)
        return nullptr;
    return std::unique_ptr<QCoreApplication>(start(&AArgc, AArgv));
}

void WritePdfReport(TReport* AReport, const QString& AOut) {
    QCoreApplication* app = QCoreApplication::instance();
    QString error;
    const auto report =
        reinterpret_cast<TPdfReportFunction>(ModuleFunction(PdfReportFunctionName, error));
    if (report == nullptr)
        throw Exception(error);
    // The module is checked before the application, so a missing module is reported with its own
    // reason rather than as a missing GUI layer.
    if (app == nullptr || !app->inherits("QGuiApplication"))
        throw Exception(QStringLiteral("PDF output needs Qt's GUI layer, which was not started"));
    QByteArray pdf;
    if (!report(AReport, &pdf, &error))
        throw Exception(error);
    WriteOutput(AOut, pdf);
}

bool WantsPdf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Both "--format=pdf" and "--format pdf" match, and argv[0] is skipped. A "--format" that
        // is the last argument, with no value, is ignored.
        if (std::strcmp(argv[i], "--format=pdf") == 0)
            return true;
        if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc &&
            std::strcmp(argv[i + 1], "pdf") == 0)
            return true;
    }
    return false;
}

} // namespace lumo::cli
