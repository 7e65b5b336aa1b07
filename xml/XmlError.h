#pragma once
// The exception of the XML layer.

#include "base/Errors.h"

namespace lumo {

/// A document could not be read: the message starts with "Error reading XML around line %d: ".
class EXmlError : public Exception {
public:
    using Exception::Exception;
};

} // namespace lumo
