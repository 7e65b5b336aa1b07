#include "xml/XmlLineSource.h"

namespace lumo {

void AppendTrimmed(std::u16string& ABuffer, QStringView AText) {
    // Blanks, tabs, line breaks and other control characters, not Unicode spaces such as the
    // no-break space.
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && AText[first].unicode() <= 32)
        ++first;
    while (last > first && AText[last - 1].unicode() <= 32)
        --last;
    ABuffer.append(AText.utf16() + first, static_cast<size_t>(last - first));
}

bool TXmlStringListSource::AppendLine(std::u16string& ABuffer, bool ASeparate) {
    if (FNext >= FList->size())
        return false;
    if (ASeparate)
        ABuffer += u' ';
    AppendTrimmed(ABuffer, FList->at(FNext++));
    return true;
}

} // namespace lumo
