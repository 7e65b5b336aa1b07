#include "xml/XmlGlobals.h"

namespace lumo {

QString XmlHeader = XmlHeaderUtf8;
bool XmlUtf8 = true;

} // namespace lumo
