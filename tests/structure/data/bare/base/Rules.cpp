#include "Window.h"
#include "Rules.h"
#include "Generated.h"
