/*
 * Returns the standard Base64 text of AData, as Latin-1, without trailing "=" padding.
 */
#include "reports/Code64.h"

namespace lumo {

QString EncodeBase64(const QByteArray& AData) {
    return QString::fromLatin1(
        AData.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

} // namespace lumo
