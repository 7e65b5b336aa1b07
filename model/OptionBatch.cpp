#include "model/OptionBatch.h"

#include "base/Errors.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/OptionBatchEvaluator.h"
#include "model/OptionBatchKnownRows.h"
#include "model/OptionBatchRows.h"
#include "model/OptionBatchText.h"
#include "model/OptionTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lumo {

using namespace batch;

namespace {

// Bytes of the table per piece of work when options are in rows.
constexpr qsizetype PieceBytes = 256 * 1024;
// Options per piece of work when options are in columns.
constexpr int PieceOptions = 16 * TOptionBatchEvaluator::MaxRows;

/// Runs ATask(i, thread) for i from 0 to ACount - 1 on AThreads threads, the calling one among
/// them, each taking the next i in turn; ADone(i) is called under a lock as each one ends, and
/// AAfter() on the calling thread after each of its own (and once at the end).
void RunTasks(size_t ACount, int AThreads, const std::function<void(size_t, int)>& ATask,
              const std::function<void(size_t)>& ADone = {},
              const std::function<void()>& AAfter = {}) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    auto work = [&](int AThread) {
        for (size_t i = next++; i < ACount; i = next++) {
            ATask(i, AThread);
            if (ADone) {
                const std::lock_guard<std::mutex> lock(mutex);
                ADone(i);
            }
            if (AThread == 0 && AAfter)
                AAfter();
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < AThreads; ++t)
        running.emplace_back(work, t);
    work(0);
    for (std::thread& t : running)
        t.join();
    if (AAfter)
        AAfter();
}

/// The lines of the bytes from AFrom to ATo, ended by CR LF, LF or CR as the table reader ends
/// them, and whether the bytes are all ASCII: looked at on the threads, part by part.
bool CutLines(const char* AData, qsizetype AFrom, qsizetype ATo, int AThreads,
              std::vector<std::string_view>& ALines) {
    const qsizetype step = (ATo - AFrom + AThreads - 1) / std::max(AThreads, 1);
    std::vector<std::vector<qsizetype>> ends(static_cast<size_t>(std::max(AThreads, 1)));
    std::atomic<bool> ascii{true};
    RunTasks(ends.size(), AThreads, [&](size_t i, int) {
        const qsizetype from = AFrom + static_cast<qsizetype>(i) * step;
        const qsizetype to = std::min(ATo, from + step);
        if (from < to && !ScanBytes(AData, from, to, ends[i]))
            ascii = false;
    });
    qsizetype pos = AFrom;
    for (const std::vector<qsizetype>& part : ends)
        for (const qsizetype end : part) {
            if (end < pos)
                continue; // the LF of a CR LF
            ALines.emplace_back(AData + pos, static_cast<size_t>(end - pos));
            pos = end + 1;
            if (AData[end] == '\r' && pos < ATo && AData[pos] == '\n')
                ++pos;
        }
    if (pos < ATo)
        ALines.emplace_back(AData + pos, static_cast<size_t>(ATo - pos));
    return ascii;
}

/// The folded names of a part of the table, grouped by their hashes' top bits: the groups of
/// all parts are checked for a repeated name one group at a time, on the threads.
struct TNames {
    static constexpr int Groups = 256;
    std::vector<std::uint64_t> Hashes;
    std::array<std::uint32_t, Groups + 1> Starts{};

    void Group(const std::vector<std::uint64_t>& AHashes) {
        Starts.fill(0);
        for (const std::uint64_t h : AHashes)
            ++Starts[(h >> 56) + 1];
        for (int g = 1; g <= Groups; ++g)
            Starts[g] += Starts[g - 1];
        Hashes.resize(AHashes.size());
        std::array<std::uint32_t, Groups> next;
        std::copy(Starts.begin(), Starts.end() - 1, next.begin());
        for (const std::uint64_t h : AHashes)
            Hashes[next[h >> 56]++] = h;
    }
};

/// Whether a name repeats among the parts: each group's hashes go into a small table of their
/// own.
bool AnyRepeated(const std::vector<const TNames*>& AParts, int AThreads) {
    std::atomic<bool> repeated{false};
    std::vector<std::vector<std::uint64_t>> tables(static_cast<size_t>(std::max(AThreads, 1)));
    RunTasks(TNames::Groups, AThreads, [&](size_t AGroup, int AThread) {
        size_t count = 0;
        for (const TNames* part : AParts)
            count += part->Starts[AGroup + 1] - part->Starts[AGroup];
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        std::vector<std::uint64_t>& table = tables[static_cast<size_t>(AThread)];
        table.assign(size, 0);
        for (const TNames* part : AParts)
            for (std::uint32_t i = part->Starts[AGroup]; i < part->Starts[AGroup + 1]; ++i) {
                // 0 marks an empty place: a hash of 0 counts as 1 (at worst a repeat that is
                // none, and the general reader takes the table).
                const std::uint64_t h = std::max<std::uint64_t>(part->Hashes[i], 1);
                for (size_t at = h & (size - 1);; at = (at + 1) & (size - 1)) {
                    if (table[at] == 0) {
                        table[at] = h;
                        break;
                    }
                    if (table[at] == h) {
                        repeated = true;
                        return;
                    }
                }
            }
    });
    return repeated;
}

/// What a batch evaluation shares between its layouts: the table's bytes and how they read, the
/// attributes its columns (or rows) name, the output's shape and the model's own options.
class TBatch {
public:
    TBatch(TLumoModel& AModel, const QByteArray& ATable, const TOptionBatchSettings& ASettings,
           TLossyNames* ALossyNames)
        : FModel(AModel), FSettings(ASettings), FTable(ATable), FData(ATable.constData()),
          FSize(ATable.size()), FLossyNames(ALossyNames) {
        FBom = ATable.startsWith("\xEF\xBB\xBF");
        FStart = FBom ? 3 : 0;
        FModel.ForEachAttribute([this](TLumoAttribute* att) { FAll.push_back(att); });
        FType = AModel.Settings().OptDataType();
    }

    /// Decides how the table reads, as the import decides it: UTF-8 after a byte-order mark or
    /// when valid, the 8-bit code page otherwise.
    void DecideEncoding(bool AAscii) {
        const bool valid =
            AAscii || IsValidUtf8(QByteArray::fromRawData(FData + FStart, FSize - FStart));
        FUtf8 = FBom || valid;
        FCopyNames = valid;
    }

    const QByteArray& Table() const { return FTable; }
    bool Bom() const { return FBom; }
    const char* Data() const { return FData; }
    qsizetype Size() const { return FSize; }
    qsizetype Start() const { return FStart; }
    bool Utf8() const { return FUtf8; }
    TLumoModel& Model() const { return FModel; }
    const TOptionBatchSettings& Settings() const { return FSettings; }

