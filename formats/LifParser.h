#pragma once
// Reader of the legacy interchange format's sections: a line that begins with a blank opens a
// section named by its first five characters; the rest of that line and the following lines up
// to the next section carry the section's parameters, most of them a one-letter tag and a value.

#include "base/Errors.h"

#include <QStringList>

namespace lumo {

/// Raised for a section name the format does not know.
class ELifError : public Exception {
public:
    using Exception::Exception;
};

/// Cuts the lines of a legacy interchange file into sections and parameters.
class TLifParser {
public:
    /// ALines are not copied: they must outlive the parser.
    explicit TLifParser(const QStringList& ALines) : FList(ALines) {}

    /// Reads the next section; at the end of the lines sets the section "EOF" and returns false.
    /// Raises ELifError for an unknown section name.
    bool NextSection();

    bool EOL() const { return FLine >= FList.size(); }
    const QString& Section() const { return FSection; }
    int Count() const { return static_cast<int>(FParam.size()); }
    /// Parameter Idx as read, "" past the last one.
    QString Param(int Idx) const;
    /// The tag (first character) of parameter Idx; QChar(0) past the end or for an empty one.
    QChar ID(int Idx) const;
    /// Parameter Idx without its tag.
    QString AsString(int Idx) const;
    /// AsString as a decimal integer; EConvertError when it is none.
    int AsInteger(int Idx) const;
    /// AsString as a number with "." as decimal point; EConvertError when it is none.
    double AsFloat(int Idx) const;
    /// Index of the line read last, counted from 0.
    int LineIndex() const { return FLine - 1; }

private:
    void AddParams(const QString& AText, bool AWhole);

    const QStringList& FList;
    int FLine = 0;
    QStringList FParam;
    QString FSection;
};

} // namespace lumo
