#include "base/Errors.h"

#include <cstdio>
#include <cstdlib>

namespace lumo {

Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

void AssertionFailure(const QString& message) {
    std::fprintf(stderr, "Assertion failure: %s\n", message.toUtf8().constData());
    std::abort();
}

} // namespace lumo
