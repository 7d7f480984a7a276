#pragma once

#include "battle/b.h"