    /// The place of a model attribute (pre-order), -1 for none.
    int PlaceOf(const TLumoAttribute* AAtt) const {
        const auto it = std::find(FAll.begin(), FAll.end(), AAtt);
        return it != FAll.end() ? static_cast<int>(it - FAll.begin()) : -1;
    }

    /// Matches the attribute names (row headers of a table whose options are in columns, or the
    /// header line's cells) as the import matches them. ABlank marks the rows the import passes
    /// over (blank lines): they name no attribute.
    void NameAttributes(const QStringList& ANames, const std::vector<bool>& ABlank = {}) {
        if (FSettings.Attributes) {
            QStringList given;
            for (int i = 0; i < ANames.size(); ++i)
                if (ABlank.empty() || !ABlank[static_cast<size_t>(i)])
                    given << ANames[i];
            FSettings.Attributes(given);
        }
        TLumoOptData names;
        names.BeginRead(&FModel);
        std::vector<int> rowOf; // per name, its row in names, -1 for none
        if (FModel.Settings().OptTranspose()) {
            names.ReadLine(0, QStringList{QString()} + ANames);
            for (int c = 0; c < names.AttCount(); ++c)
                rowOf.push_back(c);
        } else {
            names.ReadLine(0, QStringList{QString()});
            // Each row given with a value that any attribute takes, so that a row of a blank
            // name that is not a blank line is a row as in the import.
            int line = 0;
            for (int i = 0; i < ANames.size(); ++i) {
                if (ABlank[static_cast<size_t>(i)]) {
                    rowOf.push_back(-1);
                    continue;
                }
                names.ReadLine(++line, QStringList{ANames[i], QStringLiteral("*")});
                rowOf.push_back(line - 1);
            }
        }
        for (const int row : rowOf) {
            const TLumoAttribute* att = row >= 0 ? names.Att(row) : nullptr;
            FColumns.push_back(att != nullptr ? PlaceOf(att) : -1);
            FStored.push_back(att != nullptr && att->IsBasic() && att->Link() == nullptr);
        }
    }

    /// Evaluates the model's own options and takes the output's shape from the model.
    void TakeShape() {
        FOwn = FModel.OptCount();
        FModel.EvaluationRange(0, FOwn);
        FShape.LoadFromModel(&FModel, 0, 0);
        for (int i = 0; i < FShape.AttCount(); ++i) {
            FOutputPlaces.push_back(PlaceOf(FShape.Att(i)));
            FOwnOutputs.push_back(FShape.Att(i));
        }
    }

    /// The evaluators, one per thread, each on its own copy of the model.
    std::vector<std::unique_ptr<TOptionBatchEvaluator>> Evaluators(int AThreads) const {
        std::vector<std::unique_ptr<TOptionBatchEvaluator>> evaluators;
        for (int t = 0; t < AThreads; ++t)
            evaluators.push_back(std::make_unique<TOptionBatchEvaluator>(
                CopyWithoutOptions(FModel), FColumns, FStored, FOutputPlaces, FUtf8));
        return evaluators;
    }

    int Threads(size_t ATasks) const {
        const int threads = FSettings.Threads > 0
                                ? FSettings.Threads
                                : static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(threads, 1, std::max(1, static_cast<int>(ATasks)));
    }

    /// A writer of the model's own options, or of a copy's when given its output attributes.
    std::unique_ptr<TOptionBatchRows> Rows(const std::vector<TLumoAttribute*>& AOutputs) const {
        return std::make_unique<TOptionBatchRows>(AOutputs, FSettings, FType, FCopyNames);
    }
    /// Where the option names an 8-bit output cannot hold are counted, or none.
    TLossyNames* LossyNames() const { return FLossyNames; }

    /// The model's own selected options as rows of the output.
    void OwnRows(TBytes& AOut, TLossyNames* ALossy) const {
        const auto rows = Rows(FOwnOutputs);
        rows->CountLossyNames(ALossy);
        std::vector<std::uint32_t> cells(FOwnOutputs.size());
        for (int k = 0; k < FOwn; ++k) {
            if (!FModel.Selected(k))
                continue;
            for (size_t o = 0; o < cells.size(); ++o)
                cells[o] = TLumoOptData::ExportedCell(FOwnOutputs[o], k);
            rows->Row(AOut, FModel.Options().Strings(k), cells.data());
        }
    }
    const std::vector<TLumoAttribute*>& OwnOutputs() const { return FOwnOutputs; }
    /// The table's attribute columns (or rows, when options are in columns).
    size_t Columns() const { return FColumns.size(); }
    int Own() const { return FOwn; }
    const TLumoOptData& Shape() const { return FShape; }

    /// The folded names of the model's own options, for the check of repeated names.
    void OwnNames(std::vector<std::uint64_t>& ANames) const {
        for (int k = 0; k < FModel.OptCount(); ++k)
            ANames.push_back(FoldedHash(FModel.Options().Strings(k)));
    }

