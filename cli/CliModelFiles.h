#pragma once
// Reading and writing whole models for lumo-cli commands: "-" stands for standard input or
// output, reader warnings go to standard error.

#include "formats/ModelFiles.h"

#include <CLI/CLI.hpp>
#include <QString>

#include <string>

namespace lumo::cli {

/// Adds the model file argument (AName, "MODEL" by default) and --from, the format of a model
/// read from standard input, to a command.
void AddModelInput(CLI::App* ASub, std::string& AFile, std::string& AFrom,
                   const std::string& AName = "MODEL");

/// Reads a model as the desktop program opens it (the reader chosen by the extension; "-" reads
/// a model from standard input, native unless AFrom names "xml" or "lif"). Prints the reader's
/// warnings on standard error; raises the reader's error.
TLoadedModel ReadModel(const QString& AFileName, const QString& AFrom = QString());

/// The format a command writes a model in: chosen by the extension of the file name as convert
/// chooses it (".lmo", ".xml", ".lif", ".js", ".gml", ".tab", any letter case); the native form
/// for "-" and for a device or FIFO, which have no extension to tell. Raises EUsageError naming
/// the file for any other name.
TModelFormat OutputModelFormat(const QString& AFileName);

/// "cannot tell the format of "FILE" from its extension (...)".
QString UnknownExtensionMessage(const QString& AFileName);

/// Writes the model in the format to a file, whole or not at all, or to standard output for "-".
void WriteModel(TLumoModel& AModel, const QString& AFileName, TModelFormat AFormat);

} // namespace lumo::cli
