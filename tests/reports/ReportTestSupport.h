#pragma once
// Small reports for the report engine's tests.

#include "reports/Report.h"

#include <memory>

namespace lumo::test {

/// A report with a plain black 10-point font and a one-pixel pen.
inline std::unique_ptr<TReport> MakeReport(const QString& ATitle = QStringLiteral("Test")) {
    const TFont font;
    const TPen pen;
    return TReport::CreateReport(ATitle, &font, &pen);
}

} // namespace lumo::test

#include "reports/Formatter.h"

#include <vector>

namespace lumo::test {

/// A character-grid device that records what is drawn: one unit is one character or one line.
class TRecordingFormatter : public TFormatter {
public:
    struct TDrawn {
        int Page;
        TRect Rect;
        QString Text; ///< the text; "<liner>", "<tree:code>" or "<graphic>" for the others
    };

    TRecordingFormatter(TReport* AReport, int AWidth, int AHeight)
        : TFormatter(AReport, TLengths{0, 0}, TLengths{AWidth, AHeight}) {}

    std::vector<TDrawn> Drawn;
    int PagesBegun = 0;

    /// The texts drawn on a page, in drawing order.
    QStringList TextsOn(int APage) const {
        QStringList texts;
        for (const TDrawn& d : Drawn)
            if (d.Page == APage)
                texts << d.Text;
        return texts;
    }
    /// The first drawing of a text, or none.
    const TDrawn* Find(const QString& AText) const {
        for (const TDrawn& d : Drawn)
            if (d.Text == AText)
                return &d;
        return nullptr;
    }

    void BeginPrint() override {
        TFormatter::BeginPrint();
        Drawn.clear();
        PagesBegun = 0;
    }
    void BeginPage() override {
        TFormatter::BeginPage();
        ++PagesBegun;
    }
    int TextWidth(const QString& AText) override { return static_cast<int>(AText.size()); }
    int TextHeight(const QString&) override { return 1; }
    int TreeWidth(const QString& ATree) override {
        return static_cast<int>(ATree.size()) * TreeIndent();
    }
    int DimLength(const TDimension& ADim) override {
        return ADim.DistUnit == uMeasure ? -1 : RoundHalfEven(ADim.Distance);
    }
    void DrawText(const TRect& ARect, const QString& AText) override {
        Drawn.push_back({PageNum(), ARect, AText});
    }
    void DrawTextClip(const TRect& ARect, const TRect&, const QString& AText) override {
        DrawText(ARect, AText);
    }
    void DrawTree(const TRect& ARect, const QString& ATree) override {
        DrawText(ARect, QStringLiteral("<tree:") + ATree + QChar('>'));
    }
    void DrawLiner(const TRect& ABegin, const TRect& AEnd, int) override {
        DrawText(TRect{ABegin.Left, ABegin.Top, AEnd.Right, AEnd.Bottom},
                 QStringLiteral("<liner>"));
    }
    void DrawFrame(const TRect&, TPenStyle, const QString&, bool) override {}
    void DrawGraphic(const TRect& ARect, const TDrawCallBack&, TParam*) override {
        DrawText(ARect, QStringLiteral("<graphic>"));
    }
};

} // namespace lumo::test
