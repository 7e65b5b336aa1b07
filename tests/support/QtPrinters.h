/*
 * Three PrintTo overloads write QString, QStringList and QByteArray as quoted text in GoogleTest
 * failure messages. The byte form writes printable ASCII bytes as they are and every other byte as
 * \x followed by two upper-case hex digits.
 */
#pragma once
// Lets GoogleTest print Qt values readably in failure messages (included into every test).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    // Every element except the first is preceded by ", ".
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << "bytes \"";
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 32 to 126 are printed as characters, and all others are written as hex escapes.
        if (u >= 32 && u < 127)
            *os << c;
        else
            *os << "\\x"
                << "0123456789ABCDEF"[u >> 4] << "0123456789ABCDEF"[u & 15];
    }
    *os << '"';
}
