#include "cad/ArrowInterface.h"

ArrowInterface::~ArrowInterface() = default;
