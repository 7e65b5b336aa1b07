/*
 * Tests the encoding helpers: 8-bit conversion checked byte by byte and character by character
 * against the system's windows-1250 converter, auto-detection and UTF-8 decoding, line splitting,
 * and file writes that either replace a file whole or throw EFileError while the old file stays.
 */
#include "base/Encoding.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace lumo;

TEST(EightBitCodePage, HoldsSlovenianLettersAndTheMarkerBytes) {
    const QString text = QStringLiteral("čšž ČŠŽ Ä Í");
    const QByteArray bytes = Encode8Bit(text);
    EXPECT_EQ(bytes, QByteArray("\xE8\x9A\x9E \xC8\x8A\x8E \xC4 \xCD"));
    EXPECT_EQ(Decode8Bit(bytes), text);
    // QChar(196) and QChar(205) must come out as single bytes 196 and 205, the bytes the text
    // formatter's rule characters are saved as.
    EXPECT_EQ(static_cast<unsigned char>(Encode8Bit(QString(QChar(196)))[0]), 196);
    EXPECT_EQ(static_cast<unsigned char>(Encode8Bit(QString(QChar(205)))[0]), 205);
}

TEST(EightBitCodePage, ReplacesWhatItCannotHoldWithAQuestionMark) {
    // Each character the code page cannot hold becomes one '?'. The literal is split so that 'b'
    // is not read as part of the hex escape.
    EXPECT_EQ(Encode8Bit(QStringLiteral("a€b漢")), QByteArray("a\x80"
                                                              "b?"));
}

// The code page's own table against the system's converter: every byte read, every character
// of the Basic Multilingual Plane written ("?" where the converter has no byte), and the halves
// of characters beyond it, paired or not.
TEST(EightBitCodePage, ReadsAndWritesAsTheSystemsConverter) {
    QStringDecoder decoder("windows-1250");
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        // The failing byte value is streamed into the message, so a failure names it.
        ASSERT_EQ(Decode8Bit(one), decoder.decode(one)) << b;
    }
    QStringEncoder encoder("windows-1250");
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Lone surrogate halves are not characters; they are checked separately below.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString one(QChar(static_cast<char16_t>(c)));
        QByteArray want = encoder.encode(one);
        // The converter gives byte 0x1A for a character it cannot map, where Encode8Bit gives '?';
        // U+001A itself still maps to 0x1A.
        if (want == "\x1A" && c != 0x1A)
            want = "?";
        ASSERT_EQ(Encode8Bit(one), want) << static_cast<unsigned>(c);
    }
    // The four UTF-8 bytes are one character beyond the plane, two UTF-16 units, yet yield a
    // single '?'.
    EXPECT_EQ(Encode8Bit(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b")),
              QByteArray("a?b"));
    // Each unpaired surrogate, leading or trailing, becomes its own '?'.
    EXPECT_EQ(Encode8Bit(QString(QChar(0xD800)) + u'b' + QChar(0xDC00)), QByteArray("?b?"));
    // Beyond the plane: written as "?", or left out as the converter leaves them out.
    for (const char32_t c : {U'\U0001D173', U'\U000E0001', U'\U0001F600', U'\U00010000'}) {
        const QString one = QString::fromUcs4(&c, 1);
        // Replacing 0x1A by '?' in the converter's output makes characters the converter drops
        // expect an empty result.
        EXPECT_EQ(Encode8Bit(one), QByteArray(encoder.encode(one)).replace('\x1A', '?'))
            << static_cast<unsigned>(c);
    }
    const QByteArray all = [] {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
        return bytes;
    }();
    // Every byte value must survive decoding and encoding again unchanged.
    EXPECT_EQ(Encode8Bit(Decode8Bit(all)), all);
}

TEST(TextDecoding, AutoDetectsUtf8AndFallsBackToEightBit) {
    // A BOM selects UTF-8 and is removed; valid UTF-8 without a BOM is read as UTF-8; invalid
    // UTF-8 falls back to the 8-bit code page.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xC4\x8D", TTextEncoding::Auto), QStringLiteral("č"));
    EXPECT_EQ(DecodeText("\xC4\x8D", TTextEncoding::Auto), QStringLiteral("č"));
    EXPECT_EQ(DecodeText("\xE8", TTextEncoding::Auto), QStringLiteral("č"));
    EXPECT_FALSE(IsValidUtf8("\xE8"));
    EXPECT_EQ(DecodeUtf8("a\xFF"), QStringLiteral("a\uFFFD"));
    // Only one leading BOM is removed; a second one stays as U+FEFF.
    EXPECT_EQ(DecodeUtf8("\xEF\xBB\xBF\xEF\xBB\xBF"
                         "a"),
              QStringLiteral("\uFEFFa"));
    // A piece of four bytes keeps its leading BOM as U+FEFF.
    EXPECT_EQ(DecodeUtf8Piece("\xEF\xBB\xBF"
                              "a",
                              4),
              QStringLiteral("\uFEFFa"));
}

TEST(TextDecoding, SplitsLinesAtEveryKindOfLineEnd) {
    // CR LF, LF and CR each end a line, a final line end adds no empty line, an empty line in the
    // middle is kept, and empty input gives no lines.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), QStringList{"a"});
    EXPECT_EQ(SplitLines("a\n\nb"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), QStringList{});
}

TEST(Files, RoundTripInEveryEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    const QStringList lines{QStringLiteral("Vrednost č"), QString(), QStringLiteral("konec")};
    // Auto detection must read back each encoding, including the empty middle line.
    for (TTextEncoding enc :
         {TTextEncoding::Utf8, TTextEncoding::Utf8Bom, TTextEncoding::EightBit}) {
        WriteTextFileLines(path, lines, enc);
        EXPECT_EQ(ReadTextFileLines(path, TTextEncoding::Auto), lines);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checks the last file written, the 8-bit one: its lines end with CR LF.
    EXPECT_TRUE(f.readAll().endsWith("konec\r\n"));
}

TEST(Files, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    WriteFileAtomic(path, "old");
    // A directory of that name cannot be replaced by a file.
    const QString blocked = dir.filePath("sub");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_THROW(WriteFileAtomic(blocked, "new"), EFileError);
    // A missing parent directory fails the same way.
    EXPECT_THROW(WriteFileAtomic(dir.filePath("missing/x.txt"), "new"), EFileError);
    EXPECT_EQ(ReadFileBytes(path), "old");
    try {
        ReadFileBytes(dir.filePath("nothing.txt"));
        FAIL();
    } catch (const EFileError& e) {
        // The error message names the file that could not be read.
        EXPECT_TRUE(e.Message().contains("nothing.txt"));
    }
}
