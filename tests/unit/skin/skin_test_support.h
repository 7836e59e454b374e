// skin_test_support.h  the skin tests' working folder with the trace log on.
#pragma once

#include "fixtures/trace_folder.h"
