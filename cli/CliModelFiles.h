#pragma once
// Reading and writing whole models for lumo-cli commands: "-" stands for standard input or
// output, reader warnings go to standard error.

#include "formats/ModelFiles.h"

#include <QString>

namespace lumo::cli {

/// Reads a model as the desktop program opens it (the reader chosen by the extension; "-" reads
/// a native model from standard input). Prints the reader's warnings on standard error; raises
/// the reader's error.
TLoadedModel ReadModel(const QString& AFileName);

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
