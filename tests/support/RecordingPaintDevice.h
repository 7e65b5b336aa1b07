#pragma once
// A paint device for tests that records what is painted on it: every text with its position and
// pixel size, and every line, in device coordinates. Recorded report pages are replayed on it to
// see what they hold; the print tests use it as the pages of a printer.

#include "print/PagePicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QStringList>
#include <QTransform>
#include <vector>

namespace lumo::test {

/// What a TRecordingPaintDevice saw.
struct TPaintRecord {
    struct TText {
        QPointF Pos; ///< baseline start, device coordinates
        QString Text;
        qreal PixelSize;
        QColor Color;
    };
    std::vector<TText> Texts;
    std::vector<QLineF> Lines;

    QStringList AllTexts() const {
        QStringList texts;
        for (const TText& t : Texts)
            texts << t.Text;
        return texts;
    }
    /// The texts joined with blanks (a page's words in drawing order).
    QString Joined() const { return AllTexts().join(QChar(' ')); }
    const TText* Find(const QString& AText) const {
        for (const TText& t : Texts)
            if (t.Text == AText)
                return &t;
        return nullptr;
    }
};

class TRecordingPaintEngine : public QPaintEngine {
public:
    explicit TRecordingPaintEngine(TPaintRecord* ARecord)
        : QPaintEngine(QPaintEngine::AllFeatures), FRecord(ARecord) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& AState) override {
        if (AState.state() & QPaintEngine::DirtyTransform)
            FTransform = AState.transform();
        if (AState.state() & QPaintEngine::DirtyPen)
            FPen = AState.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& APath) override {
        // A stroked line may reach the engine as a path of two points.
        if (APath.elementCount() == 2 && APath.elementAt(0).isMoveTo() &&
            APath.elementAt(1).isLineTo())
            FRecord->Lines.push_back(
                FTransform.map(QLineF(APath.elementAt(0), APath.elementAt(1))));
    }
    // A recorded picture replays its lines as polylines.
    void drawPolygon(const QPointF* APoints, int ACount, PolygonDrawMode AMode) override {
        if (AMode == QPaintEngine::PolylineMode)
            for (int i = 0; i + 1 < ACount; ++i)
                FRecord->Lines.push_back(FTransform.map(QLineF(APoints[i], APoints[i + 1])));
    }
    void drawPolygon(const QPoint* APoints, int ACount, PolygonDrawMode AMode) override {
        if (AMode == QPaintEngine::PolylineMode)
            for (int i = 0; i + 1 < ACount; ++i)
                FRecord->Lines.push_back(
                    FTransform.map(QLineF(QPointF(APoints[i]), QPointF(APoints[i + 1]))));
    }
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawLines(const QLineF* ALines, int ACount) override {
        for (int i = 0; i < ACount; ++i)
            FRecord->Lines.push_back(FTransform.map(ALines[i]));
    }
    void drawLines(const QLine* ALines, int ACount) override {
        for (int i = 0; i < ACount; ++i)
            FRecord->Lines.push_back(FTransform.map(QLineF(ALines[i])));
    }
    void drawTextItem(const QPointF& APos, const QTextItem& AItem) override {
        const qreal scale = FTransform.m22();
        FRecord->Texts.push_back(
            {FTransform.map(APos), AItem.text(), AItem.font().pixelSize() * scale, FPen.color()});
    }
    Type type() const override { return QPaintEngine::User; }

private:
    TPaintRecord* FRecord; // Not owned.
    QTransform FTransform;
    QPen FPen;
};

/// A page of AWidth × AHeight pixels at ADpi that records what is painted on it.
class TRecordingPaintDevice : public QPaintDevice {
public:
    TRecordingPaintDevice(int AWidth, int AHeight, int ADpi)
        : FWidth(AWidth), FHeight(AHeight), FDpi(ADpi), FEngine(&Record) {}
    ~TRecordingPaintDevice() override = default;

    TPaintRecord Record;

    QPaintEngine* paintEngine() const override {
        return const_cast<TRecordingPaintEngine*>(&FEngine);
    }

protected:
    int metric(PaintDeviceMetric AMetric) const override {
        switch (AMetric) {
        case PdmWidth:
            return FWidth;
        case PdmHeight:
            return FHeight;
        case PdmWidthMM:
            return qRound(FWidth * 25.4 / FDpi);
        case PdmHeightMM:
            return qRound(FHeight * 25.4 / FDpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return FDpi;
        case PdmNumColors:
            return 1 << 24;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int FWidth;
    int FHeight;
    int FDpi;
    TRecordingPaintEngine FEngine;
};

/// Replays a recorded page on a recording device of the same size and returns what it holds.
inline TPaintRecord ReplayPage(const QPicture& APage, int ADpi) {
    const QRect r = APage.boundingRect();
    TRecordingPaintDevice device(r.width(), r.height(), ADpi);
    {
        QPainter painter(&device);
        PlayPage(&painter, APage, 1.0);
    }
    return device.Record;
}

} // namespace lumo::test
