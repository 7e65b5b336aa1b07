#include "xml/XmlGlobals.h"

namespace lumo {

QString XmlHeader = XmlHeaderUtf8;

} // namespace lumo
