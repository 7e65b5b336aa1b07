#pragma once
// A small model and output helpers for the model report tests.

#include "../model/ModelBuilders.h"

#include "base/Encoding.h"
#include "model/LumoModel.h"
#include "reports/HtmlWriter.h"
#include "reports/LumoRpt.h"
#include "reports/TextFormatter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace lumo::test {

/// The model of the report tests:
///   A (slab, srednji, dober; first bad, last good) = B + C
///     B (nizek, visok)
///     C (c0, c1, c2; an interval scale) = D + E
///       D (d0, d1)
///       E (e0, e1)
///   F (no function)
///     G (g0, g1, g2)
/// with every rule of A's and C's functions entered, and options O1..On (none by default).
struct TTestModel {
    std::unique_ptr<TLumoModel> Model = std::make_unique<TLumoModel>();
    TLumoAttribute *A, *B, *C, *D, *E, *F, *G;

    explicit TTestModel(int AOptions = 0) {
        TLumoAttribute* root = Model->Root();
        A = AddAtt(root, QStringLiteral("A"), 3);
        Names(A, {"slab", "srednji", "dober"});
        A->DiscreteScale()->DefaultCategory();
        B = AddAtt(A, QStringLiteral("B"), 2);
        Names(B, {"nizek", "visok"});
        C = AddAtt(A, QStringLiteral("C"), 3);
        Names(C, {"c0", "c1", "c2"});
        D = AddAtt(C, QStringLiteral("D"), 2);
        Names(D, {"d0", "d1"});
        E = AddAtt(C, QStringLiteral("E"), 2);
        Names(E, {"e0", "e1"});
        F = AddAtt(root, QStringLiteral("F"), 2);
        G = AddAtt(F, QStringLiteral("G"), 3);
        Names(G, {"g0", "g1", "g2"});
        TLumoFunction* fa = AddFunct(A);
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 3; ++c)
                Enter(fa, {b, c}, std::min(2, b + c));
        TLumoFunction* fc = AddFunct(C);
        for (int d = 0; d < 2; ++d)
            for (int e = 0; e < 2; ++e)
                Enter(fc, {d, e}, d + e);
        for (int o = 0; o < AOptions; ++o)
            Model->AddOption(QStringLiteral("O%1").arg(o + 1));
        Model->Modify();
    }

    static void Names(TLumoAttribute* AAtt, std::initializer_list<const char*> ANames) {
        int i = 0;
        for (const char* name : ANames)
            AAtt->DiscreteScale()->SetNames(i++, QString::fromUtf8(name));
    }

    /// Sets the basic values of option AOpt (value indexes of B, D, E, G).
    void SetOption(int AOpt, int b, int d, int e, int g = 0) {
        B->SetOptValue(AOpt, b);
        D->SetOptValue(AOpt, d);
        E->SetOptValue(AOpt, e);
        G->SetOptValue(AOpt, g);
        Model->Modify();
    }
};

inline const TReportContext& TestContext() {
    static const TReportContext context{QStringLiteral("test.lmo"), std::nullopt};
    return context;
}

/// The lines of all pages of the paginated text.
inline QStringList TextLines(TReport* AReport, int AWidth = 80, int AHeight = 0) {
    TTextFormatter fmt(AReport, TLengths{0, 0}, TLengths{AWidth, AHeight});
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    return lines;
}

/// The pages of the paginated text, each a list of lines.
inline std::vector<QStringList> TextPages(TReport* AReport, int AWidth, int AHeight) {
    TTextFormatter fmt(AReport, TLengths{0, 0}, TLengths{AWidth, AHeight});
    fmt.PrintReport();
    std::vector<QStringList> pages;
    for (int p = 1; p <= fmt.PageCount(); ++p)
        pages.push_back(fmt.Page(p)->Lines());
    return pages;
}

/// The tab-separated data lines, without the page header's line.
inline QStringList DataLines(TReport* AReport) {
    TDataFormatter fmt(AReport, TLengths{0, 0}, TLengths{0, 0});
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    if (!lines.isEmpty() && lines.front().startsWith(QStringLiteral("LUMO")))
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString HtmlOf(TReport* AReport) {
    THtmlWriter writer(QStringLiteral("Poročilo LUMO"));
    writer.WriteReport(AReport);
    return writer.AsString();
}

/// Empty when the document is well-formed XML, else the parser's complaint; the document is
/// also given to xmllint when it is installed.
inline QString XmlProblem(const QString& ADocument) {
    QXmlStreamReader reader(ADocument);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QString();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("report.html"));
    WriteFileAtomic(name, ADocument.toUtf8());
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), name});
    lint.waitForFinished(30000);
    if (lint.exitCode() != 0)
        return QString::fromUtf8(lint.readAllStandardError());
    return QString();
}

/// Every element of a group's subtree in pre-order.
inline void ForEachRpt(TRpt* ARpt, const std::function<void(TRpt*)>& AFn) {
    AFn(ARpt);
    if (auto* group = dynamic_cast<TRptGroup*>(ARpt))
        for (int i = 0; i < group->Count(); ++i)
            ForEachRpt(group->Rpt(i), AFn);
}

/// Every element of class T in the report body, in pre-order.
template <class T> std::vector<T*> FindAll(TRpt* ARpt) {
    std::vector<T*> found;
    ForEachRpt(ARpt, [&found](TRpt* r) {
        if (auto* t = dynamic_cast<T*>(r))
            found.push_back(t);
    });
    return found;
}

/// The first text element with this text, or none.
inline TRptText* FindText(TRpt* ARpt, const QString& AText) {
    for (TRptText* t : FindAll<TRptText>(ARpt))
        if (t->Text() == AText)
            return t;
    return nullptr;
}

/// The texts of a group's direct children joined by "|".
inline QString ChildTexts(TRptGroup* AGroup) {
    QStringList texts;
    for (int i = 0; i < AGroup->Count(); ++i)
        if (auto* t = dynamic_cast<TRptText*>(AGroup->Rpt(i)))
            texts << t->Text();
    return texts.join(QChar('|'));
}

} // namespace lumo::test
