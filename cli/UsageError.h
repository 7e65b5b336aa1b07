#pragma once
// The error of a command line that is well-formed but cannot be used.

#include "base/Errors.h"

namespace lumo::cli {

/// Raised by a command for a command line that is well-formed but cannot be used (an unknown
/// output format, say); main maps it to exitUsage.
class EUsageError : public Exception {
public:
    using Exception::Exception;
};

} // namespace lumo::cli
