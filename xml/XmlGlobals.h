#pragma once
// The header line the desktop window still keeps between its save commands. No operation of the
// core reads or writes it: the XML layer and the model files take their form as a parameter
// (XmlForm.h). It goes once the window keeps the form itself.

#include "xml/XmlForm.h"

namespace lumo {

/// Starts as XmlHeaderUtf8. Only the desktop window and the compatibility overload
/// SaveToFile(TLumoModel&, const QString&) that it calls read it.
extern QString XmlHeader;

} // namespace lumo
