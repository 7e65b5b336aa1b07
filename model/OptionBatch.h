#pragma once
// Batch evaluation of an option table at the speed of reading and writing its bytes: cells are
// read straight from the table's bytes and mapped to values by a table per attribute, options
// are evaluated in parts on copies of the model, one per processor, and the results are written
// as bytes, in the order of the table.

#include "base/Encoding.h"
#include "model/OptionStream.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace lumo {

class TLumoModel;

/// How a batch evaluation reads its table and writes its options.
struct TOptionBatchSettings {
    bool Csv = false;     ///< Comma-separated table and output instead of tab-separated.
    bool SaveAll = false; ///< Every option of the table is a new option (the import's SaveAll).
    bool Json = false;    ///< The evaluated options as JSON instead of a table.
    /// Encoding and line end of an output table (JSON is UTF-8, one line).
    TTextEncoding Encoding = TTextEncoding::Utf8;
    QString LineEnd = QStringLiteral("\n");
    /// Threads that evaluate; 0 for one per processor.
    int Threads = 0;
    /// The sink can take back what it was given (a file not yet in place, a buffer): the
    /// evaluation then writes as it goes before it knows that the table suits it, and a caller
    /// that gets false discards what it was given.
    bool Rewindable = false;
    /// Called now and then with the options done and the options in the table.
    std::function<void(qint64, qint64)> Progress;
    /// Called once the table's attribute names are read (those TableAttributeNotes looks at),
    /// before any output; not called when the table turns out to be one for the general reader
    /// before that.
    std::function<void(const QStringList&)> Attributes;
};

/// Names of options that an 8-bit output cannot hold (their characters are written as "?"), in
/// the order they are written.
struct TLossyNames {
    qint64 Count = 0;
    QString First;
    void Add(const QString& AName) {
        if (Count++ == 0)
            First = AName;
    }
    /// Adds the names written after these.
    void Append(const TLossyNames& ALater) {
        if (Count == 0)
            First = ALater.First;
        Count += ALater.Count;
    }
};

/// Evaluates the option table ATable (the bytes of a file, options in rows as the model's
/// settings say) for AModel, exactly as EvaluateOptionStream followed by the option export (or
/// the JSON form) would, and hands the output to ASink in order.
///
/// Returns false when the table needs what only the general reader does: options of the table
/// that name one of the model's options or each other (letter case aside) unless
/// ASettings.SaveAll, or, with options in columns, a cell that gives no value (the general
/// reader then reports it). ASink has then been given nothing, or with ASettings.Rewindable
/// something to discard. With options in rows a cell that gives no value raises the import's
/// own error. The model's own options are evaluated either way. When ALossyNames is given and
/// the output is an 8-bit table, the option names written that its code page cannot hold are
/// counted there.
bool EvaluateOptionBatch(TLumoModel& AModel, const QByteArray& ATable,
                         const TOptionBatchSettings& ASettings, const TByteSink& ASink,
                         TLossyNames* ALossyNames = nullptr);

} // namespace lumo