    /// The head of the output: the header line of a table, or the JSON form up to its options.
    std::string Head(bool ATransposed) const {
        std::string head;
        if (FSettings.Json) {
            const QString name = FModel.Name().isEmpty() ? FModel.ModelName() : FModel.Name();
            head = "{\"model\": ";
            AppendJsonString(head, name);
            head += ", \"attributes\": [";
            for (size_t i = 0; i < FOwnOutputs.size(); ++i) {
                if (i > 0)
                    head += ',';
                AppendJsonString(head, AttributePath(FOwnOutputs[i]));
            }
            head += "], \"options\": [";
            return head;
        }
        if (FSettings.Encoding == TTextEncoding::Utf8Bom)
            head = "\xEF\xBB\xBF";
        if (!ATransposed)
            return head; // the header line is the options' names
        const QChar sep = FSettings.Csv ? u',' : u'\t';
        QString line;
        for (int c = -1; c < FShape.ColCount(); ++c) {
            if (c >= 0)
                line += sep;
            const QString cell = FShape.GridText(-1, c);
            line += FSettings.Csv ? TLumoOptData::CsvCell(cell) : cell;
        }
        line += FSettings.LineEnd;
        const QByteArray bytes =
            EncodeText(line, FSettings.Encoding == TTextEncoding::Utf8Bom ? TTextEncoding::Utf8
                                                                          : FSettings.Encoding);
        head.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        return head;
    }

private:
    TLumoModel& FModel;
    const TOptionBatchSettings& FSettings;
    const QByteArray& FTable;
    const char* FData;
    qsizetype FSize;
    bool FBom = false;
    qsizetype FStart = 0;
    bool FUtf8 = true;
    bool FCopyNames = true;
    TOptDataType FType = odtOne;
    std::vector<const TLumoAttribute*> FAll;
    std::vector<int> FColumns;
    std::vector<bool> FStored;
    int FOwn = 0;
    TLumoOptData FShape;
    std::vector<int> FOutputPlaces;
    std::vector<TLumoAttribute*> FOwnOutputs;
    TLossyNames* FLossyNames; // not owned
};

/// Gives the output to the sink: JSON options follow one another with ", ", the first one
/// overall with nothing before it.
class TOutput {
public:
    TOutput(const TByteSink& ASink, bool AJson) : FSink(ASink), FFirst(AJson) {}
    void Give(std::string_view ABytes) {
        if (!ABytes.empty())
            FSink(QByteArray::fromRawData(ABytes.data(), static_cast<qsizetype>(ABytes.size())));
    }
    void GiveRows(std::string_view ARows) {
        if (FFirst && !ARows.empty()) {
            ARows.remove_prefix(2);
            FFirst = false;
        }
        Give(ARows);
    }

private:
    const TByteSink& FSink;
    bool FFirst;
};

// --- Options in rows

/// What one piece of the table gives.
struct TPiece {
    qsizetype From = 0;
    qsizetype To = 0;
    TBytes Out;
    std::vector<std::uint64_t> Names; // folded name hashes, unless every option is new
    TNames Grouped;                   // those hashes grouped, when looked at after the output
    qsizetype Rows = 0;
    bool Failed = false;     // a cell gives no value: the import's error is to be told
    qsizetype FailedRow = 0; // the row of that cell within the piece
    bool Ascii = true;
    TLossyNames Lossy; // option names the output cannot hold
    std::atomic<bool> Done{false};
};

/// One thread's share when options are in rows: its evaluator and writer, and per combination
/// of basic values the text after a row's name, made once.
class TRowsWorker {
public:
    TRowsWorker(std::unique_ptr<TOptionBatchEvaluator> AEvaluator, const TBatch& ABatch)
        : FEval(std::move(AEvaluator)), FRows(ABatch.Rows(FEval->Outputs())),
          FColumns(ABatch.Columns()), FCsv(ABatch.Settings().Csv), FJson(ABatch.Settings().Json),
          FCountLossy(ABatch.LossyNames() != nullptr) {}

