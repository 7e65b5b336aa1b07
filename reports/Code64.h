#pragma once
// Base64 text of binary data, as embedded in data URIs of the HTML output.

#include <QByteArray>
#include <QString>

namespace lumo {

/// The standard alphabet, no "=" padding, no line breaks: a final group of fewer than six bits
/// is shifted left and written as one character.
QString EncodeBase64(const QByteArray& AData);

} // namespace lumo
