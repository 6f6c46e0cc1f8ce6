#include "electrical/plightDocument.h"

#include "error/NotBuilt.h"

namespace plightDocument
{
void attachToDocument(plight&, Document&)
{
    QV_NOT_BUILT("plight::attachToDocument");
}
} // namespace plightDocument
