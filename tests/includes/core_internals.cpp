// The program's modules see the conversion core through its public headers
// only: this include must fail to compile with their include path.
#include "conversion/internal/parse.h"
