#include "BurnForm.h"
