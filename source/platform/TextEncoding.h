// The boundary between the program's stored texts (single-byte CP-1252)
// and the toolkit's Unicode strings.
#pragma once

#include <string>

#include <wx/string.h>

// A stored text as display text. The five bytes CP-1252 leaves undefined
// are taken as Latin-1 so that no text comes out empty.
wxString fromStoredText(const std::string& text);

// Display text as a stored text; characters CP-1252 cannot hold become "?".
std::string toStoredText(const wxString& text);
