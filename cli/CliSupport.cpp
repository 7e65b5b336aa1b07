#include "cli/CliSupport.h"

#include <cstdio>

namespace lumo::cli {

void PrintError(const QString& message) {
    std::fprintf(stderr, "lumo-cli: %s\n", message.toUtf8().constData());
}

void PrintOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

} // namespace lumo::cli