    void Run(const char* AData, qsizetype ASize, TPiece& APiece, bool AHashNames) {
        const char* end = AData + ASize;
        const size_t places = FEval->Places();
        const size_t outputs = FEval->Outputs().size();
        constexpr int Rows = TOptionBatchEvaluator::MaxRows;
        // The output of a piece is about as long as its lines with the results added; the JSON
        // form names every value's attribute, some five times as long.
        APiece.Out.Reserve(static_cast<size_t>(APiece.To - APiece.From) * (FJson ? 6 : 2));
        std::vector<std::uint32_t> cells(static_cast<size_t>(Rows) * places);
        std::vector<std::uint32_t> out(static_cast<size_t>(Rows) * outputs);
        std::vector<std::uint32_t> keys(Rows);
        std::deque<std::string> held; // names that needed unquoting, for one batch
        const int wanted = static_cast<int>(FColumns) + 1;
        std::vector<std::string_view> rowCells(static_cast<size_t>(wanted));
        std::string scratch;
        TTableText& text = FEval->Text();
        FRows->CountLossyNames(FCountLossy ? &APiece.Lossy : nullptr);
        TRowCursor rows(AData, APiece.From, APiece.To, FCsv);
        while (!rows.AtEnd()) {
            // A batch of rows: read, the new ones evaluated, written.
            held.clear();
            FEntries.clear();
            int n = 0;
            qsizetype lines = 0; // the lines read, blank ones among them
            while (n < Rows && FEntries.size() < MaxEntries && !rows.AtEnd()) {
                TEntry entry;
                qsizetype next = 0;
                if (FKnown.Active() && rows.PeekRest(entry.Name, entry.Rest, next) &&
                    !IsBlankCell(entry.Name, text)) {
                    entry.Hash = TKnownRows::Hash(entry.Rest);
                    entry.Key = FKnown.Find(entry.Rest, entry.Hash);
                    if (entry.Key != TKnownRows::None) {
                        rows.Skip(next);
                        ++lines;
                        if (AHashNames)
                            APiece.Names.push_back(FoldedHash(entry.Name, text));
                        FEntries.push_back(entry);
                        continue;
                    }
                    entry.Remember = true;
                }
                std::uint32_t* row = cells.data() + static_cast<size_t>(n) * places;
                std::fill(row, row + places, 0);
                const qsizetype from = rows.Pos();
                const int count = rows.Next(rowCells.data(), wanted, scratch);
                ++lines;
                std::string_view name = count > 0 ? rowCells[0] : std::string_view();
                // A blank line makes no option.
                if (IsBlankCell(name, text) &&
                    IsBlankLine(LineAt(AData, from, rows.Pos()), FCsv, text))
                    continue;
                if (AHashNames)
                    APiece.Names.push_back(FoldedHash(name, text));
                if (rows.Held(name))
                    name = held.emplace_back(name);
                for (int c = 1; c < count; ++c) {
                    const size_t column = static_cast<size_t>(c - 1);
                    if (!FEval->Reads(column))
                        continue;
                    std::uint32_t value = 0;
                    if (!FEval->Value(column, rowCells[static_cast<size_t>(c)], end, value)) {
                        APiece.Failed = true;
                        APiece.FailedRow = APiece.Rows + lines - 1;
                        return;
                    }
                    // A later column of the same attribute wins, as in the import.
                    if (FEval->Target(column) >= 0)
                        row[FEval->Target(column)] = value;
                }
                // Cells missing at the end of the line are empty cells: any value.
                for (int c = std::max(count, 1); c < wanted; ++c)
                    if (const int target = FEval->Target(static_cast<size_t>(c - 1)); target >= 0)
                        row[target] = TOptionBatchEvaluator::AnyValue;
                entry.Name = name;
                entry.Row = n++;
                FEntries.push_back(entry);
            }
            FEval->Evaluate(cells.data(), n, out.data(), keys.data());
            for (const TEntry& entry : FEntries) {
                FRows->Name(APiece.Out, entry.Name, text);
                if (entry.Row < 0) {
                    const TSpan& span = FTexts[entry.Key];
                    APiece.Out.Put(std::string_view(FArena).substr(span.From, span.Size));
                    continue;
                }
                const auto k = static_cast<size_t>(entry.Row);
                const std::uint32_t* values = out.data() + k * outputs;
                const std::uint32_t key = keys[k];
                if (key == TOptionBatchEvaluator::NoCombination) {
                    FRows->Values(APiece.Out, values);
                    continue;
                }
                // Rows of the same basic values have the same text after their name.
                if (key >= FTexts.size())
                    FTexts.resize(key + 1);
                TSpan& span = FTexts[key];
                if (span.Size == 0) {
                    TBytes one;
                    FRows->Values(one, values);
                    span.From = FArena.size();
                    span.Size = one.View().size();
                    FArena += one.View();
                }
                APiece.Out.Put(std::string_view(FArena).substr(span.From, span.Size));
                if (entry.Remember)
                    FKnown.Add(entry.Rest, entry.Hash, key);
            }
            APiece.Rows += lines;
        }
    }

private:
    struct TSpan {
        size_t From = 0;
        size_t Size = 0;
    };
    /// A row of a batch: evaluated in it, or met before.
    struct TEntry {
        std::string_view Name;
        int Row = -1;                         // its place among the rows evaluated
        std::uint32_t Key = TKnownRows::None; // the combination of a row met before
        std::string_view Rest;                // the line after the name, when it was looked up
        std::uint64_t Hash = 0;
        bool Remember = false; // looked up and not found: remembered once evaluated
    };
    // Rows per batch, those met before among them.
    static constexpr size_t MaxEntries = 4 * TOptionBatchEvaluator::MaxRows;
    std::unique_ptr<TOptionBatchEvaluator> FEval;
    std::unique_ptr<TOptionBatchRows> FRows;
    size_t FColumns; // the table's attribute columns
    bool FCsv;
    bool FJson;
    bool FCountLossy;
    std::vector<TSpan> FTexts; // per combination of basic values
    std::string FArena;
    TKnownRows FKnown;
    std::vector<TEntry> FEntries;
};

bool EvaluateRows(TBatch& ABatch, const TByteSink& ASink) {
    const TOptionBatchSettings& settings = ABatch.Settings();
    const char* data = ABatch.Data();
    const qsizetype size = ABatch.Size();
    if (ABatch.Start() >= size)
        return false;
    const qsizetype body = NextLineStart(data, ABatch.Start(), size);

    // The table in pieces of whole lines, taken in turn by the threads.
    std::deque<TPiece> pieces;
    for (qsizetype from = body; from < size;) {
        const qsizetype to = NextLineStart(data, std::min(from + PieceBytes, size) - 1, size);
        pieces.emplace_back();
        pieces.back().From = from;
        pieces.back().To = std::max(to, from + 1);
        from = pieces.back().To;
    }
    const int threads = ABatch.Threads(pieces.size());

    // Whether the table is all ASCII and, unless every option is a new one, the options' names
    // must be known before anything is written that cannot be taken back. Options that name one
    // another or the model's own options (letter case aside) write into them: only the general
    // reader does that. A sink that can take back what it was given gets the output as it is
    // made, the names looked at on the way, and the table is taken to be UTF-8 unless its
    // header says otherwise.
    const bool ahead =
        !settings.Rewindable || !IsAscii(data + ABatch.Start(), body - ABatch.Start());
    const bool hashNames = !settings.SaveAll && ahead;
    std::vector<TNames> names(hashNames ? pieces.size() : 0);
    std::vector<char> ascii(pieces.size(), 1);
    std::vector<char> otherNames(pieces.size(), 0); // names outside ASCII, read as UTF-8
    auto hash = [&](size_t i, TTableText& ADecode) {
        TNameCursor rows(data, pieces[i].From, pieces[i].To, settings.Csv);
        std::vector<std::uint64_t> hashes;
        hashes.reserve(static_cast<size_t>(pieces[i].To - pieces[i].From) / 16);
        while (!rows.AtEnd()) {
            const std::string_view name = rows.Next();
            if (!IsAscii(name.data(), static_cast<qsizetype>(name.size())))
                otherNames[i] = 1;
            // A blank line makes no option.
            if (IsBlankCell(name, ADecode) && IsBlankLine(rows.Line(), settings.Csv, ADecode))
                continue;
            hashes.push_back(FoldedHash(name, ADecode));
        }
        names[i].Group(hashes);
    };
    {
        std::deque<TTableText> decoders; // one per thread: a decoder is not made in a moment
        for (int t = 0; t < threads; ++t)
            decoders.emplace_back(true);
        if (ahead)
            RunTasks(pieces.size(), threads, [&](size_t i, int t) {
                ascii[i] = IsAscii(data + pieces[i].From, pieces[i].To - pieces[i].From) ? 1 : 0;
                if (hashNames)
                    hash(i, decoders[static_cast<size_t>(t)]);
            });
    }
    ABatch.DecideEncoding(IsAscii(data + ABatch.Start(), body - ABatch.Start()) &&
                          std::find(ascii.begin(), ascii.end(), 0) == ascii.end());
    TTableText text(ABatch.Utf8());
    if (hashNames) {
        // Names outside ASCII of a table in the 8-bit code page, read again as such.
        if (!ABatch.Utf8())
            for (size_t i = 0; i < pieces.size(); ++i)
                if (otherNames[i])
                    hash(i, text);
        TNames own;
        std::vector<std::uint64_t> ownHashes;
        ABatch.OwnNames(ownHashes);
        own.Group(ownHashes);
        std::vector<const TNames*> all{&own};
        for (const TNames& part : names)
            all.push_back(&part);
        if (AnyRepeated(all, threads))
            return false;
    }

    // The header line names the attributes exactly as the import names them.
    {
        TRowCursor header(data, ABatch.Start(), body, settings.Csv);
        std::vector<std::string_view> cells(1 << 16);
        std::string scratch;
        const int count = header.Next(cells.data(), static_cast<int>(cells.size()), scratch);
        if (count == static_cast<int>(cells.size()))
            return false; // more columns than any model has attributes
        QStringList attributes;
        for (int c = 1; c < count; ++c)
            attributes << text.Decode(cells[static_cast<size_t>(c)]);
        ABatch.NameAttributes(attributes);
    }
    ABatch.TakeShape();

    // From here on the output goes out as it comes, in the table's order; a cell that gives no
    // value ends the evaluation with the import's error.
    TOutput output(ASink, settings.Json);
    output.Give(ABatch.Head(true));
    TLossyNames lossy; // the names in the order they are written
    {
        TBytes own;
        ABatch.OwnRows(own, &lossy);
        output.GiveRows(own.View());
    }
    // Copies of the model are made and freed on this thread: model objects live on one thread.
    std::vector<std::unique_ptr<TRowsWorker>> workers;
    for (auto& evaluator : ABatch.Evaluators(threads))
        workers.push_back(std::make_unique<TRowsWorker>(std::move(evaluator), ABatch));
    qsizetype done = 0;
    qsizetype read = 0;
    size_t written = 0; // pieces given to the output
    size_t failed = pieces.size();
    TBytesPool buffers;
    RunTasks(
        pieces.size(), threads,
        [&](size_t i, int t) {
            pieces[i].Out = buffers.Take();
            workers[static_cast<size_t>(t)]->Run(data, size, pieces[i],
                                                 !ahead && !settings.SaveAll);
            if (!ahead) {
                pieces[i].Ascii = IsAscii(data + pieces[i].From, pieces[i].To - pieces[i].From);
                // Grouped here, on the threads, for the check of repeated names at the end.
                if (!settings.SaveAll) {
                    pieces[i].Grouped.Group(pieces[i].Names);
                    std::vector<std::uint64_t>().swap(pieces[i].Names);
                }
            }
            pieces[i].Done = true;
        },
        [&](size_t i) {
            // Progress in options, the total foreseen from the bytes read so far.
            done += pieces[i].Rows;
            read += pieces[i].To - pieces[i].From;
            if (settings.Progress)
                settings.Progress(done, read > 0 ? done * (size - body) / read : done);
        },
        [&] {
            for (; written < pieces.size() && failed == pieces.size() && pieces[written].Done;
                 ++written) {
                if (pieces[written].Failed) {
                    failed = written;
                    break;
                }
                output.GiveRows(pieces[written].Out.View());
                buffers.Give(std::move(pieces[written].Out));
                lossy.Append(pieces[written].Lossy);
            }
        });
    workers.clear();
    if (!ahead) {
        // What was taken for granted: a table in UTF-8, and no repeated names.
        bool all = true;
        for (const TPiece& piece : pieces)
            all = all && piece.Ascii;
        if (!all && !ABatch.Bom() &&
            !IsValidUtf8(QByteArray::fromRawData(data + ABatch.Start(), size - ABatch.Start())))
            return false;
        if (!settings.SaveAll) {
            TNames own;
            std::vector<std::uint64_t> ownHashes;
            ABatch.OwnNames(ownHashes);
            own.Group(ownHashes);
            std::vector<const TNames*> all2{&own};
            for (const TPiece& piece : pieces)
                all2.push_back(&piece.Grouped);
            if (AnyRepeated(all2, threads))
                return false;
        }
    }
    if (failed < pieces.size()) {
        // A table taken for UTF-8 must be one before a cell it could not read is reported.
        if (!ahead && !ABatch.Bom() && !IsAscii(data + ABatch.Start(), size - ABatch.Start()) &&
            !IsValidUtf8(QByteArray::fromRawData(data + ABatch.Start(), size - ABatch.Start())))
            return false;
        // The line of the cell: the rows before it, counted.
        qsizetype line = 1 + pieces[failed].FailedRow;
        for (size_t i = 0; i < failed; ++i) {
            TRowCursor rows(data, pieces[i].From, pieces[i].To, settings.Csv);
            std::string scratch;
            for (; !rows.AtEnd(); ++line)
                rows.Next(nullptr, 0, scratch);
        }
        // As lumo-cli's general reader reads the table, in its parts.
        TOptionStreamSettings stream;
        stream.Csv = settings.Csv;
        ReadTableRow(ABatch.Model(), ABatch.Table(), stream, static_cast<int>(line));
        // The import reads the cell after all (a table taken for UTF-8 that is not): the
        // general reader takes the table.
        return false;
    }
    if (settings.Json)
        output.Give("]}\n");
    if (ABatch.LossyNames() != nullptr)
        ABatch.LossyNames()->Append(lossy);
    return true;
}

// --- Options in columns

/// Sets of values read on one thread, numbered for every thread: a set is held by each copy of
/// the model under a number of its own.
class TSharedSets {
public:
    static constexpr std::uint32_t Mark = 0x80000000u;
    std::uint32_t Token(int APlace, const QString& AValue) {
        const std::lock_guard<std::mutex> lock(FMutex);
        const auto key = std::make_pair(APlace, AValue);
        const auto it = FIds.find(key);
        if (it != FIds.end())
            return it->second;
        const std::uint32_t token = Mark | static_cast<std::uint32_t>(FValues.size());
        FValues.push_back(key);
        FIds.emplace(key, token);
        return token;
    }
    std::pair<int, QString> Value(std::uint32_t AToken) {
        const std::lock_guard<std::mutex> lock(FMutex);
        return FValues[AToken & ~Mark];
    }

private:
    std::mutex FMutex;
    std::map<std::pair<int, QString>, std::uint32_t> FIds;
    std::vector<std::pair<int, QString>> FValues;
};

/// Cells held in two bytes each, read by index: most cells are single values (a character of
/// the value form); the others (a set's number) are kept apart by their index.
class TCompactCells {
public:
    static constexpr std::uint32_t Wide = 0xFFFF;
    void Reserve(size_t ACount) { FCells.reserve(ACount); }
    [[gnu::always_inline]] void Add(std::uint32_t ACell) {
        if (ACell >= Wide) [[unlikely]]
            AddWide(ACell);
        FCells.push_back(static_cast<std::uint16_t>(std::min(ACell, Wide)));
    }
    std::uint32_t At(size_t AIndex) const {
        const std::uint32_t cell = FCells[AIndex];
        return cell != Wide ? cell : FWide.at(AIndex);
    }

private:
    [[gnu::noinline]] void AddWide(std::uint32_t ACell) { FWide.emplace(FCells.size(), ACell); }

