#include "qelgtest.h"
