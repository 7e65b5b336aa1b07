#pragma once
// The error classes shared by every layer. Every error carries a user-readable message.

#include <QString>
#include <exception>

namespace lumo {

/// Root of the system's exceptions: a message, readable as QString or as UTF-8 through what().
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

/// A list operation failed (index out of range, duplicates, missing comparison).
class EListError : public Exception {
public:
    using Exception::Exception;
};

/// A text could not be converted to a number, Boolean or set.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// A file could not be read or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

/// An internal consistency check failed: a programming error, with a fixed English message.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

/// Raises EAssertionFailed with the message.
[[noreturn]] void AssertionFailure(const QString& message);

} // namespace lumo
