#pragma once
// Value types shared by the report engine: directions, alignments, lengths and dimensions, the
// font, pen and colour of report elements, the plain RGBA image that drawings hand to writers,
// and the abstract drawing surface.

#include "base/FontStyles.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumo {

enum TDirection { dirH = 0, dirV = 1 };

/// How a box is placed in the space that its parent gives it.
enum TExtAlign : std::uint8_t { eFill, eBegin, eCenter, eEnd };
/// How a box's content is placed inside the box.
enum TIntAlign : std::uint8_t { iBegin, iCenter, iEnd };

using TExtAligns = std::array<TExtAlign, 2>;
using TIntAligns = std::array<TIntAlign, 2>;
/// Device lengths by direction (characters and lines, or pixels).
using TLengths = std::array<std::int32_t, 2>;

enum TDistUnit { uUnit, uMeasure, uLine, uMM, uInch, uPixel, uPt, uNumChar, uEm };

/// A length in some unit; uMeasure means "the content's size times Distance".
struct TDimension {
    float Distance = 1.0f;
    TDistUnit DistUnit = uMeasure;
    bool operator==(const TDimension&) const = default;
};
using TDimensions = std::array<TDimension, 2>;

/// -2: always start a new page; -1: move whole to a new page when it does not fit; 0: split
/// where it does not fit; n > 0: keep the first n children together.
using TPageBreak = int;

enum TOperation { opInc, opDec, opSet };

inline TDimension Dimension(float ADistance, TDistUnit AUnit) {
    return TDimension{ADistance, AUnit};
}
inline TDimensions Dimensions(TDimension AH, TDimension AV) {
    return TDimensions{AH, AV};
}
inline TLengths Lengths(int AH, int AV) {
    return TLengths{AH, AV};
}

/// Rounds to the nearest integer, halves to even (0.5 gives 0, 1.5 gives 2).
int RoundHalfEven(double x);

/// An inclusive rectangle in device units.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool operator==(const TRect&) const = default;
};

/// A colour: an RGB value, or one of the system's colours that is resolved to RGB on use.
class TColor {
public:
    /// System colours that report code may name.
    enum TSystemColor { scWindowText = 0, scWindow = 1, scBtnShadow = 2 };

    constexpr TColor() = default;
    static constexpr TColor Rgb(int r, int g, int b) {
        return TColor((static_cast<std::uint32_t>(r & 255) << 16) |
                      (static_cast<std::uint32_t>(g & 255) << 8) |
                      static_cast<std::uint32_t>(b & 255));
    }
    static constexpr TColor System(TSystemColor c) {
        return TColor(SystemFlag | static_cast<std::uint32_t>(c));
    }
    bool IsSystem() const { return (FValue & SystemFlag) != 0; }
    /// 0xRRGGBB, system colours resolved through SystemColorResolver.
    std::uint32_t ToRgb() const;
    int Red() const { return static_cast<int>((ToRgb() >> 16) & 255); }
    int Green() const { return static_cast<int>((ToRgb() >> 8) & 255); }
    int Blue() const { return static_cast<int>(ToRgb() & 255); }
    std::uint32_t Value() const { return FValue; }
    bool operator==(const TColor&) const = default;

private:
    static constexpr std::uint32_t SystemFlag = 0x80000000u;
    constexpr explicit TColor(std::uint32_t v) : FValue(v) {}
    std::uint32_t FValue = 0; // black
};

inline constexpr TColor clBlack = TColor::Rgb(0, 0, 0);
inline constexpr TColor clWhite = TColor::Rgb(255, 255, 255);
inline constexpr TColor clRed = TColor::Rgb(255, 0, 0);
inline constexpr TColor clWindowText = TColor::System(TColor::scWindowText);

/// Resolves a system colour to 0xRRGGBB. The default gives black text on a white window and a
/// grey shadow; the user interface may install the desktop's colours.
extern std::function<std::uint32_t(TColor::TSystemColor)> SystemColorResolver;

