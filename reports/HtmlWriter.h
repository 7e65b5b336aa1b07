#pragma once
// Writers that turn report documents directly into a text document, without layout: TWriter
// holds the document's lines, THtmlWriter writes XHTML 1.0 Strict with drawings embedded as GIF
// data URIs. Several reports can go one after another into the same document.

#include "reports/Report.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace lumo {

/// A document being written as lines of text.
class TWriter {
public:
    TWriter();
    virtual ~TWriter();
    TWriter(const TWriter&) = delete;
    TWriter& operator=(const TWriter&) = delete;

    virtual void BeginDocument() {}
    virtual void EndDocument() {}
    virtual void BeginReport() {}
    virtual void EndReport() {}
    virtual void WriteRpt(TRpt* ARpt) = 0;
    /// Ends the document and returns it, every line followed by CR LF.
    virtual QString AsString();
    /// Stores the report, begins the document if needed and writes the report.
    virtual void WriteReport(TReport* AReport);
    /// Ends the document and saves it (UTF-8, CR LF), whole or not at all.
    virtual void WriteToFile(const QString& AFileName);
    /// Ends the document and writes it to the device (UTF-8, CR LF).
    void WriteToStream(QIODevice& AStream);

    /// Adds s to the last line.
    void Append(const QString& s);
    /// Adds s (when not empty) to the last line, then starts a new empty line.
    void WriteLn(const QString& s = QString());
    /// Ends the document when it has begun.
    void Finish();
    const QStringList& Lines() const { return FLines; }

protected:
    TReport* FReport = nullptr; // Not owned.
    QStringList FLines;
    bool FBegun = false;
};

/// XHTML 1.0 Strict in UTF-8.
class THtmlWriter : public TWriter {
public:
    /// AHtmlTitle: the document title (plain text; it is encoded here).
    explicit THtmlWriter(const QString& AHtmlTitle);

    int TreeIndent() const { return FTreeIndent; }
    void SetTreeIndent(int AIndent) { FTreeIndent = AIndent; }

    void BeginDocument() override;
    void EndDocument() override;
    void WriteRpt(TRpt* ARpt) override;
    void WriteReport(TReport* AReport) override;
    /// Saves as UTF-8 with a byte-order mark, lines ending with CR LF.
    void WriteToFile(const QString& AFileName) override;

private:
    void WriteChildren(TRptGroup* AGroup);
    void WriteText(TRptText* AText);
    void WriteTree(TRptTree* ATree);
    void WriteDraw(TRptDraw* ADraw);

    bool FInTable = false;
    bool FInLiner = false;
    int FTreeIndent = 2;
    QString FHtmlTitle;
    TColor FDefaultFontColor = clBlack;
};

/// Encodes a text for XHTML: "&", "<", ">", "'" and the double quote as entities, carriage
/// returns and line feeds as the character references "&#13;" and "&#10;"; other characters,
/// blanks and tabs included, stay.
QString HtmlEncode(const QString& AText);

} // namespace lumo
