#pragma once
// The decision model in one include: objects and scales, attributes, functions and the model.

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoObject.h"
#include "model/LumoScale.h"
#include "model/LumoStr.h"