/// The font of a report element: a small value, copied when assigned.
struct TFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10; ///< points
    TFontStyles Style = 0;
    TColor Color = clBlack;
    bool Bold() const { return (Style & fsBold) != 0; }
    bool Italic() const { return (Style & fsItalic) != 0; }
    bool operator==(const TFont&) const = default;
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

/// The pen of a report element: a small value, copied when assigned.
struct TPen {
    int Width = 1;
    TPenStyle Style = psSolid;
    TColor Color = clBlack;
    bool operator==(const TPen&) const = default;
};

enum TPrinterOrientation { poPortrait, poLandscape };

/// A plain image of 8-bit red, green, blue and alpha samples, row by row from the top, in that
/// byte order (the memory layout of QImage::Format_RGBA8888).
class TRgbaImage {
public:
    TRgbaImage() = default;
    /// An image filled with the colour 0xAARRGGBB.
    TRgbaImage(int AWidth, int AHeight, std::uint32_t AArgb = 0xffffffffu);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool IsNull() const { return FWidth <= 0 || FHeight <= 0; }
    /// 0xAARRGGBB of a pixel; no range check.
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t AArgb);
    /// The samples, 4 bytes a pixel.
    std::vector<std::uint8_t>& Bits() { return FBits; }
    const std::vector<std::uint8_t>& Bits() const { return FBits; }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint8_t> FBits;
};

/// A drawing surface of a device formatter. The core knows none; a device that draws (the print
/// formatter of the user interface) passes its own subclass to drawing callbacks.
class TCanvas {
public:
    virtual ~TCanvas() = default;
};

/// A parameter handed to drawing callbacks; report builders derive their own.
class TParam {
public:
    explicit TParam(int AValue = 0) : FValue(AValue) {}
    virtual ~TParam() = default;
    TParam(const TParam&) = delete;
    TParam& operator=(const TParam&) = delete;
    int Value() const { return FValue; }
    void SetValue(int AValue) { FValue = AValue; }
    virtual void AssignParam(const TParam& AParam) { FValue = AParam.FValue; }

private:
    int FValue;
};

/// Draws a picture on a surface into a rectangle of device units.
using TDrawCallBack = std::function<void(TCanvas* Canvas, const TRect& Rect, TParam* Param)>;
/// Makes a new picture of a drawing, or none.
using TDrawBitmap = std::function<std::optional<TRgbaImage>()>;

/// External and internal alignment by direction: the common part of report elements and boxes.
class TAligned {
public:
    TAligned() = default;
    virtual ~TAligned() = default;
    TAligned(const TAligned&) = delete;
    TAligned& operator=(const TAligned&) = delete;

    const TExtAligns& ExtAlign() const { return FExtAlign; }
    void SetExtAlign(const TExtAligns& a) { FExtAlign = a; }
    const TIntAligns& IntAlign() const { return FIntAlign; }
    void SetIntAlign(const TIntAligns& a) { FIntAlign = a; }
    TExtAlign HExtAlign() const { return FExtAlign[dirH]; }
    void SetHExtAlign(TExtAlign a) { FExtAlign[dirH] = a; }
    TExtAlign VExtAlign() const { return FExtAlign[dirV]; }
    void SetVExtAlign(TExtAlign a) { FExtAlign[dirV] = a; }
    TIntAlign HIntAlign() const { return FIntAlign[dirH]; }
    void SetHIntAlign(TIntAlign a) { FIntAlign[dirH] = a; }
    TIntAlign VIntAlign() const { return FIntAlign[dirV]; }
    void SetVIntAlign(TIntAlign a) { FIntAlign[dirV] = a; }

protected:
    TExtAligns FExtAlign{eBegin, eBegin};
    TIntAligns FIntAlign{iBegin, iBegin};
};

/// Raises the report engine's assertion failure (EAssertionFailed) with the fixed message.
[[noreturn]] void ReportAssert(const QString& AMessage);

} // namespace lumo