    std::vector<std::uint16_t> FCells;
    std::unordered_map<size_t, std::uint32_t> FWide;
};

/// A stretch of a line of a table whose options are in columns, read on one thread: from a
/// cell's start to just after a separator (or the line's end).
struct TSegment {
    std::string_view Bytes;
    qsizetype First = 0; // the number of its first cell among the line's values
    qsizetype Cells = 0;
    TCompactCells Values;                // per cell, for a line of a named attribute
    std::vector<std::string_view> Names; // per cell, for the header line
    std::deque<std::string> Held;        // names that needed unquoting
    TNames Grouped;                      // the names folded, hashed and grouped
    bool Failed = false;
};

/// One line of a table whose options are in columns: its segments.
struct TColumnLine {
    std::string_view Bytes;
    std::vector<TSegment> Segments;
    qsizetype Cells = 0; // cells after the first
    /// The segment holding value AIndex (segments are in order).
    const TSegment* SegmentOf(qsizetype AIndex) const {
        auto it =
            std::upper_bound(Segments.begin(), Segments.end(), AIndex,
                             [](qsizetype AI, const TSegment& ASeg) { return AI < ASeg.First; });
        return it == Segments.begin() ? nullptr : &*(it - 1);
    }
};

// Bytes of a line per segment.
constexpr size_t SegmentBytes = 256 * 1024;

/// Cuts ARest (a line after its first cell) into segments that start at cells: after a tab, or
/// after a comma outside double quotes.
std::vector<TSegment> Segments(std::string_view ARest, bool ACsv) {
    std::vector<TSegment> segments;
    size_t from = 0;
    bool quoted = false; // at position scanned, for comma-separated lines
    size_t scanned = 0;
    while (from < ARest.size()) {
        size_t cut = ARest.size();
        if (ARest.size() - from > SegmentBytes) {
            size_t at = from + SegmentBytes;
            if (!ACsv) {
                const size_t tab = ARest.find('\t', at);
                cut = tab == std::string_view::npos ? ARest.size() : tab + 1;
            } else {
                // The quotes before the cut tell whether it stands inside a cell in quotes.
                for (; scanned < at; ++scanned)
                    if (ARest[scanned] == '"')
                        quoted = !quoted;
                for (; at < ARest.size(); ++at) {
                    if (ARest[at] == '"')
                        quoted = !quoted;
                    else if (ARest[at] == ',' && !quoted)
                        break;
                }
                scanned = std::min(at + 1, ARest.size());
                cut = scanned;
            }
        }
        segments.emplace_back();
        segments.back().Bytes = ARest.substr(from, cut - from);
        from = cut;
    }
    return segments;
}

bool EvaluateColumns(TBatch& ABatch, const TByteSink& ASink) {
    const TOptionBatchSettings& settings = ABatch.Settings();
    const char* data = ABatch.Data();
    const char* end = data + ABatch.Size();
    int threads = ABatch.Threads(static_cast<size_t>(ABatch.Size() / SegmentBytes + 1));
    std::vector<TColumnLine> lines;
    bool ascii = false;
    {
        std::vector<std::string_view> cut;
        ascii = CutLines(data, ABatch.Start(), ABatch.Size(), threads, cut);
        for (const std::string_view line : cut) {
            lines.emplace_back();
            lines.back().Bytes = line;
        }
    }
    if (lines.empty())
        return false;
    ABatch.DecideEncoding(ascii);
    TTableText text(ABatch.Utf8());
    // The first cell of each line: the line's values follow it. That of each further line names
    // an attribute, as the import names it.
    // A blank line makes no row.
    std::vector<bool> blank(lines.size(), false);
    {
        QStringList names;
        for (size_t i = 0; i < lines.size(); ++i) {
            TCellCursor cells(lines[i].Bytes, settings.Csv);
            std::string_view cell;
            std::string scratch;
            const bool first = cells.Next(cell, scratch);
            if (i > 0) {
                blank[i] = !first || (IsBlankCell(cell, text) &&
                                      IsBlankLine(lines[i].Bytes, settings.Csv, text));
                names << (first ? text.Decode(cell) : QString());
            }
            const size_t rest = std::min(cells.Pos(), lines[i].Bytes.size());
            lines[i].Segments = Segments(lines[i].Bytes.substr(rest), settings.Csv);
        }
        ABatch.NameAttributes(names, std::vector<bool>(blank.begin() + 1, blank.end()));
    }
    ABatch.TakeShape();
    auto evaluators = ABatch.Evaluators(threads);
    TSharedSets sets;

    // The segments of every line read on the threads: the options' names, or an attribute's
    // values.
    std::vector<std::pair<size_t, size_t>> tasks; // line, segment
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t g = 0; g < lines[i].Segments.size(); ++g)
            tasks.emplace_back(i, g);
    const bool hashNames = !settings.SaveAll;
    // Per thread, the hashes of the names of a segment before they are grouped.
    std::vector<std::vector<std::uint64_t>> hashes(static_cast<size_t>(threads));
    RunTasks(tasks.size(), threads, [&](size_t k, int t) {
        const auto [i, g] = tasks[k];
        TSegment& segment = lines[i].Segments[g];
        TOptionBatchEvaluator& eval = *evaluators[static_cast<size_t>(t)];
        const size_t row = i - 1;
        TCellCursor cells(segment.Bytes, settings.Csv);
        TTabCells tabs(segment.Bytes);
        std::string_view cell;
        std::string scratch;
        // Room for as many cells as the segment can hold at two bytes each: the vectors do not
        // move as they grow, and room never reached costs nothing.
        const size_t most = segment.Bytes.size() / 2 + 2;
        if (i == 0) {
            segment.Names.reserve(most);
            if (hashNames)
                hashes[static_cast<size_t>(t)].clear();
        } else if (eval.Reads(row)) {
            segment.Values.Reserve(most);
        }
        if (i == 0 && !settings.Csv) {
            // The options' names of a tab-separated header line.
            tabs.ForEach([&](std::string_view AName) {
                ++segment.Cells;
                segment.Names.push_back(AName);
                if (hashNames)
                    hashes[static_cast<size_t>(t)].push_back(FoldedHash(AName, eval.Text()));
                return true;
            });
        } else if (!settings.Csv && !eval.Reads(row)) {
            // A tab-separated line of no attribute: only its cells counted.
            tabs.ForEach([&](std::string_view) {
                ++segment.Cells;
                return true;
            });
        } else if (!settings.Csv) {
            // The bulk of the table: values of tab-separated lines.
            const int target = eval.Target(row);
            segment.Failed = !tabs.ForEach([&](std::string_view AText) {
                ++segment.Cells;
                std::uint32_t value = 0;
                if (!eval.Value(row, AText, end, value))
                    return false;
                if (value >= 0x10000 && target >= 0)
                    value = sets.Token(target, eval.ValueText(target, value));
                segment.Values.Add(value);
                return true;
            });
        } else {
            // Comma-separated lines, cell by cell.
            while (cells.Next(cell, scratch)) {
                ++segment.Cells;
                if (i == 0) {
                    if (!cell.empty() && cell.data() == scratch.data())
                        cell = segment.Held.emplace_back(cell);
                    segment.Names.push_back(cell);
                    if (hashNames)
                        hashes[static_cast<size_t>(t)].push_back(FoldedHash(cell, eval.Text()));
                } else if (eval.Reads(row)) {
                    std::uint32_t value = 0;
                    if (!eval.Value(row, cell, end, value)) {
                        segment.Failed = true;
                        return;
                    }
                    if (value >= 0x10000 && eval.Target(row) >= 0)
                        value =
                            sets.Token(eval.Target(row), eval.ValueText(eval.Target(row), value));
                    segment.Values.Add(value);
                }
            }
        }
        // The names grouped here, on the threads, for the check of repeated names.
        if (i == 0 && hashNames) {
            segment.Grouped.Group(hashes[static_cast<size_t>(t)]);
        }
    });
    // The options so far after each line: a line's cells missing before that count are empty
    // cells (any value), those of options that only later lines add stay undefined, as the
    // import reads them.
    qsizetype options = 0;
    std::vector<qsizetype> optionsSoFar;
    for (size_t i = 0; i < lines.size(); ++i) {
        TColumnLine& line = lines[i];
        for (TSegment& segment : line.Segments) {
            if (segment.Failed)
                return false;
            segment.First = line.Cells;
            line.Cells += segment.Cells;
        }
        if (!blank[i])
            options = std::max(options, line.Cells);
        optionsSoFar.push_back(options);
    }
    if (hashNames) {
        // Options beyond the header's names have empty names.
        std::vector<std::uint64_t> own;
        ABatch.OwnNames(own);
        for (qsizetype j = lines[0].Cells; j < options; ++j)
            own.push_back(FoldedHash(QString()));
        TNames ownNames;
        ownNames.Group(own);
        std::vector<const TNames*> all{&ownNames};
        for (const TSegment& segment : lines[0].Segments)
            all.push_back(&segment.Grouped);
        if (AnyRepeated(all, threads))
            return false;
    }

