/*
 * Provides small report value helpers. These are half-even rounding and color conversion to 24-bit
 * RGB, with system colors resolved through a replaceable callback. There is also a pixel buffer
 * that stores ARGB values as four bytes each, plus an assertion wrapper.
 */
#include "reports/ReportTypes.h"

#include "base/Errors.h"

#include <cmath>

namespace lumo {

int RoundHalfEven(double x) {
    // Example: 2.5 gives 2, and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x)); // default rounding mode: to nearest, ties to even
}

// This is a replaceable global. scWindowText gives black, and so does any value not listed.
std::function<std::uint32_t(TColor::TSystemColor)> SystemColorResolver =
    [](TColor::TSystemColor c) -> std::uint32_t {
    switch (c) {
    case TColor::scWindow:
        return 0xffffffu;
    case TColor::scBtnShadow:
        return 0xa0a0a0u;
    case TColor::scWindowText:
        break;
    }
    return 0x000000u;
};

std::uint32_t TColor::ToRgb() const {
    if (!IsSystem())
        return FValue & 0xffffffu;
    return SystemColorResolver
               ? SystemColorResolver(static_cast<TSystemColor>(FValue & ~SystemFlag)) & 0xffffffu
               : 0u;
}

TRgbaImage::TRgbaImage(int AWidth, int AHeight, std::uint32_t AArgb)
    : FWidth(AWidth > 0 ? AWidth : 0), FHeight(AHeight > 0 ? AHeight : 0),
      FBits(static_cast<size_t>(FWidth) * FHeight * 4) {
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            SetPixel(x, y, AArgb);
}

std::uint32_t TRgbaImage::Pixel(int x, int y) const {
    // Bytes are stored as R, G, B, A and reassembled into ARGB. Callers must keep x and y inside
    // the image.
    const std::uint8_t* p = &FBits[(static_cast<size_t>(y) * FWidth + x) * 4];
    return (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
           (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

void TRgbaImage::SetPixel(int x, int y, std::uint32_t AArgb) {
    std::uint8_t* p = &FBits[(static_cast<size_t>(y) * FWidth + x) * 4];
    p[0] = static_cast<std::uint8_t>(AArgb >> 16);
    p[1] = static_cast<std::uint8_t>(AArgb >> 8);
    p[2] = static_cast<std::uint8_t>(AArgb);
    p[3] = static_cast<std::uint8_t>(AArgb >> 24);
}

void ReportAssert(const QString& AMessage) {
    AssertionFailure(AMessage);
}

} // namespace lumo
