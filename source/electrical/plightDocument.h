// Lights of the plan-wide defaults join their document after reading: the
// light's attach operation. It comes with the lights.
#pragma once

class Document;
class plight;

namespace plightDocument
{
void attachToDocument(plight& light, Document& document);
} // namespace plightDocument
