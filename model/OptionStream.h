#pragma once
// Evaluation of large option tables in parts: a table is read a block of options at a time,
// written into the model as the option import does, evaluated and handed on, so that a table of
// millions of options never lives in the model or in memory as more than a few copies.

#include "base/Encoding.h"
#include "model/OptionTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace lumo {

using TByteSink = std::function<void(const QByteArray&)>;

/// Receives the evaluated options of a model in parts, then writes them out.
class TOptionOutput {
public:
    virtual ~TOptionOutput() = default;
    /// Options [AFrom, ATo) of the evaluated model. AFront marks the model's own options, which
    /// go before every other part; they are given once, first or last.
    virtual void AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) = 0;
    /// Hands everything not yet written to ASink in order.
    virtual void Finish(const TByteSink& ASink) = 0;
    /// Lets the output write parts to ASink as soon as their place is known (when its form
    /// allows: options as lines or JSON, the model's own options given first); Finish must then
    /// be given the same sink.
    void StreamTo(TByteSink ASink) { FSink = std::move(ASink); }

protected:
    TByteSink FSink;
};

/// The option export's table text (tab-separated or comma-separated, as the model's settings
/// shape it), gathered in the given encoding and line end.
class TOptionTableWriter : public TOptionOutput {
public:
    TOptionTableWriter(bool ACsv, TTextEncoding AEncoding, QString ALineEnd);
    void AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) override;
    void Finish(const TByteSink& ASink) override;

private:
    void Flush(const TByteSink& ASink);
    QString Cell(const QString& AText) const;
    QByteArray Encoded(const QString& AText) const;
    static void Drain(std::vector<QByteArray>& APieces,
                      const std::function<void(const QByteArray&)>& ASink);

    bool FCsv;
    TTextEncoding FEncoding;
    QString FLineEnd;
    bool FStarted = false;
    bool FTransposed = false;
    bool FFrontGiven = false;
    bool FHeaderWritten = false;
    QStringList FHeaders; // row headers (by rows) or the header line's cells
    // Encoded pieces per grid row, or one list of blocks of lines when transposed.
    std::vector<std::vector<QByteArray>> FBack;
    std::vector<std::vector<QByteArray>> FFront; // the same for the model's own options
};

/// How a streamed evaluation reads its table.
struct TOptionStreamSettings {
    bool Csv = false;     ///< Comma-separated instead of tab-separated.
    bool SaveAll = false; ///< Every column becomes a new option (the import's SaveAll).
    int Chunk = 4096;     ///< Options per part.
    /// Called now and then with the options done and the options in the table.
    std::function<void(qint64, qint64)> Progress;
};

/// Splits the bytes of a table file into decoded lines: UTF-8 when they start with a
/// byte-order mark or are valid UTF-8, the 8-bit code page otherwise. Empties ABytes as it goes.
QStringList DecodeTableLines(QByteArray& ABytes);

/// The attribute names of a table text (its row headers, or its header line when transposed)
/// that the import would match to no attribute of the model.
QStringList UnmatchedTableAttributes(const TLumoModel& AModel, const QStringList& ALines,
                                     bool ACsv);
/// The same for the bytes of a table file (see DecodeTableLines).
QStringList UnmatchedTableAttributes(const TLumoModel& AModel, const QByteArray& ATable, bool ACsv);

/// What the attribute names of a table file tell before it is read, from one pass over it.
struct TTableAttributeNotes {
    /// The names that match no attribute, as UnmatchedTableAttributes gives them.
    QStringList Unmatched;
    /// The row headers that name the same value-carrying attribute as an earlier row: the import
    /// writes both rows into that attribute, so only the last row's values stay.
    QStringList Repeated;
};
TTableAttributeNotes TableAttributeNotes(const TLumoModel& AModel, const QByteArray& ATable,
                                         bool ACsv);
/// The same for the attribute names a table gives: its header line's after the first cell, or
/// the row headers of its lines that are not blank.
TTableAttributeNotes TableAttributeNotes(const TLumoModel& AModel, const QStringList& ANames);

/// Reads the option table ALines in parts of ASettings.Chunk options; each part is written into
/// AModel as TLumoOptData::SaveToModel writes it, evaluated and given to AOut, then the options
/// it added are dropped again. The model's own options (with the values the table gave them) are
/// given last, as the front part. A table in which new option names repeat (letter case aside)
/// is read whole instead, exactly as the import reads it. Errors are those of the import.
void EvaluateOptionStream(TLumoModel& AModel, const QStringList& ALines,
                          const TOptionStreamSettings& ASettings, TOptionOutput& AOut);
/// The same for the bytes of a table file, decoded as DecodeTableLines decodes them but a cell
/// at a time, so that the table is held once, as its bytes.
void EvaluateOptionStream(TLumoModel& AModel, const QByteArray& ATable,
                          const TOptionStreamSettings& ASettings, TOptionOutput& AOut);

/// Reads line ALine (from 1) of the bytes of a table whose options are in rows as
/// EvaluateOptionStream reads it with ASettings, for its errors only: raises the error the
/// import gives for the line, if any (the lines before it in its part must read without one).
/// Nothing is written into the model.
void ReadTableRow(TLumoModel& AModel, const QByteArray& ATable,
                  const TOptionStreamSettings& ASettings, int ALine);

/// Evaluates all of the model's options and gives them to AOut in parts of AChunk options.
void EvaluateModelOptions(TLumoModel& AModel, TOptionOutput& AOut, int AChunk = 4096);

} // namespace lumo
