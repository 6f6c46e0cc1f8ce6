// A message dialog whose text and caption are string resources.
#pragma once

#include <cstdint>

// Shows the text of resource textId under the caption of resource
// captionId; answers answerOK or answerCancel.
int32_t showMessageId(int32_t textId, int32_t captionId, uint32_t style);
