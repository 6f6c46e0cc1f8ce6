#include "platform/TextEncoding.h"

#include <wx/strconv.h>

namespace {
wxCSConv& cp1252()
{
    static wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}
}

wxString fromStoredText(const std::string& text)
{
    wxString out(text.data(), cp1252(), text.size());
    if (out.empty() && !text.empty())
        out = wxString(text.data(), wxConvISO8859_1, text.size());
    return out;
}

std::string toStoredText(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        const wxString one(c);
        const wxCharBuffer bytes = one.mb_str(cp1252());
        out.push_back(bytes.length() == 1 ? bytes.data()[0] : '?');
    }
    return out;
}