    // Pieces of options evaluated on the threads. An option of single basic values keeps only
    // the number of their combination: every option of that combination has its outputs, kept
    // once. The outputs of other options (sets, any value, undefined among their values) are
    // kept with their piece. A set of values is kept under a number every thread knows.
    const size_t outputs = ABatch.OwnOutputs().size();
    const size_t pieceCount = static_cast<size_t>((options + PieceOptions - 1) / PieceOptions);
    constexpr std::uint32_t Other = 0x80000000u; // an option's outputs kept with its piece
    std::unique_ptr<std::uint32_t[]> kinds(new std::uint32_t[static_cast<size_t>(options)]);
    std::vector<TCompactCells> others(pieceCount);
    const size_t combinations = evaluators.front()->Combinations();
    std::unique_ptr<std::atomic<std::uint32_t>[]> combined(
        new std::atomic<std::uint32_t>[std::max<size_t>(combinations * outputs, 1)]);
    for (size_t i = 0; i < combinations * outputs; ++i)
        combined[i].store(TOptionBatchEvaluator::NoCombination, std::memory_order_relaxed);
    std::vector<std::unordered_map<std::uint32_t, std::uint32_t>> ownSets(
        static_cast<size_t>(threads)); // per thread: sets by number
    auto ownCell = [&](int AThread, std::uint32_t AToken) {
        auto& own = ownSets[static_cast<size_t>(AThread)];
        auto it = own.find(AToken);
        if (it == own.end()) {
            const auto [place, set] = sets.Value(AToken);
            it = own.emplace(AToken, evaluators[static_cast<size_t>(AThread)]->CellOf(place, set))
                     .first;
        }
        return it->second;
    };
    qsizetype done = 0;
    RunTasks(
        pieceCount, threads,
        [&](size_t p, int t) {
            TOptionBatchEvaluator& eval = *evaluators[static_cast<size_t>(t)];
            const size_t places = eval.Places();
            constexpr int Rows = TOptionBatchEvaluator::MaxRows;
            std::vector<std::uint32_t> cells(static_cast<size_t>(Rows) * places);
            std::vector<std::uint32_t> values(static_cast<size_t>(Rows) * outputs);
            std::vector<std::uint32_t> keys(static_cast<size_t>(Rows));
            auto shared = [&](size_t AOutput, std::uint32_t AValue) {
                if (AValue < 0x10000)
                    return AValue;
                const int place = eval.OutputPlace(AOutput);
                return sets.Token(place, eval.ValueText(place, AValue));
            };
            const qsizetype first = static_cast<qsizetype>(p) * PieceOptions;
            const qsizetype last = std::min(options, first + PieceOptions);
            std::uint32_t otherCount = 0;
            for (qsizetype from = first; from < last; from += Rows) {
                const int n = static_cast<int>(std::min<qsizetype>(Rows, last - from));
                std::fill(cells.begin(), cells.begin() + static_cast<qsizetype>(n) * places, 0);
                // A later line of the same attribute wins, as in the import.
                for (size_t i = 1; i < lines.size(); ++i) {
                    const int target = eval.Target(i - 1);
                    if (target < 0)
                        continue;
                    const TColumnLine& line = lines[i];
                    const qsizetype anyTo = std::min(from + n, optionsSoFar[i]);
                    for (qsizetype j = std::max(from, line.Cells); j < anyTo; ++j)
                        cells[static_cast<size_t>(j - from) * places +
                              static_cast<size_t>(target)] = TOptionBatchEvaluator::AnyValue;
                    // The values of the segments the rows lie in, segment by segment.
                    const TSegment* segment = line.SegmentOf(from);
                    const TSegment* const segmentsEnd = line.Segments.data() + line.Segments.size();
                    std::uint32_t* const column = cells.data() + target;
                    for (qsizetype j = from;
                         segment != nullptr && segment != segmentsEnd && j < from + n;) {
                        const qsizetype segmentEnd = segment->First + segment->Cells;
                        if (j >= segmentEnd) {
                            ++segment;
                            continue;
                        }
                        for (const qsizetype to = std::min(from + n, segmentEnd); j < to; ++j) {
                            std::uint32_t value =
                                segment->Values.At(static_cast<size_t>(j - segment->First));
                            if (value & TSharedSets::Mark)
                                value = ownCell(t, value);
                            column[static_cast<size_t>(j - from) * places] = value;
                        }
                    }
                }
                eval.Evaluate(cells.data(), n, values.data(), keys.data());
                for (int k = 0; k < n; ++k) {
                    const std::uint32_t key = keys[static_cast<size_t>(k)];
                    const std::uint32_t* out = values.data() + static_cast<size_t>(k) * outputs;
                    if (key != TOptionBatchEvaluator::NoCombination && key < combinations) {
                        kinds[static_cast<size_t>(from + k)] = key;
                        std::atomic<std::uint32_t>* known = combined.get() + key * outputs;
                        // The first option of a combination gives its outputs; an option of the
                        // same one on another thread may give them too, the same.
                        if (outputs > 0 && known[outputs - 1].load(std::memory_order_acquire) ==
                                               TOptionBatchEvaluator::NoCombination) {
                            for (size_t o = 0; o < outputs; ++o)
                                known[o].store(shared(o, out[o]), std::memory_order_release);
                        }
                        continue;
                    }
                    kinds[static_cast<size_t>(from + k)] = Other | otherCount++;
                    for (size_t o = 0; o < outputs; ++o)
                        others[p].Add(shared(o, out[o]));
                }
            }
        },
        [&](size_t p) {
            done += std::min(options, static_cast<qsizetype>(p + 1) * PieceOptions) -
                    static_cast<qsizetype>(p) * PieceOptions;
            if (settings.Progress)
                settings.Progress(done, options);
        });

