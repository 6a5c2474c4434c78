#include "solver/line_solver.h"
