/*
 * Turns an RGBA image into a GIF file held in memory. EncodeGif first marks the transparent
 * pixels. It then builds an exact palette from the distinct colours, or falls back to giflib's
 * quantizer when there are too many, and appends one transparent entry. After padding the table to
 * a power of two, it streams the indices row by row through giflib into a QByteArray by way of the
 * WriteToBuffer callback. TGifCloser and TMapDeleter release the giflib objects on every exit,
 * including the exceptions thrown by GifFailure.
 */
#include "reports/GifEncoder.h"

#include "base/Errors.h"

#include <gif_lib.h>

#include <unordered_map>
#include <vector>

namespace lumo {

namespace {

// giflib output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length tells giflib every byte was written.
int WriteToBuffer(GifFileType* AGif, const GifByteType* AData, int ALength) {
    auto* out = static_cast<QByteArray*>(AGif->UserData);
    out->append(reinterpret_cast<const char*>(AData), ALength);
    return ALength;
}

// Turns a giflib error code into an EFileError carrying giflib's message; the guards below still
// release their objects as the exception unwinds.
[[noreturn]] void GifFailure(int AError) {
    throw EFileError(
        QStringLiteral("GIF encoding failed: %1").arg(QString::fromLatin1(GifErrorString(AError))));
}

// Closes the encoder on every path.
struct TGifCloser {
    GifFileType* Gif;
    ~TGifCloser() {
        if (Gif != nullptr) {
            int err = 0;
            EGifCloseFile(Gif, &err);
        }
    }
};

struct TMapDeleter {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

} // namespace

QByteArray EncodeGif(const TRgbaImage& AImage, bool ATransparent) {
    if (AImage.IsNull())
        return QByteArray();
    const int w = AImage.Width();
    const int h = AImage.Height();
    const size_t n = static_cast<size_t>(w) * h;

    // Which pixels are transparent: low alpha, or the colour of the bottom-left pixel.
    const std::uint32_t keyColor = AImage.Pixel(0, h - 1) & 0xffffffu;
    std::vector<bool> clear(n);
    bool anyClear = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = AImage.Pixel(x, y);
            // Alpha is the top byte, so alpha 127 is clear and 128 is not; with ATransparent, any
            // pixel of the key RGB is clear too, the bottom-left pixel itself included.
            const bool c = (p >> 24) < 128 || (ATransparent && (p & 0xffffffu) == keyColor);
            clear[static_cast<size_t>(y) * w + x] = c;
            anyClear = anyClear || c;
        }

    // Exact palette when the colours fit, else a quantized one.
    const int maxColors = anyClear ? 255 : 256;
    // One slot is kept free for the transparent entry added later: with clear pixels at most 255
    // opaque colours fit, else 256, so every index fits in a byte.
    std::vector<GifColorType> colors;
    std::vector<GifByteType> indices(n, 0);
    std::unordered_map<std::uint32_t, int> index;
    bool fits = true;
    for (size_t i = 0; i < n && fits; ++i) {
        if (clear[i])
            continue;
        const std::uint32_t rgb =
            AImage.Pixel(static_cast<int>(i % w), static_cast<int>(i / w)) & 0xffffffu;
        auto it = index.find(rgb);
        if (it == index.end()) {
            // Reaching the limit abandons the exact palette; the indices filled so far are
            // overwritten by the quantizer.
            if (static_cast<int>(colors.size()) == maxColors) {
                fits = false;
                break;
            }
            it = index.emplace(rgb, static_cast<int>(colors.size())).first;
            colors.push_back(GifColorType{static_cast<GifByteType>(rgb >> 16),
                                          static_cast<GifByteType>(rgb >> 8),
                                          static_cast<GifByteType>(rgb)});
        }
        indices[i] = static_cast<GifByteType>(it->second);
    }
    if (!fits) {
        std::vector<GifByteType> r(n), g(n), b(n);
        for (size_t i = 0; i < n; ++i) {
            const std::uint32_t p = AImage.Pixel(static_cast<int>(i % w), static_cast<int>(i / w));
            r[i] = static_cast<GifByteType>(p >> 16);
            g[i] = static_cast<GifByteType>(p >> 8);
            b[i] = static_cast<GifByteType>(p);
        }
        // size goes in as the wanted colour count and comes back as the count used, to which the
        // 256-entry table is then cut; clear pixels are quantized too and replaced afterwards.
        int size = maxColors;
        colors.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(),
                              g.data(), b.data(), indices.data(), colors.data()) == GIF_ERROR)
            GifFailure(E_GIF_ERR_NOT_ENOUGH_MEM);
        colors.resize(static_cast<size_t>(size));
    }
    int transparentIndex = -1;
    if (anyClear) {
        // The transparent entry takes the first index after the opaque colours, e.g. 200 colours
        // give index 200.
        transparentIndex = static_cast<int>(colors.size());
        colors.push_back(GifColorType{255, 255, 255});
        for (size_t i = 0; i < n; ++i)
            if (clear[i])
                indices[i] = static_cast<GifByteType>(transparentIndex);
    }
    // The colour table's size is a power of two, at least 2.
    int bits = 1;
    // Example: 3 colours give bits 2 and a 4-entry table; a single colour still gives bits 1 and 2
    // entries.
    while ((1 << bits) < static_cast<int>(colors.size()))
        ++bits;
    colors.resize(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
    std::unique_ptr<ColorMapObject, TMapDeleter> map(GifMakeMapObject(1 << bits, colors.data()));
    if (!map)
        GifFailure(E_GIF_ERR_NOT_ENOUGH_MEM);

    QByteArray out;
    int err = 0;
    TGifCloser closer{EGifOpen(&out, WriteToBuffer, &err)};
    if (closer.Gif == nullptr)
        GifFailure(err);
    GifFileType* gif = closer.Gif;
    // GIF89 is needed for the graphics control extension that carries the transparent index.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, w, h, bits, 0, map.get()) == GIF_ERROR)
        GifFailure(gif->Error);
    if (transparentIndex >= 0) {
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_ERROR)
            GifFailure(gif->Error);
    }
    // No local colour map: the frame uses the global table given in the screen descriptor.
    if (EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        GifFailure(gif->Error);
    for (int y = 0; y < h; ++y)
        if (EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * w, w) == GIF_ERROR)
            GifFailure(gif->Error);
    // The guard is disarmed before the explicit close so the file is not closed twice, and a
    // failure of this close is reported.
    closer.Gif = nullptr;
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        GifFailure(err);
    return out;
}

} // namespace lumo
