#pragma once
// Helpers of the XML tests.

#include "support/Messages.h"
#include "xml/XmlForm.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
