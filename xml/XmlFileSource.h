#pragma once
// A document file read a piece at a time: only the line being parsed and one piece of the file
// are held, so a file of any size is read in bounded memory.

#include "xml/XmlLineSource.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

namespace lumo {

/// The lines of a document file, decoded as they are taken. The encoding is decided when the
/// file is opened: 8-bit (the system's code page) when AHeaderless is set or the file's first tag
/// is the older header XmlHeaderPlain, otherwise UTF-8; a byte-order mark makes it UTF-8 in any
/// case and is skipped. Invalid UTF-8 becomes U+FFFD. Line for line the text is what decoding the
/// whole file and splitting it into lines gives.
class TXmlFileSource : public TXmlLineSource {
public:
    /// Opens the file; raises EFileError "Cannot open file "%s". %s" when it cannot. The file is
    /// read APieceSize bytes at a time.
    TXmlFileSource(const QString& AFileName, bool AHeaderless, qsizetype APieceSize = 1 << 20);

    bool EightBit() const { return FEightBit; }
    /// Raises EFileError when the file cannot be read on.
    bool AppendLine(std::u16string& ABuffer, bool ASeparate) override;

private:
    /// Reads the next piece behind what is left of the buffer; false at the end of the file.
    bool Fill();
    void Append(std::u16string& ABuffer, const char* AData, qsizetype ASize);

    QFile FFile;
    qsizetype FPieceSize;
    QByteArray FBytes;
    qsizetype FPos = 0; // the first byte not yet taken
    bool FEnd = false;
    bool FEightBit = false;
    QStringDecoder FDecoder;
};

} // namespace lumo
