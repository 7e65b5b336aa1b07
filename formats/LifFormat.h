#pragma once
// The legacy interchange format (.lif): reading into a new model and writing a model out.

#include <QString>
#include <QStringList>

namespace lumo {

class TLumoModel;

/// Warnings of the reader, each once per file and ending with a carriage return.
namespace LifWarning {
QString ChainAttributes();
QString FunctionGroups();
QString DistributedValues();
} // namespace LifWarning

/// Reads the file's lines (8-bit code page; a file that is valid UTF-8 is taken as UTF-8) into
/// AModel, which must be freshly created. AWarn receives the warnings
/// (empty when there are none). Raises ELifError, ELumoError or EConvertError on bad input;
/// the partly filled model is then to be discarded.
void LoadFromLifFile(TLumoModel& AModel, const QString& AFileName, QString& AWarn);
/// The same from lines; AFileName only names the file in messages.
void LoadFromLifStrings(TLumoModel& AModel, const QStringList& ALines, QString& AWarn,
                        const QString& AFileName);

/// The model as the lines of a legacy interchange file.
QStringList SaveToLifStrings(const TLumoModel& AModel);
/// Writes the file (CR LF line ends, 8-bit code page) whole or not at all.
void SaveToLIFFile(const TLumoModel& AModel, const QString& AFileName);

} // namespace lumo