    // The output, written in order as it is made on the threads: the options' part of each line
    // (the header line first, then one line per output attribute), piece by piece, or the
    // options' objects of the JSON form.
    std::vector<std::unique_ptr<TOptionBatchRows>> writers;
    for (int t = 0; t < threads; ++t)
        writers.push_back(ABatch.Rows(evaluators[static_cast<size_t>(t)]->Outputs()));
    const size_t lineCount = settings.Json ? 1 : outputs + 1;
    struct TPart {
        TBytes Text;
        TLossyNames Lossy; // option names of the header line the output cannot hold
        std::atomic<bool> Done{false};
    };
    std::deque<TPart> texts(lineCount * pieceCount);
    TBytesPool buffers;
    TOutput output(ASink, settings.Json);
    output.Give(ABatch.Head(false));
    const auto ownRows = ABatch.Rows(ABatch.OwnOutputs());
    TLossyNames lossy; // the names in the order they are written
    ownRows->CountLossyNames(ABatch.LossyNames() != nullptr ? &lossy : nullptr);
    std::vector<int> own;
    for (int k = 0; k < ABatch.Own(); ++k)
        if (ABatch.Model().Selected(k))
            own.push_back(k);
    // What goes before a line's options: its head and the model's own options; and after them.
    auto lineStart = [&](size_t ALine) {
        TBytes start;
        if (settings.Json) {
            std::vector<std::uint32_t> cells(outputs);
            for (const int k : own) {
                for (size_t o = 0; o < outputs; ++o)
                    cells[o] = TLumoOptData::ExportedCell(ABatch.OwnOutputs()[o], k);
                ownRows->Row(start, ABatch.Model().Options().Strings(k), cells.data());
            }
            output.GiveRows(start.View());
            return;
        }
        ownRows->NameCell(start, ABatch.Shape().GridText(static_cast<int>(ALine) - 1, -1));
        for (const int k : own) {
            if (ALine == 0) {
                start.Put(settings.Csv ? ',' : '\t');
                ownRows->OptionNameCell(start, ABatch.Model().Options().Strings(k));
            } else {
                ownRows->Cell(start, ALine - 1,
                              TLumoOptData::ExportedCell(ABatch.OwnOutputs()[ALine - 1], k));
            }
        }
        output.Give(start.View());
    };
    auto lineEnd = [&](size_t) {
        if (settings.Json)
            return;
        TBytes end;
        ownRows->LineEnd(end);
        output.Give(end.View());
    };
    size_t written = 0;
    lineStart(0);
    RunTasks(
        texts.size(), threads,
        [&](size_t k, int t) {
            const size_t line = k / pieceCount;
            const size_t p = k % pieceCount;
            TOptionBatchRows& rows = *writers[static_cast<size_t>(t)];
            rows.CountLossyNames(line == 0 && ABatch.LossyNames() != nullptr ? &texts[k].Lossy
                                                                             : nullptr);
            TTableText& names = evaluators[static_cast<size_t>(t)]->Text();
            TBytes& out = texts[k].Text;
            out = buffers.Take();
            const qsizetype first = static_cast<qsizetype>(p) * PieceOptions;
            const qsizetype last = std::min(options, first + PieceOptions);
            out.Reserve(static_cast<size_t>(last - first) * (settings.Json ? 64 : 8));
            const TColumnLine& header = lines[0];
            const TSegment* segment = header.SegmentOf(first);
            const TSegment* segments = header.Segments.data();
            // The name of option j, the options taken in order: a cursor over the segments.
            auto name = [&](qsizetype j) {
                while (segment != nullptr && j >= segment->First + segment->Cells)
                    segment =
                        segment + 1 < segments + header.Segments.size() ? segment + 1 : nullptr;
                return segment != nullptr ? segment->Names[static_cast<size_t>(j - segment->First)]
                                          : std::string_view();
            };
            auto cell = [&](size_t o, qsizetype j) {
                const std::uint32_t kind = kinds[static_cast<size_t>(j)];
                const std::uint32_t v =
                    kind & Other ? others[static_cast<size_t>(j / PieceOptions)].At(
                                       (kind & ~Other) * outputs + o)
                                 : combined[kind * outputs + o].load(std::memory_order_relaxed);
                return v & TSharedSets::Mark ? ownCell(t, v) : v;
            };
            if (settings.Json) {
                std::vector<std::uint32_t> values(outputs);
                for (qsizetype j = first; j < last; ++j) {
                    for (size_t o = 0; o < outputs; ++o)
                        values[o] = cell(o, j);
                    rows.Row(out, name(j), names, values.data());
                }
            } else if (line == 0) {
                // Names in ASCII of a tab-separated header are written as they stand, one tab
                // apart: the piece's part of the header line is copied whole.
                qsizetype j = first;
                if (!settings.Csv && last <= header.Cells && first < last) {
                    // Looked up apart from the cursor, which stays at the piece's first name.
                    auto nameAt = [&](qsizetype j) {
                        const TSegment* at = header.SegmentOf(j);
                        return at->Names[static_cast<size_t>(j - at->First)];
                    };
                    const std::string_view from = nameAt(first);
                    const std::string_view to = nameAt(last - 1);
                    const std::string_view span(
                        from.data(), static_cast<size_t>(to.data() + to.size() - from.data()));
                    if (IsAscii(span.data(), static_cast<qsizetype>(span.size()))) {
                        out.Put('\t');
                        out.Put(span);
                        j = last;
                    }
                }
                for (; j < last; ++j) {
                    out.Put(settings.Csv ? ',' : '\t');
                    rows.NameCell(out, name(j), names);
                }
            } else {
                rows.Cells(out, line - 1, first, last,
                           [&](qsizetype j) { return cell(line - 1, j); });
            }
            texts[k].Done = true;
        },
        {},
        [&] {
            for (; written < texts.size() && texts[written].Done; ++written) {
                const size_t line = written / pieceCount;
                if (written % pieceCount == 0 && written > 0) {
                    lineEnd(line - 1);
                    lineStart(line);
                }
                if (settings.Json)
                    output.GiveRows(texts[written].Text.View());
                else
                    output.Give(texts[written].Text.View());
                buffers.Give(std::move(texts[written].Text));
                lossy.Append(texts[written].Lossy);
            }
        });
    if (pieceCount == 0)
        for (size_t line = 1; line < lineCount; ++line) {
            lineEnd(line - 1);
            lineStart(line);
        }
    lineEnd(lineCount - 1);
    if (settings.Json)
        output.Give("]}\n");
    if (ABatch.LossyNames() != nullptr)
        ABatch.LossyNames()->Append(lossy);
    return true;
}

} // namespace

bool EvaluateOptionBatch(TLumoModel& AModel, const QByteArray& ATable,
                         const TOptionBatchSettings& ASettings, const TByteSink& ASink,
                         TLossyNames* ALossyNames) {
    TBatch batch(AModel, ATable, ASettings, ALossyNames);
    return AModel.Settings().OptTranspose() ? EvaluateRows(batch, ASink)
                                            : EvaluateColumns(batch, ASink);
}

} // namespace lumo
