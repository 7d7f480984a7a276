#pragma once

#include "core/keys.h"
