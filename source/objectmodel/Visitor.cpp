#include "objectmodel/Visitor.h"

BaseVisitor::~BaseVisitor() = default;

bool BaseVisitor::continueToBase()
{
    return true;
}
