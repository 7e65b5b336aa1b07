/*
 * Keeps each exception message with a UTF-8 copy for what(), and raises assertion failures.
 */
#include "base/Errors.h"

namespace lumo {

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void AssertionFailure(const QString& message) {
    throw EAssertionFailed(message);
}

} // namespace lumo
